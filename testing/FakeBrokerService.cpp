/*
 * Answers the broker service's routes from in-memory state. The list and detail replies are GBK
 * XML built from the listed brokers, while the add and activation replies are JSON or HTTP 500, as
 * the setters direct. Which brokers are listed is worked out on each request from the brokers set,
 * the simulated mode and whether an add has succeeded. The request queries filter the server's
 * recorded requests by path and reqtype. The route lambdas capture this, so the service must
 * outlive the server's use of its routes.
 */
#include "FakeBrokerService.h"

#include "FakeHttpServer.h"

#include "Platform/Gb18030Codec.h"

#include "support/FakeBrokerBook.h"

#include <QStringList>

#include <utility>
#include <vector>

using testsupport::FakeBrokerBook;

namespace {

const QByteArray GbkXml = "text/xml; charset=GBK";
const QString ListRequest = QStringLiteral("wt_query_yyb_user");
const QString DetailRequest = QStringLiteral("wt_query_detail");
const QString AddPath = QStringLiteral("/ao/broker/add/");
const QString ActivationPath = QStringLiteral("/ao/api/addmncg/");

using Attributes = std::vector<std::pair<const char*, QString>>;

// Line breaks as character references, so that they reach the reader as they are.
QString escaped(const QString& value)
{
    // toHtmlEscaped leaves line breaks as they are, and an XML reader turns literal breaks in
    // attribute values into spaces. So "a\nb" is written as "a&#10;b" and reads back with its
    // break.
    return value.toHtmlEscaped().replace(u'\n', QLatin1String("&#10;")).replace(u'\r', QLatin1String("&#13;"));
}

QString item(const Attributes& attributes)
{
    // Writes one self-closing item element with the attributes in the order given and each value
    // escaped; {{"qsid","7"}} gives <item qsid="7"/>.
    QString text = QStringLiteral("<item");
    for (const auto& [name, value] : attributes)
        text += QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), escaped(value));
    return text + QStringLiteral("/>");
}

QByteArray gbkReply(const QStringList& items)
{
    // Wraps the items in a ret root under a GBK declaration and encodes the whole text with the
    // GB18030 codec.
    return Gb18030Codec::encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"GBK\"?><ret>") + items.join(QString())
                                + QStringLiteral("</ret>"));
}

QString brokerItem(const FakeListedBroker& broker)
{
    // zjzh and config_url are empty, and area and yybfunc are fixed, for every broker.
    return item({{"yybrid", broker.yybrid},
                 {"zjzh", QString()},
                 {"qsid", broker.qsid},
                 {"yybid", broker.yybid},
                 {"yyb_name", broker.yybName},
                 {"yyb_area", QStringLiteral("上海")},
                 {"yybfunc", QStringLiteral("1")},
                 {"qs_name", broker.qsName},
                 {"authmode", broker.authmode},
                 {"config_url", QString()},
                 {"wt_version", broker.version},
                 {"auth_type", broker.authType},
                 {"account_type", broker.accountType}});
}

QString serverItem(const FakeListedBroker& broker, const FakeListedServer& server, int number)
{
    // number becomes wtid; brokerDetail numbers the servers from 1 in the order they are written.
    return item({{"yybrid", broker.yybrid},
                 {"wtid", QString::number(number)},
                 {"wt_name", server.name},
                 {"wt_ip", server.ip},
                 {"wt_port", server.ports},
                 {"wt_sp", QStringLiteral("0")},
                 {"wt_area", QStringLiteral("上海")}});
}

QList<FakeListedServer> loopbackServer(const QString& name, quint16 tradePort)
{
    // Gives one loopback server whose port list pairs the trade port with QOVAN and 443 with SSL;
    // port 17601 gives "QOVAN,17601|SSL,443".
    return {{name, QStringLiteral("127.0.0.1"), QStringLiteral("QOVAN,%1|SSL,443").arg(tradePort)}};
}

} // namespace

FakeBrokerService::FakeBrokerService(FakeHttpServer& http, quint16 tradePort)
    : m_http(http)
    , m_brokers{demoBroker(tradePort)}
    , m_simulatedBroker(simulatedBroker(tradePort))
{
    // Any reqtype other than the two known ones gets a 404. A list failure makes only the list
    // answer 500, while detail requests still answer.
    http.route(QStringLiteral("/wt"), [this](const FakeHttpRequest& request) {
        const QString reqtype = request.queryValue(QStringLiteral("reqtype"));
        if (reqtype == ListRequest)
            return m_listFails ? FakeHttpResponse{500, {}} : FakeHttpResponse{200, brokerList(), GbkXml};
        if (reqtype == DetailRequest)
            return FakeHttpResponse{200, brokerDetail(request), GbkXml};
        return FakeHttpResponse{404, {}};
    });
    http.route(AddPath, [this](const FakeHttpRequest&) {
        // Each set failure is used up by one request. With setAddFailures(2), the first two adds
        // answer 500 and the third succeeds and marks the simulated broker as added.
        if (m_addFailures > 0) {
            --m_addFailures;
            return FakeHttpResponse{500, {}};
        }
        m_added = true;
        return FakeHttpResponse{200, R"({"code":"0","msg":"ok"})", "application/json"};
    });
    http.route(ActivationPath, [this](const FakeHttpRequest&) {
        // A failing activation answers 500 before the error code is looked at. Otherwise the code
        // is written as a bare number, for example {"errorcode":3}.
        if (m_activationFails)
            return FakeHttpResponse{500, {}};
        return FakeHttpResponse{200, QByteArray(R"({"errorcode":)") + QByteArray::number(m_activationErrorCode) + '}',
                                "application/json"};
    });
}

FakeListedBroker FakeBrokerService::demoBroker(quint16 tradePort)
{
    // The qsid and name come from FakeBrokerBook; the branch ids and version are all "1", and the
    // authType "0|1" allows two auth types.
    return {QString::fromLatin1(FakeBrokerBook::DemoBrokerId()),
            QStringLiteral("1"),
            QStringLiteral("1"),
            QStringLiteral("1"),
            QString::fromUtf8(FakeBrokerBook::DemoBrokerName()),
            QStringLiteral("总部营业部"),
            QStringLiteral("1"),
            QStringLiteral("0|1"),
            QStringLiteral("|Z资金账号|K客户号"),
            loopbackServer(QStringLiteral("演示主站"), tradePort)};
}

FakeListedBroker FakeBrokerService::simulatedBroker(quint16 tradePort)
{
    // Differs from the demo broker in its ids and names, its yybrid of SimulatedYybrid, an
    // authType of "0" alone and a shorter account type list.
    return {QString::fromLatin1(FakeBrokerBook::SimulatedBrokerId()),
            QString::fromLatin1(SimulatedYybrid),
            QStringLiteral("1"),
            QStringLiteral("1"),
            QString::fromUtf8(FakeBrokerBook::SimulatedBrokerName()),
            QStringLiteral("模拟营业部"),
            QStringLiteral("1"),
            QStringLiteral("0"),
            QStringLiteral("|Z资金账号"),
            loopbackServer(QStringLiteral("模拟主站"), tradePort)};
}

QList<FakeHttpRequest> FakeBrokerService::requestsOf(const QString& reqtype) const
{
    return requestsWhere([&reqtype](const FakeHttpRequest& request) {
        // The reqtype must match exactly, and only requests on the /wt path count.
        return request.path == QLatin1String("/wt") && request.queryValue(QStringLiteral("reqtype")) == reqtype;
    });
}

QList<FakeHttpRequest> FakeBrokerService::addRequests() const
{
    return requestsWhere([](const FakeHttpRequest& request) { return request.path == AddPath; });
}

QList<FakeHttpRequest> FakeBrokerService::activationRequests() const
{
    return requestsWhere([](const FakeHttpRequest& request) { return request.path == ActivationPath; });
}

QList<FakeHttpRequest> FakeBrokerService::requestsWhere(const std::function<bool(const FakeHttpRequest&)>& wanted) const
{
    QList<FakeHttpRequest> found;
    // Scans the server's whole request log on every call and keeps, in order, the requests that
    // wanted accepts.
    for (const FakeHttpRequest& request : m_http.requests()) {
        if (wanted(request))
            found.append(request);
    }
    return found;
}

QList<FakeListedBroker> FakeBrokerService::listed() const
{
    // In ListedAfterAdd the simulated broker appears only after an add has succeeded. When it is
    // listed, it comes after the brokers that were set.
    const bool simulatedListed =
        m_simulated == Simulated::Listed || (m_simulated == Simulated::ListedAfterAdd && m_added);
    return simulatedListed ? m_brokers + QList<FakeListedBroker>{m_simulatedBroker} : m_brokers;
}

QByteArray FakeBrokerService::brokerList() const
{
    // Built from listed() on every request, so a setter's change shows in the next list.
    QStringList items;
    for (const FakeListedBroker& broker : listed())
        items.append(brokerItem(broker));
    return gbkReply(items);
}

QByteArray FakeBrokerService::brokerDetail(const FakeHttpRequest& request) const
{
    QStringList items;
    for (const FakeListedBroker& broker : listed()) {
        // Only a branch that matches both qsid and yybrid adds servers; an unknown or unlisted
        // branch yields an empty ret.
        if (broker.qsid != request.queryValue(QStringLiteral("qsid")) || broker.yybrid != request.queryValue(QStringLiteral("yybrid")))
            continue;
        for (const FakeListedServer& server : broker.servers)
            items.append(serverItem(broker, server, int(items.size()) + 1));
    }
    return gbkReply(items);
}
