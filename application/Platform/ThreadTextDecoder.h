#pragma once

#include <QByteArrayView>
#include <QString>

// Strict decoding through one decoder per thread and encoding, so a table of texts makes no
// decoder per cell. Bytes that do not decode give the null text; pure ASCII, the same in every
// encoding here, skips the decoder.
class ThreadTextDecoder
{
public:
    enum class Encoding { Utf8, Gb18030 };

    static QString decode(QByteArrayView bytes, Encoding encoding);
};
