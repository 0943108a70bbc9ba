/*
 * Turns a news-tree body into columns: the head is read first, then nodes are read back to back,
 * each starting where the previous node's total size ends. Each node's text is split into a
 * display name and an address.
 */
#include "NewsTreeItem.h"

#include "UltiTextData.h"
#include "UltiTextDataItem.h"

#include <QRegularExpression>

NewsTreeItem NewsTreeItem::fromNode(const UltiTextDataItem& node)
{
    // Latin letters or bars, one character, digits, then the Chinese name.
    static const QRegularExpression namePattern(QStringLiteral("[a-z|A-Z]*.[0-9]*[\\x{4E00}-\\x{9FA5}]+"),
                                                QRegularExpression::CaseInsensitiveOption);
    const QString& text = node.name();
    const QRegularExpressionMatch match = namePattern.match(text);
    NewsTreeItem item;
    item.ID = node.ID();
    item.name = match.hasMatch() ? match.captured() : text;
    // When the name opens the text, the address is what follows it up to '?'. For "abc1新闻/path?q"
    // the name is "abc1新闻" and the address "/path". Without a '?', left(-1) keeps the whole rest.
    if (match.hasMatch() && match.capturedStart() == 0) {
        const QString rest = text.mid(match.capturedEnd());
        item.URL = rest.left(rest.indexOf(u'?'));
    } else {
        item.URL = text;
    }
    return item;
}

QList<NewsTreeItem> NewsTreeItem::listFromTree(QByteArrayView body)
{
    QList<NewsTreeItem> items;
    UltiTextData head;
    if (!head.initWithBuffer(body))
        return items;
    qsizetype offset = UltiTextData::HeadSize + head.itemSize();
    UltiTextDataItem node;
    // A node that does not fit ends the walk, and the nodes already read are kept.
    while (offset < body.size() && node.initWithBuffer(body.sliced(offset))) {
        items.append(fromNode(node));
        offset += node.totalSize();
    }
    return items;
}
