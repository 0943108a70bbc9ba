#include "Platform/Gb18030Codec.h"

#include "Platform/ThreadTextDecoder.h"

#include <QStringEncoder>

namespace {
constexpr char kName[] = "GB18030";
constexpr auto kFlags = QStringConverter::Flag::Stateless;
}

QString Gb18030Codec::decode(QByteArrayView bytes) { return ThreadTextDecoder::decode(bytes, ThreadTextDecoder::Encoding::Gb18030); }

QByteArray Gb18030Codec::encode(QStringView text)
{
    QStringEncoder encoder(kName, kFlags);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError() || !encoder.isValid())
        return QByteArray();
    return bytes;
}
