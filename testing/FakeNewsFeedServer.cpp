/*
 * Serves an RSS document at the feed path of a FakeHttpServer, with the body's encoding and the
 * status chosen by the variant. The route reads the variant, entries and replacement document at
 * each request, so setters called after construction shape the next reply. document() builds the
 * XML and the route encodes it.
 */
#include "FakeNewsFeedServer.h"

#include "FakeHttpServer.h"

#include <QStringEncoder>

FakeNewsFeedServer::FakeNewsFeedServer(FakeHttpServer& http)
{
    http.route(QString::fromLatin1(Path), [this](const FakeHttpRequest&) {
        // An empty replacement falls back to the generated document, so an empty body cannot be
        // served this way.
        const QString text = m_document.isEmpty() ? document() : m_document;
        switch (m_variant) {
        case Variant::ServerError:
            return FakeHttpResponse{500, "error", "text/plain"};
        case Variant::Gbk:
            return FakeHttpResponse{200, QStringEncoder("GBK").encode(text), "text/xml"};
        case Variant::Utf8:
        case Variant::Undeclared:
            break;
        }
        return FakeHttpResponse{200, text.toUtf8(), "text/xml"};
    });
}

QList<FakeNewsFeedServer::Entry> FakeNewsFeedServer::cannedEntries()
{
    return {
        {QStringLiteral("港股早盘高开"), QStringLiteral("2024-12-30 09:30:00"), QStringLiteral("http://127.0.0.1/hks/1.html")},
        {QStringLiteral("恒指收涨百点"), QStringLiteral("2024-12-30 16:10:00"), QStringLiteral("http://127.0.0.1/hks/2.html")},
    };
}

QString FakeNewsFeedServer::document() const
{
    QString text;
    // Undeclared gets no declaration line, yet its bytes are still UTF-8 from the route's final
    // return.
    if (m_variant == Variant::Gbk)
        text = QStringLiteral("<?xml version=\"1.0\" encoding=\"GB2312\"?>\n");
    else if (m_variant == Variant::Utf8)
        text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    text += QStringLiteral("<rss><channel><title>港股新闻</title><pubDate>2024-12-30 17:00:00</pubDate>\n");
    for (const Entry& entry : m_entries)
        text += QStringLiteral("<item><title>%1</title><pubDate>%2</pubDate><clientlink>%3</clientlink></item>\n")
                    .arg(entry.title.toHtmlEscaped(), entry.date, entry.link.toHtmlEscaped());
    return text + QStringLiteral("</channel></rss>\n");
}
