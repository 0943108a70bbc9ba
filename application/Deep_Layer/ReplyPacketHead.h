#pragma once

#include <QByteArrayView>
#include <cstdint>

// The 17-byte little-endian head in front of every quote reply after the login reply.
// A payload shorter than the head gives a head of zeros.
class ReplyPacketHead
{
public:
    static constexpr int kSize = 17;

    ReplyPacketHead() = default;
    explicit ReplyPacketHead(QByteArrayView payload);

    // Pushed data (instance 0) goes to the requesters of its packet type.
    long deliveryId() const;

    std::uint16_t headLength() const { return m_headLength; }
    std::uint32_t instanceId() const { return m_instanceId; }
    std::uint32_t packetType() const { return m_packetType; }
    std::uint16_t dataFormat() const { return m_dataFormat; }
    std::uint32_t dataLength() const { return m_dataLength; }
    std::uint8_t dataCount() const { return m_dataCount; }
    void setHeadLength(std::uint16_t value) { m_headLength = value; }
    void setInstanceId(std::uint32_t value) { m_instanceId = value; }
    void setPacketType(std::uint32_t value) { m_packetType = value; }
    void setDataFormat(std::uint16_t value) { m_dataFormat = value; }
    void setDataLength(std::uint32_t value) { m_dataLength = value; }
    void setDataCount(std::uint8_t value) { m_dataCount = value; }

private:
    std::uint16_t m_headLength = 0;
    std::uint32_t m_instanceId = 0;
    std::uint32_t m_packetType = 0;
    std::uint16_t m_dataFormat = 0;
    std::uint32_t m_dataLength = 0;
    std::uint8_t m_dataCount = 0;
};
