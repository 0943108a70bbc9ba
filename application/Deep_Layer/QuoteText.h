#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstdint>

// Text fields of quote replies. Encoding byte 2 is GB18030, 1 is UTF-8, anything else ASCII.
// Bytes that do not decode give the null text.
class QuoteText
{
public:
    static constexpr std::uint8_t kUtf8 = 1;
    static constexpr std::uint8_t kGb18030 = 2;

    static QString decode(QByteArrayView bytes, std::uint8_t encoding);
    static QString decodeAscii(QByteArrayView bytes);
    static QString decodeUtf8(QByteArrayView bytes);
    // Zero bytes around a text are padding: the text without them; nothing is left of a text of
    // padding alone.
    static QByteArrayView unpadded(QByteArrayView bytes);
};
