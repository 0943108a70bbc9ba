#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

class UltiTextDataItem;

// One column of the news tree: its display name, text id and the address template of its
// news texts ("%3" the date, "{guid}" the text id).
struct NewsTreeItem
{
    QString name;
    qint64 ID = 0;
    QString URL;

    friend bool operator==(const NewsTreeItem&, const NewsTreeItem&) = default;

    // The node's text split into name and address.
    static NewsTreeItem fromNode(const UltiTextDataItem& node);
    // The nodes of a news-tree body in body order; the walk ends at the end of the body or at
    // the first node that does not fit, keeping the nodes read so far. Empty when the body is
    // shorter than its head.
    static QList<NewsTreeItem> listFromTree(QByteArrayView body);
};
