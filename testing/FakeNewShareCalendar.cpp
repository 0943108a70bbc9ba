/*
 * Serves a JSON list of new-share subscriptions on one route of a FakeHttpServer. Non-GET requests
 * get 405 and are not counted. Counted requests first use up m_failures as 500 replies. After that
 * they get m_reply or, when none is set, a list built from the broker securities marked as new
 * shares. Each entry is dated today in Shanghai time, or on m_today.
 */
#include "FakeNewShareCalendar.h"

#include "FakeHttpServer.h"

#include "support/BrokerSecurities.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

using testsupport::BrokerSecurities;
using testsupport::BrokerSecurity;

namespace {

QJsonObject entryOf(const BrokerSecurity& share, const QString& date)
{
    return {{"SGDATE", date},
            {"SGCODE", QString::fromLatin1(share.code)},
            {"STOCKNAME", QString::fromUtf8(share.name)},
            {"YCFXJG", QString::number(share.latest, 'f', 2)},
            {"SSDD", QString::fromUtf8(testsupport::FindBrokerMarket(share.market)->name)}};
}

} // namespace

FakeNewShareCalendar::FakeNewShareCalendar(FakeHttpServer& server)
{
    server.route(QLatin1String(Path), [this](const FakeHttpRequest& request) {
        if (request.method != "GET")
            return FakeHttpResponse{405, {}};
        ++m_requestCount;
        if (m_failures > 0) {
            --m_failures;
            return FakeHttpResponse{500, {}};
        }
        const QJsonObject reply = m_reply.value_or(defaultReply());
        return FakeHttpResponse{200, QJsonDocument(reply).toJson(QJsonDocument::Compact), "text/html; charset=utf-8"};
    });
}

QJsonObject FakeNewShareCalendar::defaultReply() const
{
    // m_today replaces only the date; the time of day in rtime stays the current one.
    QDateTime now = QDateTime::currentDateTime().toTimeZone(QTimeZone("Asia/Shanghai"));
    if (m_today.isValid())
        now.setDate(m_today);
    const QString date = now.toString(QStringLiteral("yyyy-MM-dd"));
    QJsonArray data;
    for (const BrokerSecurity& security : BrokerSecurities()) {
        if (security.IsNewShare())
            data.append(entryOf(security, date));
    }
    return {{"rtime", now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}, {"data", data}};
}
