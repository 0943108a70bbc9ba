#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class FakeHttpServer;

// The Hong Kong news feed on a FakeHttpServer, at its feed path: a channel title and date, then
// the entries set (a few canned ones at first) as "title", "pubDate" and "clientlink". Variants:
// GBK declared as GB2312 (the default), UTF-8 declared as such, UTF-8 without a declaration, and
// HTTP 500. Stalling is the server's own mode.
class FakeNewsFeedServer
{
public:
    enum class Variant { Gbk, Utf8, Undeclared, ServerError };

    struct Entry
    {
        QString title;
        QString date;
        QString link;
    };

    static constexpr const char* Path = "/hks/hknews_list/index.xml";

    explicit FakeNewsFeedServer(FakeHttpServer& http);

    void setVariant(Variant variant) { m_variant = variant; }
    void setEntries(const QList<Entry>& entries) { m_entries = entries; }
    // Replaces the generated document; encoded as the variant says.
    void setDocument(const QString& document) { m_document = document; }
    static QList<Entry> cannedEntries();

    // The document of the entries, with the declaration of the variant.
    QString document() const;

private:
    Variant m_variant = Variant::Gbk;
    QList<Entry> m_entries = cannedEntries();
    QString m_document;
};
