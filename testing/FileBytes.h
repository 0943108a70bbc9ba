#pragma once

#include <QByteArray>
#include <QString>

// A file's whole content, or nothing when it cannot be read.
QByteArray readBytes(const QString& path);
// Replaces a file's content; false when it cannot be written whole.
bool writeBytes(const QString& path, const QByteArray& bytes);
