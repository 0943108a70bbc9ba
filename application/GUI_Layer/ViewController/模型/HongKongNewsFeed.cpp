/*
 * Turns a news feed body into NewsItem entries: transcode rewrites a GBK document as UTF-8 with a
 * matching declaration, readLists collects the trimmed text of every pubDate, title and clientlink
 * element, and parse pairs those lists by position in reverse feed order. Any parse error or count
 * mismatch gives an empty list.
 */
#include "HongKongNewsFeed.h"

#include <QDateTime>
#include <QStringDecoder>
#include <QTimeZone>
#include <QXmlStreamReader>

namespace {
struct FeedLists
{
    QStringList dates;
    QStringList titles;
    QStringList links;

    QStringList* listOf(QStringView element)
    {
        if (element == u"pubDate")
            return &dates;
        if (element == u"title")
            return &titles;
        if (element == u"clientlink")
            return &links;
        return nullptr;
    }
};

// Each element's text is gathered until the element ends, so entities, CDATA sections and
// buffer splits give one entry.
bool readLists(const QByteArray& document, FeedLists& lists)
{
    QXmlStreamReader reader(document);
    QString gathered;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // Text of an element is reset by any child start, so an element's text is only what
            // follows its last child.
            gathered.clear();
        } else if (reader.isCharacters()) {
            gathered += reader.text();
        } else if (reader.isEndElement()) {
            const QString text = gathered.trimmed();
            gathered.clear();
            QStringList* list = lists.listOf(reader.name());
            if (list && !text.isEmpty())
                list->append(text);
        }
    }
    return !reader.hasError();
}
}

QByteArray HongKongNewsFeed::transcode(const QByteArray& body)
{
    static const QString utf8Declaration = QStringLiteral("encoding=\"UTF-8\"");
    QStringDecoder gbk("GBK");
    const QString text = gbk.decode(body);
    // Bytes that are not valid GBK, or that already declare UTF-8, are returned unchanged.
    if (gbk.hasError() || text.contains(utf8Declaration))
        return body;
    const qsizetype start = text.indexOf(QStringLiteral("encoding=\""));
    if (start < 0)
        return body;
    // 10 is the length of encoding=", so the name starts right after the opening quote; the whole
    // attribute up to its closing quote is replaced.
    const qsizetype nameStart = start + 10;
    const qsizetype end = text.indexOf(u'"', nameStart);
    if (end < 0)
        return body;
    QString rewritten = text;
    rewritten.replace(text.mid(start, end + 1 - start), utf8Declaration);
    return rewritten.toUtf8();
}

QList<NewsItem> HongKongNewsFeed::parse(const QByteArray& document)
{
    FeedLists lists;
    if (!readLists(document, lists) || lists.dates.isEmpty() || lists.titles.isEmpty())
        return {};
    // The first date and title are dropped before comparing, so a feed with 11 dates, 11 titles
    // and 10 links gives 10 items.
    lists.dates.removeFirst();
    lists.titles.removeFirst();
    if (lists.dates.size() != lists.titles.size() || lists.dates.size() != lists.links.size())
        return {};
    QList<NewsItem> items;
    for (qsizetype i = lists.dates.size() - 1; i >= 0; --i) {
        NewsItem item;
        item.time = epochText(lists.dates[i]);
        item.title = lists.titles[i];
        item.newsURL = lists.links[i];
        item.isHttpRequest = true;
        items.append(item);
    }
    return items;
}

QString HongKongNewsFeed::epochText(const QString& date)
{
    // Date and time read apart: a whole parse would go through the machine's zone first.
    const QStringList parts = date.split(u' ');
    if (parts.size() != 2)
        return QStringLiteral("0");
    const QDate day = QDate::fromString(parts[0], QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(parts[1], QStringLiteral("HH:mm:ss"));
    if (!day.isValid() || !time.isValid())
        return QStringLiteral("0");
    // The wall time is read in Asia/Shanghai and then cut to 32 bits; unparsable text gives "0".
    const qint64 seconds = QDateTime(day, time, QTimeZone("Asia/Shanghai")).toSecsSinceEpoch();
    return QString::number(qint32(seconds));
}
