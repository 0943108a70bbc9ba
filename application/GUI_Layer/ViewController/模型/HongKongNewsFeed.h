#pragma once

#include "NewsItem.h"

#include <QByteArray>
#include <QList>

// The Hong Kong news feed: an RSS-like document whose items carry "title", "pubDate" and
// "clientlink", served in GBK with its own encoding declaration.
class HongKongNewsFeed
{
public:
    // The body as the parser takes it: decoded as GBK and re-encoded as UTF-8 with its encoding
    // declaration rewritten. A body declaring UTF-8, one with no declaration, or one that does
    // not decode as GBK stays as it is.
    static QByteArray transcode(const QByteArray& body);
    // The feed's entries from the last to the first, without the channel's own title and date;
    // empty when the document does not parse or its titles, dates and links do not pair up.
    static QList<NewsItem> parse(const QByteArray& document);
    // Seconds since 1970 of "yyyy-MM-dd HH:mm:ss" in China time, as a 32-bit decimal; "0" when the
    // text is no such date.
    static QString epochText(const QString& date);
};
