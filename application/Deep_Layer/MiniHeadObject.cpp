/*
 * Writes and reads the little-endian mobile packet head. Writing always produces the full 28-byte
 * form. Reading accepts the 24-byte short form and fills the two trailing u16 fields only when the
 * received headLength says 28 or more.
 */
#include "Deep_Layer/MiniHeadObject.h"

#include "Deep_Layer/MobileBufferReader.h"

#include <QtEndian>

namespace {
template <typename T>
void append(QByteArray* buffer, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    buffer->append(bytes, sizeof(T));
}
}

int MiniHeadObject::copyToMem(QByteArray* buffer)
{
    if (!buffer)
        return 0;
    // Whatever headLength was set to beforehand, the written head always claims 28 bytes, matching
    // the nine fields appended below.
    m_headLength = WrittenLength;
    append(buffer, m_headLength);
    append(buffer, m_pid);
    append(buffer, m_type);
    append(buffer, m_pageid);
    append(buffer, m_dataLength);
    append(buffer, m_frameid);
    append(buffer, m_textLength);
    append(buffer, m_lastAnsweredFrameId);
    append(buffer, m_lastAnsweredTime);
    return WrittenLength;
}

int MiniHeadObject::copyFromMem(QByteArrayView bytes)
{
    if (bytes.size() < receiveHeadLength())
        return 0;
    MobileBufferReader reader(bytes);
    // The size check above guarantees these seven reads fit: 2+4+4+2+4+4+4 = 24 bytes.
    const quint16 headLength = *reader.u16();
    // This checks before any field is assigned. For example, 26 bytes with headLength 28 returns 0
    // and the object stays unchanged.
    if (headLength >= WrittenLength && bytes.size() < WrittenLength)
        return 0;
    m_headLength = headLength;
    m_pid = *reader.u32();
    m_type = *reader.u32();
    m_pageid = *reader.u16();
    m_dataLength = *reader.u32();
    m_frameid = *reader.u32();
    m_textLength = *reader.u32();
    if (headLength < WrittenLength)
        return receiveHeadLength();
    m_lastAnsweredFrameId = *reader.u16();
    m_lastAnsweredTime = *reader.u16();
    return WrittenLength;
}
