#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>

// Quote reply payloads: the 17-byte little-endian head and a body, with helpers for the body
// forms the server uses (tagged, Snappy, zlib, runs of length-prefixed items).
class ReplyBuilder
{
public:
    // dataFormat: the low byte is the kind of body, the high bits an untagged compression.
    static constexpr quint16 RecordTable = 1;
    static constexpr quint16 Text = 2;
    static constexpr quint16 Xml = 3;
    static constexpr quint16 Snappy = 256;
    static constexpr quint16 Zlib = 512;

    ReplyBuilder& setInstanceId(quint32 value);
    ReplyBuilder& setPacketType(quint32 value);
    ReplyBuilder& setDataFormat(quint16 value);
    ReplyBuilder& setBody(const QByteArray& value);
    // Overrides of the values derived from the body.
    ReplyBuilder& setHeadLength(quint16 value);
    ReplyBuilder& setDataLength(quint32 value);

    QByteArray payload() const;
    QByteArray frame() const;

    static QByteArray tagged(const char* tag, const QByteArray& rest);
    static QByteArray snappy(QByteArrayView bytes);
    // level: zlib's 0 to 9; -1 its default.
    static QByteArray zlib(QByteArrayView bytes, int level = -1);
    static QByteArray items(const QList<QByteArray>& items);

private:
    quint32 m_instanceId = 0;
    quint32 m_packetType = 0;
    quint16 m_dataFormat = RecordTable;
    QByteArray m_body;
    std::optional<quint16> m_headLength;
    std::optional<quint32> m_dataLength;
};
