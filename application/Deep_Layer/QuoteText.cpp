#include "Deep_Layer/QuoteText.h"

#include "Platform/Gb18030Codec.h"
#include "Platform/ThreadTextDecoder.h"

#include <algorithm>

QString QuoteText::decode(QByteArrayView bytes, std::uint8_t encoding)
{
    switch (encoding) {
    case kGb18030:
        return Gb18030Codec::decode(bytes);
    case kUtf8:
        return decodeUtf8(bytes);
    default:
        return decodeAscii(bytes);
    }
}

QString QuoteText::decodeAscii(QByteArrayView bytes)
{
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
    return ascii ? QString::fromLatin1(bytes) : QString();
}

QString QuoteText::decodeUtf8(QByteArrayView bytes) { return ThreadTextDecoder::decode(bytes, ThreadTextDecoder::Encoding::Utf8); }
