/*
 * Reads one news-tree node from the front of a buffer, checking its declared size against the
 * bytes present before taking anything.
 */
#include "UltiTextDataItem.h"

#include <QStringDecoder>
#include <QtEndian>

bool UltiTextDataItem::initWithBuffer(QByteArrayView buffer)
{
    if (buffer.size() < HeadSize)
        return false;
    const char* head = buffer.data();
    const auto totalSize = qFromLittleEndian<quint16>(head);
    // The size check also keeps the caller's walk moving forward, since each node advances the
    // offset by at least 18.
    if (totalSize < HeadSize || totalSize > buffer.size())
        return false;
    m_totalSize = totalSize;
    m_id = qFromLittleEndian<quint16>(head + 2);
    m_pid = qFromLittleEndian<quint16>(head + 4);
    m_type = qFromLittleEndian<quint32>(head + 6);
    m_nameLength = qFromLittleEndian<quint16>(head + 10);
    m_urlLength = qFromLittleEndian<quint16>(head + 12);
    m_extendLength = qFromLittleEndian<quint16>(head + 14);
    m_appendLength = qFromLittleEndian<quint16>(head + 16);
    // The text is everything after the head up to the total size; a node of total 50 gives 32
    // bytes of text.
    m_name = QStringDecoder("GB18030").decode(buffer.sliced(HeadSize, totalSize - HeadSize));
    return true;
}
