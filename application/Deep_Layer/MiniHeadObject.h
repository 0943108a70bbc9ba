#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

// The head of a mobile packet, little-endian: u16 headLength, u32 pid, u32 type, u16 pageid,
// u32 dataLength, u32 frameid, u32 textLength, then, in heads of 28 bytes or more, u16
// lastAnsweredFrameId and u16 lastAnsweredTime. The text part and then the data part follow.
// type: bits 0-3 reply kind; bits 12-15 = 1 raw Snappy data; bits 16-19 = 0xA the enciphered
// request family; bits 28-31 = 3 inverted data. A plain value; a new head is all zero.
class MiniHeadObject
{
public:
    static constexpr int WrittenLength = 28;
    static int receiveHeadLength() { return 24; }

    // Appends the nine fields with headLength 28; returns 28, or 0 without a buffer.
    int copyToMem(QByteArray* buffer);
    // Reads the seven first fields, and the last two when headLength says 28 or more; returns
    // the bytes read, or 0 (fields unchanged) when the bytes are too few for that head.
    int copyFromMem(QByteArrayView bytes);

    std::uint16_t headLength() const { return m_headLength; }
    void setHeadLength(std::uint16_t value) { m_headLength = value; }
    std::uint32_t pid() const { return m_pid; }
    void setPid(std::uint32_t value) { m_pid = value; }
    std::uint32_t type() const { return m_type; }
    void setType(std::uint32_t value) { m_type = value; }
    std::uint16_t pageid() const { return m_pageid; }
    void setPageid(std::uint16_t value) { m_pageid = value; }
    std::uint32_t dataLength() const { return m_dataLength; }
    void setDataLength(std::uint32_t value) { m_dataLength = value; }
    std::uint32_t frameid() const { return m_frameid; }
    void setFrameid(std::uint32_t value) { m_frameid = value; }
    std::uint32_t textLength() const { return m_textLength; }
    void setTextLength(std::uint32_t value) { m_textLength = value; }
    std::uint16_t lastAnsweredFrameId() const { return m_lastAnsweredFrameId; }
    void setLastAnsweredFrameId(std::uint16_t value) { m_lastAnsweredFrameId = value; }
    std::uint16_t lastAnsweredTime() const { return m_lastAnsweredTime; }
    void setLastAnsweredTime(std::uint16_t value) { m_lastAnsweredTime = value; }

private:
    std::uint16_t m_headLength = 0;
    std::uint32_t m_pid = 0;
    std::uint32_t m_type = 0;
    std::uint16_t m_pageid = 0;
    std::uint32_t m_dataLength = 0;
    std::uint32_t m_frameid = 0;
    std::uint32_t m_textLength = 0;
    std::uint16_t m_lastAnsweredFrameId = 0;
    std::uint16_t m_lastAnsweredTime = 0;
};
