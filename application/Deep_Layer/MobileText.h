#pragma once

#include <QByteArray>
#include <QString>

// Texts of the mobile protocol go out as UTF-16 little-endian headed by a byte-order mark.
QByteArray encodeMobileText(const QString& text);
