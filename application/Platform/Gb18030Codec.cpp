#include "Platform/Gb18030Codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <optional>

namespace {
constexpr char kName[] = "GB18030";
constexpr auto kFlags = QStringConverter::Flag::Stateless;

// GB18030 keeps ASCII as it is.
bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
}
}

QString Gb18030Codec::decode(QByteArrayView bytes)
{
    if (!bytes.isEmpty() && isAscii(bytes))
        return QString::fromLatin1(bytes);
    // One decoder a thread, made anew after an error: the converter keeps its error flag
    // across resets.
    thread_local std::optional<QStringDecoder> decoder;
    if (!decoder)
        decoder.emplace(kName, kFlags);
    QString text = decoder->decode(bytes);
    if (decoder->hasError() || !decoder->isValid()) {
        decoder.reset();
        return QString();
    }
    return text;
}

QByteArray Gb18030Codec::encode(QStringView text)
{
    QStringEncoder encoder(kName, kFlags);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError() || !encoder.isValid())
        return QByteArray();
    return bytes;
}
