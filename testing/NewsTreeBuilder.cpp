/*
 * Encodes each node when it is added and joins the nodes after the head in build(), so the head's
 * count can be set before or after the nodes.
 */
#include "NewsTreeBuilder.h"

#include "quote/LittleEndianBytes.h"

#include <QStringEncoder>

NewsTreeBuilder& NewsTreeBuilder::setItemCount(quint16 count)
{
    m_itemCount = count;
    return *this;
}

NewsTreeBuilder& NewsTreeBuilder::addNode(quint16 id, const QString& text, std::optional<quint16> totalSize)
{
    const QByteArray encoded = QStringEncoder("GB18030").encode(text);
    // The 18-byte node head plus the encoded text: a text encoding to 2 bytes gives a size of 20.
    const auto size = quint16(18 + encoded.size());
    QByteArray node = littleEndianBytes<quint16>(totalSize.value_or(size)) + littleEndianBytes<quint16>(id)
        + littleEndianBytes<quint16>(0) + littleEndianBytes<quint32>(1) + littleEndianBytes<quint16>(0)
        + littleEndianBytes<quint16>(quint16(encoded.size())) + littleEndianBytes<quint16>(0)
        + littleEndianBytes<quint16>(0);
    m_nodes.append(node + encoded);
    return *this;
}

QByteArray NewsTreeBuilder::build() const
{
    QByteArray source = QStringEncoder("GB18030").encode(QStringLiteral("资讯"));
    // Zero-padded to a 30-byte name; the three 2-byte fields that follow it make the 36-byte head.
    source.resize(30, '\0');
    QByteArray body = source + littleEndianBytes<quint16>(1)
        + littleEndianBytes<quint16>(m_itemCount.value_or(quint16(m_nodes.size()))) + littleEndianBytes<quint16>(0);
    for (const QByteArray& node : m_nodes)
        body += node;
    return body;
}
