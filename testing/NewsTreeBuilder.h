#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// A news-tree body as the quote server sends it: the 36-byte little-endian head, then nodes of an
// 18-byte head and GB18030 text. A node's total size may be overridden to write a bad one.
class NewsTreeBuilder
{
public:
    // The head's node count; by default the number of nodes added.
    NewsTreeBuilder& setItemCount(quint16 count);
    NewsTreeBuilder& addNode(quint16 id, const QString& text, std::optional<quint16> totalSize = std::nullopt);

    QByteArray build() const;

private:
    std::optional<quint16> m_itemCount;
    QList<QByteArray> m_nodes;
};
