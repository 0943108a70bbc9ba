#pragma once

#include <QByteArrayView>
#include <QString>

// The 36-byte head of a news tree: source name (30 bytes of GB18030), language id, node count
// and item size, little-endian. The node count comes from the peer: carried, never trusted.
class UltiTextData
{
public:
    static constexpr qsizetype HeadSize = 36;

    // False, with nothing read, when the buffer is shorter than the head.
    bool initWithBuffer(QByteArrayView buffer);

    const QString& sourceName() const { return m_sourceName; }
    quint16 langID() const { return m_langID; }
    quint16 itemCount() const { return m_itemCount; }
    // Always 0: the nodes start right after the head.
    quint16 itemSize() const { return m_itemSize; }
    const QString& item() const { return m_item; }

private:
    QString m_sourceName;
    quint16 m_langID = 0;
    quint16 m_itemCount = 0;
    quint16 m_itemSize = 0;
    QString m_item;
};
