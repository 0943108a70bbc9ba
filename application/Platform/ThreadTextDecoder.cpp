#include "Platform/ThreadTextDecoder.h"

#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace {
constexpr auto kFlags = QStringConverter::Flag::Stateless;

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
}

// Made in place: a converter of a named encoding must not move, its library keeps its address.
void makeDecoder(std::optional<QStringDecoder>& decoder, ThreadTextDecoder::Encoding encoding)
{
    if (encoding == ThreadTextDecoder::Encoding::Utf8)
        decoder.emplace(QStringConverter::Utf8, kFlags);
    else
        decoder.emplace("GB18030", kFlags);
}
}

QString ThreadTextDecoder::decode(QByteArrayView bytes, Encoding encoding)
{
    if (!bytes.isEmpty() && isAscii(bytes))
        return QString::fromLatin1(bytes);
    // Made anew after an error: a converter keeps its error flag across resets.
    thread_local std::optional<QStringDecoder> decoders[2];
    std::optional<QStringDecoder>& decoder = decoders[encoding == Encoding::Utf8 ? 0 : 1];
    if (!decoder)
        makeDecoder(decoder, encoding);
    QString text = decoder->decode(bytes);
    if (decoder->hasError() || !decoder->isValid()) {
        decoder.reset();
        return QString();
    }
    return text;
}
