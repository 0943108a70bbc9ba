#include "Platform/Gb18030Codec.h"

#include "Platform/ThreadTextDecoder.h"

#include <QStringEncoder>

#include <algorithm>
#include <optional>

namespace {
constexpr char kName[] = "GB18030";
constexpr auto kFlags = QStringConverter::Flag::Stateless;

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar unit) { return unit.unicode() < 0x80; });
}
}

QString Gb18030Codec::decode(QByteArrayView bytes) { return ThreadTextDecoder::decode(bytes, ThreadTextDecoder::Encoding::Gb18030); }

// Pure ASCII, the same bytes in GB18030, skips the converter; other text goes through one
// converter per thread, since making one costs more than a request's whole text.
QByteArray Gb18030Codec::encode(QStringView text)
{
    if (isAscii(text))
        return text.toLatin1();
    // Made in place, as its library keeps its address; made anew after an error, which a
    // converter keeps across resets.
    thread_local std::optional<QStringEncoder> encoder;
    if (!encoder)
        encoder.emplace(kName, kFlags);
    QByteArray bytes = encoder->encode(text);
    if (encoder->hasError() || !encoder->isValid()) {
        encoder.reset();
        return QByteArray();
    }
    return bytes;
}
