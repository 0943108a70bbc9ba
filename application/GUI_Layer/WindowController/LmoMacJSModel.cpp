#include "GUI_Layer/WindowController/LmoMacJSModel.h"

#include "GUI_Layer/WindowController/WebPage.h"

#include <QFile>
#include <QLoggingCategory>
#include <QWebChannel>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

Q_LOGGING_CATEGORY(jsModelLog, "qovan.web.bridge")

namespace {

// Pages call the global object at once; until the channel answers, calls wait in a queue.
constexpr auto Bootstrap = R"JS(
(function () {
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
})();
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

QWebEngineScript bridgeScript()
{
    QWebEngineScript script;
    script.setName(QString::fromLatin1(LmoMacJSModel::GlobalName));
    script.setSourceCode(channelLibrary() + QString::fromLatin1(Bootstrap));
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
    m_policy.jumpToLink(address);
}

WebPage* LmoMacJSModel::jsContext() const
{
    return static_cast<WebPage*>(m_jsContext.data());
}

void LmoMacJSModel::setJsContext(WebPage* page)
{
    m_jsContext = page;
}

LmoMacJSModel* LmoMacJSModel::insertInto(WebPage* page)
{
    auto* channel = page->webChannel();
    if (!channel) {
        channel = new QWebChannel(page);
        page->setWebChannel(channel);
    }
    const QString name = QString::fromLatin1(GlobalName);
    if (auto* earlier = channel->registeredObjects().value(name)) {
        channel->deregisterObject(earlier);
        earlier->deleteLater();
    }
    auto* model = new LmoMacJSModel(page->linkPolicy(), page);
    model->setJsContext(page);
    channel->registerObject(name, model);

    auto& scripts = page->scripts();
    for (const auto& old : scripts.find(name))
        scripts.remove(old);
    scripts.insert(bridgeScript());
    return model;
}
