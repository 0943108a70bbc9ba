/*
 * Whole-file helpers. A failed open gives an empty array or false, and a short write also gives
 * false.
 */
#include "FileBytes.h"

#include <QFile>

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
