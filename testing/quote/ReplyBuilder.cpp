/*
 * Assembles quote reply payloads for tests. The head is a u16 head length, a u32 instance, a u32
 * packet type, a u16 data format, a u32 data length and a byte 1. The body follows it, and frame
 * wraps the result with QuoteFrameBuilder. The static helpers build the bodies: a six-byte tag in
 * front, Snappy or zlib compression, and runs of items each led by its length.
 */
#include "quote/ReplyBuilder.h"

#include "quote/LittleEndianBytes.h"
#include "quote/QuoteFrameBuilder.h"

#include <QtEndian>
#include <snappy.h>
#include <zlib.h>

namespace {
// The head takes the head length plus 4 bytes, so 13 gives the 17 bytes written.
constexpr quint16 kHeadLength = 13;
}

ReplyBuilder& ReplyBuilder::setInstanceId(quint32 value) { m_instanceId = value; return *this; }
ReplyBuilder& ReplyBuilder::setPacketType(quint32 value) { m_packetType = value; return *this; }
ReplyBuilder& ReplyBuilder::setDataFormat(quint16 value) { m_dataFormat = value; return *this; }
ReplyBuilder& ReplyBuilder::setBody(const QByteArray& value) { m_body = value; return *this; }
ReplyBuilder& ReplyBuilder::setHeadLength(quint16 value) { m_headLength = value; return *this; }
ReplyBuilder& ReplyBuilder::setDataLength(quint32 value) { m_dataLength = value; return *this; }

QByteArray ReplyBuilder::payload() const
{
    const quint16 headLength = m_headLength.value_or(kHeadLength);
    // The data length defaults to the body size plus 4: the body "short" gives 9.
    QByteArray bytes = littleEndianBytes(headLength) + littleEndianBytes(m_instanceId) + littleEndianBytes(m_packetType) + littleEndianBytes(m_dataFormat)
                     + littleEndianBytes(m_dataLength.value_or(quint32(m_body.size() + 4))) + char(1);
    // A longer head puts padding between the 17 bytes and the body.
    bytes = bytes.leftJustified(headLength + 4, '\0');
    // A head length under 13 still keeps all 17 bytes, because leftJustified only pads.
    return bytes + m_body;
}

QByteArray ReplyBuilder::frame() const { return QuoteFrameBuilder::frame(payload()); }

QByteArray ReplyBuilder::tagged(const char* tag, const QByteArray& rest) { return QByteArray(tag, 6) + rest; }

QByteArray ReplyBuilder::snappy(QByteArrayView bytes)
{
    std::string compressed;
    snappy::Compress(bytes.data(), bytes.size(), &compressed);
    return QByteArray(compressed.data(), qsizetype(compressed.size()));
}

QByteArray ReplyBuilder::zlib(QByteArrayView bytes, int level)
{
    // compress2 writes the real compressed size back into length, and the buffer is cut to it.
    uLongf length = compressBound(uLong(bytes.size()));
    QByteArray compressed(qsizetype(length), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(compressed.data()), &length, reinterpret_cast<const Bytef*>(bytes.data()),
              uLong(bytes.size()), level);
    compressed.truncate(qsizetype(length));
    return compressed;
}

QByteArray ReplyBuilder::items(const QList<QByteArray>& items)
{
    QByteArray bytes;
    for (const QByteArray& item : items)
        bytes += littleEndianBytes(qint32(item.size())) + item;
    return bytes;
}
