/*
 * Serves the fake add-broker page. A route on Path returns an HTML page built from the request's
 * theme and userid and from the broker given at construction, with four action links back to Path.
 * Any request that carries an action query gets a blank page instead.
 */
#include "FakeAddBrokerPage.h"

#include "FakeHttpServer.h"

#include <QUrl>

using namespace Qt::StringLiterals;

const QString FakeAddBrokerPage::AlertText = u"券商已添加"_s;

namespace {

// An action link of the page, followed in the page's own frame.
QString actionLink(const QString& id, const QString& query, const QString& text)
{
    // Builds an li link to Path with action set to the query. The query is HTML-escaped so its
    // ampersands stay valid inside the attribute. The text goes in as given, so callers escape it
    // themselves.
    return u"<li><a id=\"%1\" href=\"%2?action=%3\">%4</a></li>"_s.arg(
        id, QString::fromLatin1(FakeAddBrokerPage::Path), query.toHtmlEscaped(), text);
}

QByteArray page(const FakeHttpRequest& request, const FakeListedBroker& broker)
{
    // Only a theme of exactly "black" gives the dark colours; anything else, including no theme,
    // gives the light ones.
    const bool black = request.queryValue(u"theme"_s) == "black"_L1;
    // Percent-encoded so that the alert text travels as one query value inside the showalert link.
    const QString alert = QString::fromLatin1(QUrl::toPercentEncoding(FakeAddBrokerPage::AlertText));
    const QString links =
        actionLink(u"add"_s, u"add&qsid=%1&yybrid=%2"_s.arg(broker.qsid, broker.yybrid),
                   u"添加 %1 %2"_s.arg(broker.qsName, broker.yybName).toHtmlEscaped())
        + actionLink(u"frame"_s, u"frame&width=%1&height=%2"_s.arg(FakeAddBrokerPage::FrameWidth).arg(FakeAddBrokerPage::FrameHeight),
                     u"调整窗口"_s)
        + actionLink(u"alert"_s, u"showalert&content=%1&afteraction=close"_s.arg(alert), u"提示后关闭"_s)
        + actionLink(u"close"_s, u"close"_s, u"关闭"_s);
    // The userid is HTML-escaped before it is placed in the greeting paragraph.
    return u"<!doctype html><html><head><meta charset=\"utf-8\"><title>添加券商</title>"
           "<style>body{font-family:sans-serif;margin:24px;background:%1;color:%2}a{color:%3}</style></head>"
           "<body><h2>添加券商</h2><p>用户 %4</p><ul>%5</ul></body></html>"_s
        .arg(black ? u"#1e1e1e"_s : u"#ffffff"_s, black ? u"#e0e0e0"_s : u"#222222"_s,
             black ? u"#6ab0ff"_s : u"#0a58ca"_s, request.queryValue(u"userid"_s).toHtmlEscaped(), links)
        .toUtf8();
}

} // namespace

FakeAddBrokerPage::FakeAddBrokerPage(FakeHttpServer& http, const FakeListedBroker& broker)
{
    // The broker is captured by value, so the page keeps the values it was given at construction.
    http.route(QString::fromLatin1(Path), [broker](const FakeHttpRequest& request) {
        // Any non-empty action answers with an empty page, so following a link never renders the
        // links again.
        if (!request.queryValue(u"action"_s).isEmpty())
            return FakeHttpResponse{200, "<!doctype html><title></title>", "text/html; charset=utf-8"};
        return FakeHttpResponse{200, page(request, broker), "text/html; charset=utf-8"};
    });
}
