/*
 * Frames payloads as four 0xFD bytes, the size in eight lowercase hex digits (255 gives 000000ff),
 * a zero byte, then the payload; frames() concatenates them.
 */
#include "quote/QuoteFrameBuilder.h"

QByteArray QuoteFrameBuilder::frame(QByteArrayView payload)
{
    QByteArray bytes(4, char(0xFD));
    bytes += QByteArray::number(payload.size(), 16).rightJustified(8, '0');
    bytes += '\0';
    bytes += payload;
    return bytes;
}

QByteArray QuoteFrameBuilder::frames(const QList<QByteArray>& payloads)
{
    QByteArray bytes;
    for (const QByteArray& payload : payloads)
        bytes += frame(payload);
    return bytes;
}
