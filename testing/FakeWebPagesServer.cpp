/*
 * Registers small HTML pages on a fake HTTP server. Each page is built by html(), which places the
 * title in both the title element and a heading. page() serves the same prebuilt response for a
 * fixed path. The news, article, stock and frames routes build their pages per request, because
 * they depend on the path, the query or the server's base address, which is only known once the
 * server listens.
 */
#include "FakeWebPagesServer.h"

#include "FakeHttpServer.h"

#include <QStringList>
#include <QUrl>

namespace {

// Title and body are inserted as given, so callers escape any text taken from the request. Every
// response is 200 with a UTF-8 HTML content type.
FakeHttpResponse html(const QString& title, const QString& body)
{
    const QString page = QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                                        "<body style=\"font-family:sans-serif;margin:24px\"><h2>%1</h2>%2</body></html>")
                             .arg(title, body);
    return {200, page.toUtf8(), "text/html; charset=utf-8"};
}

// The response is built once here; every request to the path gets the same copy.
void page(FakeHttpServer& http, const QString& path, const QString& title, const QString& body = QString())
{
    const FakeHttpResponse response = html(title, body);
    http.route(path, [response](const FakeHttpRequest&) { return response; });
}

// A news page: its headlines open the server's own articles in the system browser through
// the bridge.
QString newsBody(const QString& base, const QString& section)
{
    // Each item's link calls the bridge with an absolute address on this server. The first arg()
    // fills %1 to %3, the next fills both %4, and the last fills %5. For section "finance" and i
    // 2, the address is the base address followed by "/news/finance/2.html". "return false" keeps
    // the "#" link from navigating.
    QString items;
    for (int i = 1; i <= 3; ++i)
        items += QStringLiteral("<li><a href=\"#\" onclick=\"window.LmoMacJSModel.jumpToLink("
                                "'%1%2/%3/%4.html');return false;\">%5 %4</a></li>")
                     .arg(base, QString::fromLatin1(FakeWebPagesServer::NewsFolder), section)
                     .arg(i)
                     .arg(QStringLiteral("要闻"));
    return QStringLiteral("<ul>%1</ul>").arg(items);
}

// Pages whose text is the last part of their path, at any depth below the folder, for the
// links of the other pages and the news tree of the fake quote server.
void articles(FakeHttpServer& http, const QString& folder, const QString& name)
{
    // The last path part is percent-decoded and then escaped, so "/news/finance/2.html" shows
    // "2.html".
    http.routeBeneath(folder, [name](const FakeHttpRequest& request) {
        const QString part = QUrl::fromPercentEncoding(request.path.section(QLatin1Char('/'), -1).toUtf8());
        return html(name, QStringLiteral("<p>%1</p>").arg(part.toHtmlEscaped()));
    });
}

// A stock's page under the folder: the code from the path, and a link that asks for a new window.
void stockPages(FakeHttpServer& http, const QString& folder, const QString& name)
{
    // The server is captured by reference and read on each request, so the base address includes
    // the current port. The link repeats the request's own path, so the new window opens this same
    // page.
    http.routeUnder(folder, [&http, name](const FakeHttpRequest& request) {
        const QString code =
            QUrl::fromPercentEncoding(request.path.section(QLatin1Char('/'), -1).toUtf8()).toHtmlEscaped();
        return html(QStringLiteral("%1 %2").arg(name, code),
                    QStringLiteral("<p>%1 %2</p><a id=\"more\" target=\"_blank\" href=\"%3%4\">"
                                   "在浏览器中打开</a>")
                        .arg(name, code, http.baseAddress(), request.path.toHtmlEscaped()));
    });
}

} // namespace

FakeWebPagesServer::FakeWebPagesServer(FakeHttpServer& http)
{
    page(http, QStringLiteral("/stockpick"), QStringLiteral("选股"), QStringLiteral("<p>条件选股</p>"));
    const QStringList news{QStringLiteral("index"), QStringLiteral("finance"), QStringLiteral("news"),
                           QStringLiteral("24hourscroll"), QStringLiteral("market")};
    for (const QString& name : news) {
        // The port is known once the server listens.
        http.route(QStringLiteral("/clientinfo/%1.html").arg(name), [&http, name](const FakeHttpRequest&) {
            return html(QStringLiteral("资讯 %1").arg(name), newsBody(http.baseAddress(), name));
        });
    }
    // Serves the article addresses that the news links above point at.
    articles(http, QString::fromLatin1(NewsFolder), QStringLiteral("资讯"));
    page(http, QStringLiteral("/circle/15192"), QStringLiteral("圈子"),
         QStringLiteral("<p>发帖</p><input type=\"file\" multiple>"));
    // The application pages have a title and no body.
    for (const QString& app : {QStringLiteral("calendar"), QStringLiteral("ipo"), QStringLiteral("live")})
        page(http, QStringLiteral("/apps/%1").arg(app), QStringLiteral("应用 %1").arg(app));
    page(http, QString::fromLatin1(ForumPath), QStringLiteral("股吧"), QStringLiteral("<p>个股讨论</p>"));
    stockPages(http, QString::fromLatin1(CompanyProfileFolder), QStringLiteral("个股资料"));
    stockPages(http, QString::fromLatin1(DiagnosisFolder), QStringLiteral("诊股"));

    page(http, QString::fromLatin1(BridgePath), QStringLiteral("bridge"),
         QStringLiteral("<script>document.title = 'bridge:' + typeof window.LmoMacJSModel;"
                        "function go(address) { window.LmoMacJSModel.jumpToLink(address); }</script>"));
    // arg() puts BlankTarget into the href of the "blank" link.
    page(http, QString::fromLatin1(NewWindowPath), QStringLiteral("new window"),
         QStringLiteral("<a id=\"blank\" target=\"_blank\" href=\"%1\" style=\"display:block;width:200px;height:40px\">blank</a>"
                        "<a id=\"scheme\" href=\"qovantest://launch?secret=2\" style=\"display:block;width:200px;height:40px\">app</a>"
                        "<script>function openWindow(address) { window.open(address); }</script>")
             .arg(QString::fromLatin1(BlankTarget)));
    // The child address comes from the query and is escaped before it goes into the iframe's src.
    // The parent page turns any message it receives into its title.
    http.route(QString::fromLatin1(FramesPath), [](const FakeHttpRequest& request) {
        return html(QStringLiteral("frames"),
                    QStringLiteral("<script>window.addEventListener('message', function (e) {"
                                   " document.title = 'child:' + e.data; });</script>"
                                   "<iframe src=\"%1\"></iframe>")
                        .arg(request.queryValue(QStringLiteral("child")).toHtmlEscaped()));
    });
    // The child posts the type of the bridge and of the channel transport to its parent, with "*"
    // as the target origin.
    http.route(QString::fromLatin1(ChildPath), [](const FakeHttpRequest&) {
        return html(QStringLiteral("child"),
                    QStringLiteral("<script>parent.postMessage(typeof window.LmoMacJSModel + ','"
                                   " + (typeof qt === 'undefined' ? 'undefined' : typeof qt.webChannelTransport), '*');"
                                   "</script>"));
    });
    // files() joins the chosen files' names with commas.
    page(http, QString::fromLatin1(UploadPath), QStringLiteral("upload"),
         QStringLiteral("<input id=\"file\" type=\"file\" multiple style=\"display:block;width:300px;height:40px\">"
                        "<script>function files() { return Array.from(document.getElementById('file').files)"
                        ".map(function (f) { return f.name; }).join(','); }</script>"));
}
