#include "Platform/Gb18030Codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
constexpr char kName[] = "GB18030";
constexpr auto kFlags = QStringConverter::Flag::Stateless;
}

QString Gb18030Codec::decode(QByteArrayView bytes)
{
    // A fresh decoder per call: the converter keeps its error flag across resets.
    QStringDecoder decoder(kName, kFlags);
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || !decoder.isValid())
        return QString();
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
