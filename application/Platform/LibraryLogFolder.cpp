/*
 * Creates the log folder, limits it to its owner, and hands its path in local file encoding to the
 * libraries; false when the folder cannot be made or the libraries' setter returns nonzero.
 */
#include "Platform/LibraryLogFolder.h"

#include "util/TLLogEvent.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(libraryLogLog, "qovan.platform.log")

bool LibraryLogFolder::install(const QString& folder)
{
    if (!QDir().mkpath(folder)) {
        qCWarning(libraryLogLog).noquote() << "no log folder" << folder << "; the libraries log where they are";
        return false;
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return pendrel::TL_SetDefaultLogFolder(QFile::encodeName(folder).constData()) == 0;
}
