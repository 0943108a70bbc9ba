#include "Deep_Layer/QuoteText.h"

#include "Platform/Gb18030Codec.h"
#include "Platform/ThreadTextDecoder.h"

#include <QtEndian>

#include <algorithm>
#include <bit>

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

// Trailing padding is skipped a word at a time: names fill a few bytes of wide fields.
QByteArrayView QuoteText::unpadded(QByteArrayView bytes)
{
    qsizetype first = 0;
    qsizetype last = bytes.size();
    while (first < last && bytes[first] == 0)
        ++first;
    while (last - first >= 8) {
        const auto word = qFromLittleEndian<quint64>(bytes.data() + last - 8);
        if (word != 0)
            return bytes.sliced(first, last - std::countl_zero(word) / 8 - first);
        last -= 8;
    }
    while (last > first && bytes[last - 1] == 0)
        --last;
    return bytes.sliced(first, last - first);
}
