#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// GB18030 text of the quote server and of the settings the server hands out.
// Strict both ways: bytes that do not decode give the null text, text that does not encode
// gives empty bytes, never a string with replacement characters. Safe from any thread.
class Gb18030Codec
{
public:
    static QString decode(QByteArrayView bytes);
    static QByteArray encode(QStringView text);
};
