/*
 * Reads a path's permission bits with stat(); returns -1 when stat fails.
 */
#include "FileMode.h"

#include <QFile>

#include <sys/stat.h>

int fileMode(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    // The 07777 mask drops the file-type bits, so 0100600 becomes 0600.
    return int(status.st_mode & 07777);
}
