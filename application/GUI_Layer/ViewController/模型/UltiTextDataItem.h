#pragma once

#include <QByteArrayView>
#include <QString>

// One node of a news tree: an 18-byte little-endian head (total size, ids, type, four declared
// lengths) and the node's GB18030 text up to its total size. The declared lengths are carried
// only; nothing splits the text by them.
class UltiTextDataItem
{
public:
    static constexpr qsizetype HeadSize = 18;

    // Reads the node at the start of the buffer. False when the buffer cannot hold the head, or
    // the total size is below the head or runs past the buffer: sizes come from the peer.
    bool initWithBuffer(QByteArrayView buffer);

    quint16 totalSize() const { return m_totalSize; }
    quint16 ID() const { return m_id; }
    quint16 PID() const { return m_pid; }
    quint32 type() const { return m_type; }
    quint16 nameLength() const { return m_nameLength; }
    quint16 URLLength() const { return m_urlLength; }
    quint16 extendLength() const { return m_extendLength; }
    quint16 appendLength() const { return m_appendLength; }
    const QString& name() const { return m_name; }

private:
    quint16 m_totalSize = 0;
    quint16 m_id = 0;
    quint16 m_pid = 0;
    quint32 m_type = 0;
    quint16 m_nameLength = 0;
    quint16 m_urlLength = 0;
    quint16 m_extendLength = 0;
    quint16 m_appendLength = 0;
    QString m_name;
};
