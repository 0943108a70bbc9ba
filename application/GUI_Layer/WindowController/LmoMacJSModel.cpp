/*
 * Bridges web pages to the application's link policy over Qt WebChannel. insertInto makes or
 * reuses the page's channel, replaces any model already registered under GlobalName, and swaps the
 * page's injected script for one from bridgeScript. That script is the qwebchannel.js library plus
 * a bootstrap that defines window.LmoMacJSModel at document creation and queues calls until the
 * channel connects. With an allowed origin, the bootstrap checks the page's origin once, and
 * jumpToLink checks the page's current URL on every call.
 */
#include "GUI_Layer/WindowController/LmoMacJSModel.h"

#include "GUI_Layer/WindowController/WebPage.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QWebChannel>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

Q_LOGGING_CATEGORY(jsModelLog, "qovan.web.bridge")

namespace {

// Pages call the global object at once; until the channel answers, calls wait in a queue.
constexpr auto Bootstrap = R"JS(
(function (allowedOrigin) {
    if (window.top !== window || (allowedOrigin && window.location.origin !== allowedOrigin))
        return;
    var queued = [];
    var bridge = null;
    window.LmoMacJSModel = {
        jumpToLink: function (address) {
            if (bridge) bridge.jumpToLink(String(address));
            else queued.push(String(address));
        }
    };
    new QWebChannel(qt.webChannelTransport, function (channel) {
        bridge = channel.objects.LmoMacJSModel;
        queued.splice(0).forEach(function (address) { bridge.jumpToLink(address); });
    });
})(%1);
)JS";

QString channelLibrary()
{
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(jsModelLog) << "web channel script missing";
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

QWebEngineScript bridgeScript(const QString& allowedOrigin)
{
    // The origin goes in as a JSON string literal.
    const QString origin = QString::fromUtf8(QJsonDocument(QJsonArray{allowedOrigin}).toJson(QJsonDocument::Compact));
    const QString bootstrap = QString::fromLatin1(Bootstrap).arg(origin.mid(1, origin.size() - 2));
    QWebEngineScript script;
    script.setName(QString::fromLatin1(LmoMacJSModel::GlobalName));
    // The library comes before the bootstrap so QWebChannel is defined when the bootstrap runs; it
    // is added after arg(), so its text is never scanned for %1.
    script.setSourceCode(channelLibrary() + bootstrap);
    // Document creation runs the script before the page's own scripts, so they can call the global
    // at once.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

} // namespace

LmoMacJSModel::LmoMacJSModel(WebLinkPolicy policy, QObject* parent)
    : QObject(parent)
    , m_policy(policy)
{
}

void LmoMacJSModel::jumpToLink(const QString& address)
{
    if (!callerAllowed()) {
        qCWarning(jsModelLog) << "bridge call refused: the page is not on the bridge's site";
        return;
    }
    m_policy.jumpToLink(address);
}

bool LmoMacJSModel::callerAllowed() const
{
    if (m_allowedOrigin.isEmpty())
        return true;
    const WebPage* page = jsContext();
    // A page already destroyed leaves a null context, and the call is refused.
    return page && originOf(page->url()) == m_allowedOrigin;
}

QString LmoMacJSModel::originOf(const QUrl& url)
{
    if (url.scheme().isEmpty() || url.host().isEmpty())
        return QString();
    QUrl origin;
    origin.setScheme(url.scheme());
    origin.setHost(url.host());
    const int defaultPort = url.scheme() == QStringLiteral("https") ? 443 : url.scheme() == QStringLiteral("http") ? 80 : -1;
    if (url.port() != defaultPort)
        origin.setPort(url.port());
    return origin.toString(QUrl::FullyEncoded);
}

WebPage* LmoMacJSModel::jsContext() const
{
    return static_cast<WebPage*>(m_jsContext.data());
}

void LmoMacJSModel::setJsContext(WebPage* page)
{
    m_jsContext = page;
}

LmoMacJSModel* LmoMacJSModel::insertInto(WebPage* page, const QUrl& onlySite)
{
    auto* channel = page->webChannel();
    if (!channel) {
        channel = new QWebChannel(page);
        page->setWebChannel(channel);
    }
    const QString name = QString::fromLatin1(GlobalName);
    // The earlier model is unregistered and deleted from the event loop, so the channel carries at
    // most one model under this name.
    if (auto* earlier = channel->registeredObjects().value(name)) {
        channel->deregisterObject(earlier);
        earlier->deleteLater();
    }
    auto* model = new LmoMacJSModel(page->linkPolicy(), page);
    model->setJsContext(page);
    const QString origin = onlySite.isEmpty() ? QString() : originOf(onlySite);
    // A site without an origin allows nothing rather than everything.
    model->setAllowedOrigin(onlySite.isEmpty() ? QString() : origin.isEmpty() ? QStringLiteral("invalid:") : origin);
    channel->registerObject(name, model);

    auto& scripts = page->scripts();
    // Scripts are found by the GlobalName that bridgeScript sets, so installing again leaves one
    // bootstrap, not several.
    for (const auto& old : scripts.find(name))
        scripts.remove(old);
    scripts.insert(bridgeScript(model->allowedOrigin()));
    return model;
}
