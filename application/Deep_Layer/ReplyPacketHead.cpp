/*
 * Decodes the reply head from fixed little-endian offsets 0, 2, 6, 10, 12 and 16, and chooses the
 * id a reply is delivered under.
 */
#include "Deep_Layer/ReplyPacketHead.h"

#include <QtEndian>

ReplyPacketHead::ReplyPacketHead(QByteArrayView payload)
{
    if (payload.size() < kSize)
        return;
    const char* data = payload.data();
    m_headLength = qFromLittleEndian<quint16>(data);
    m_instanceId = qFromLittleEndian<quint32>(data + 2);
    m_packetType = qFromLittleEndian<quint32>(data + 6);
    m_dataFormat = qFromLittleEndian<quint16>(data + 10);
    m_dataLength = qFromLittleEndian<quint32>(data + 12);
    m_dataCount = static_cast<std::uint8_t>(data[16]);
}

long ReplyPacketHead::deliveryId() const
{
    // E.g. instance 0 with packet type 7 gives 7, while instance 3 gives 3.
    return m_instanceId != 0 ? static_cast<long>(m_instanceId) : static_cast<long>(m_packetType);
}
