/*
 * Answers notice requests on a FakeHttpServer, one notice per known adinfo, wrapping its "ad"
 * entries in the client's result shape and then bending the reply by that adinfo's variant.
 * entries() prefers entries a test set and otherwise builds canned ones, whose image and survey
 * addresses use the server's base address read at request time.
 */
#include "FakeNoticeServer.h"

#include "FakeHttpServer.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonObject entry(const char* key, const QString& value, const QString& mtime)
{
    return QJsonObject{{QLatin1String(key), value}, {QStringLiteral("mtime"), mtime}};
}

} // namespace

FakeNoticeServer::FakeNoticeServer(FakeHttpServer& http)
    : m_http(http)
{
    http.route(QLatin1String(Path), [this](const FakeHttpRequest& request) {
        const QString adInfo = request.queryValue(QStringLiteral("adinfo"));
        const QString key = resultKey(adInfo);
        // Unknown adinfos return before counting, so requestCount only grows for the three known
        // ones; requests answered by a failing variant still count.
        if (key.isEmpty())
            return FakeHttpResponse{404, {}};
        ++m_counts[adInfo];
        // For "122" this yields {"result": {"122-1046": {"data": {"ad": [two text entries]}}}}
        // unless a variant replaces it below.
        const QJsonObject notice{{QStringLiteral("data"), QJsonObject{{QStringLiteral("ad"), entries(adInfo)}}}};
        QJsonValue result = QJsonObject{{key, notice}};
        switch (m_variants.value(adInfo, Variant::Notice)) {
        case Variant::ServerError:
            return FakeHttpResponse{500, {}};
        case Variant::NotJson:
            return FakeHttpResponse{200, "<html>busy</html>", "text/html"};
        case Variant::EmptyResult:
            result = QJsonArray();
            break;
        case Variant::NoData:
            // Keeps the result key but drops "data", leaving only the adinfo as "id".
            result = QJsonObject{{key, QJsonObject{{QStringLiteral("id"), adInfo}}}};
            break;
        case Variant::Notice:
            break;
        }
        const QJsonObject reply{{QStringLiteral("code"), 0}, {QStringLiteral("result"), result}};
        return FakeHttpResponse{200, QJsonDocument(reply).toJson(QJsonDocument::Compact),
                                "application/json; charset=utf-8"};
    });
}

QJsonArray FakeNoticeServer::entries(const QString& adInfo) const
{
    // Checked with contains so an empty array set by a test is served as it is, not replaced by
    // the canned entries.
    if (m_entries.contains(adInfo))
        return m_entries.value(adInfo);
    return cannedEntries(adInfo);
}

// Addresses name this server, known only once it listens.
QJsonArray FakeNoticeServer::cannedEntries(const QString& adInfo) const
{
    // Every canned entry, the version one included, carries the survey time as its "mtime".
    const QString mtime = QLatin1String(CannedSurveyTime);
    const QString base = m_http.baseAddress();
    if (adInfo == QLatin1String(VersionAdInfo))
        return {QJsonObject{{QStringLiteral("name"), QLatin1String(CannedVersion)},
                            {QStringLiteral("text"), QStringLiteral("发现新版本##行情刷新更快##修复已知问题")},
                            {QStringLiteral("mtime"), mtime}}};
    if (adInfo == QLatin1String(SurveyAdInfo))
        return {entry("text", QStringLiteral("邀请您参加用户体验调查"), mtime),
                entry("text", base + QLatin1String(SurveyPagePath), mtime)};
    if (adInfo == QLatin1String(FeatureAdInfo))
        return {entry("image", base + QStringLiteral("/notice/feature-1.png"), mtime),
                entry("image", base + QStringLiteral("/notice/feature-2.png"), mtime)};
    return {};
}

QString FakeNoticeServer::resultKey(const QString& adInfo)
{
    if (adInfo == QLatin1String(VersionAdInfo))
        return QStringLiteral("121-1047");
    if (adInfo == QLatin1String(SurveyAdInfo))
        return QStringLiteral("122-1046");
    if (adInfo == QLatin1String(FeatureAdInfo))
        return QStringLiteral("123-1045");
    return QString();
}
