#pragma once

#include <QHash>
#include <QJsonArray>
#include <QString>

class FakeHttpServer;

// The notice service on a FakeHttpServer ("/ads/api/get/", one notice per "adinfo": 121 the
// new version, 122 the survey, 123 the new-feature picture show). Each is answered with
//   {"result": {"121-1047": {"data": {"ad": [{"name": "9.9.9", "text": "...", "mtime": "..."}]}}}}
// keyed as the client expects, from the entries set for it (canned ones at first: version
// "9.9.9" with a "##" text, a survey whose second text is the server's "/survey" page, two
// pictures under "/notice/"). Variants per notice: a "result" that is an empty array, a
// notice without "data", a body that is not JSON, HTTP 500. An unknown adinfo gets 404.
class FakeNoticeServer
{
public:
    enum class Variant { Notice, EmptyResult, NoData, NotJson, ServerError };

    static constexpr const char* Path = "/ads/api/get/";
    static constexpr const char* VersionAdInfo = "121";
    static constexpr const char* SurveyAdInfo = "122";
    static constexpr const char* FeatureAdInfo = "123";
    static constexpr const char* CannedVersion = "9.9.9";
    static constexpr const char* CannedSurveyTime = "2026-12-01 10:00:00";
    static constexpr const char* SurveyPagePath = "/survey";

    explicit FakeNoticeServer(FakeHttpServer& http);

    void setVariant(const QString& adInfo, Variant variant) { m_variants.insert(adInfo, variant); }
    // The "ad" entries of a notice.
    void setEntries(const QString& adInfo, const QJsonArray& entries) { m_entries.insert(adInfo, entries); }
    QJsonArray entries(const QString& adInfo) const;

    // The requests of one adinfo so far.
    int requestCount(const QString& adInfo) const { return m_counts.value(adInfo); }

    // The key under "result" of an adinfo ("121" gives "121-1047"); empty when unknown.
    static QString resultKey(const QString& adInfo);

private:
    QJsonArray cannedEntries(const QString& adInfo) const;

    FakeHttpServer& m_http;
    QHash<QString, Variant> m_variants;
    QHash<QString, QJsonArray> m_entries;
    QHash<QString, int> m_counts;
};
