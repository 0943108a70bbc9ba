/*
 * Runs the add-broker window. It registers its layout while statics initialise, embeds a web page
 * in the placeholder, turns the page's action links into window actions, and carries an add
 * through two broker-service requests. addBranch sends the broker-list request. Its reply either
 * schedules a retry or writes the branch and asks for the server list, and that reply writes each
 * server and calls the held block. m_userId, set when the page loads, feeds both the page address
 * and the requests, and m_showsOwnPage decides which navigations may act.
 */
#include "Trade/GUI_Layer/WindowController/AddQs/AddQsWindow.h"

#include "Platform/Endpoints.h"
#include "Platform/InjectedOrShared.h"
#include "Platform/TimerFactory.h"
#include "Trade/GUI_Layer/Base/JYBaseWindow.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/JYHTTPRequestManage.h"
#include "Trade/TradeAndQuotaMutual.h"
#include "Trade/TradeLayoutRegistry.h"
#include "Trade/configmanager.h"
#include "Trade/servercfgManager.h"
#include "Trade/tools.h"

#include <QGuiApplication>
#include <QLayout>
#include <QPropertyAnimation>
#include <QScreen>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <chrono>

using namespace Qt::StringLiterals;

namespace {

// The starting size of the registered content view; the page can later resize the window with a
// Frame link.
constexpr QSize ContentSize{720, 520};
constexpr std::chrono::milliseconds RetryDelay(100);
// Requests are numbered from 1, and a retry goes out while the failed count is at most 3, so the
// counts sent are 1, 2, 3 and 4.
constexpr int LastRetriedCount = 3;
constexpr int FrameAnimationMs = 200;

// The object name loadWindow uses to find the placeholder again in whatever the registry builds.
const QString WebBrokerListName = u"webBrokerList"_s;
const QString BrokerServicePath = u"/wt"_s;
const QString BrokerListRequest = u"wt_query_yyb_user"_s;
const QString ServerListRequest = u"wt_query_detail"_s;
const QString QsidKey = u"qsid"_s;
const QString YybridKey = u"yybrid"_s;
// These keys carry a request's own arguments in sendDic, and they come back with its reply, so
// each reply can be matched to its branch.
const QString RequestCountKey = u"requestCount"_s;
const QString BrokerNameKey = u"brokerName"_s;

// The content view with the empty place of the web view filling it.
QWidget* buildLayout()
{
    auto* content = new QVBaseTradeView;
    content->resize(ContentSize);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* place = new QWidget(content);
    place->setObjectName(WebBrokerListName);
    auto* placeLayout = new QVBoxLayout(place);
    placeLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(place);
    return content;
}

// Registers the builder with the shared registry while this file's statics are initialised; the
// flag only forces the lambda to run.
[[maybe_unused]] const bool registered = [] {
    TradeLayoutRegistry::sharedInstance().registerLayout(QString::fromLatin1(AddQsWindow::LayoutName), buildLayout);
    return true;
}();

} // namespace

AddQsWindow::AddQsWindow()
    : AddQsWindow(Collaborators())
{
}

AddQsWindow::AddQsWindow(const Collaborators& collaborators)
    : QVBaseTradeWindow(nullptr, collaborators.center)
    , m_with(collaborators)
    , m_model(AddQsBrokerItemModel::Collaborators{[this](const QString& key) { return config().loadString(key); },
                                                  [this] { return brokers().getNewConnectMode(); }})
{
    // Without an injected factory the web module's factory is used; it may still yield no page or
    // widget, and makePage allows for that.
    if (!m_with.pages)
        m_with.pages = TradeWebPage::moduleFactory();
    m_httpRequest = std::make_unique<JYHTTPRequestManage>(
        this, endpoints().brokerServiceHost(), JYHTTPRequestManage::Collaborators{m_with.http, m_with.endpoints, m_with.config});
}

AddQsWindow::~AddQsWindow() = default;

AddQsWindow& AddQsWindow::shareInstance()
{
    static auto* instance = new AddQsWindow;
    return *instance;
}

QWidget* AddQsWindow::loadWindow()
{
    // A missing layout gives null content; m_webBrokerList then stays null, which stops makePage
    // and every later page load.
    QWidget* content = tools::loadFormNibName(QString::fromLatin1(LayoutName), m_with.layouts);
    JYBaseWindow* window = windowHolding(content);
    if (content)
        m_webBrokerList = content->findChild<QWidget*>(WebBrokerListName);
    return window;
}

void AddQsWindow::windowDidLoad()
{
    QVBaseTradeWindow::windowDidLoad();
    // makePage has to run before the cache check, because m_page stays null until it has run.
    makePage();
    if (m_page && config().GetConfigValue(u"debug"_s, u"clean_debug_url_cache"_s, u""_s) == "yes"_L1)
        m_page->clearHttpCache();
    upThemes();
}

// The page's hooks stand for the web view's delegates.
void AddQsWindow::makePage()
{
    if (!m_webBrokerList)
        return;
    m_page = m_with.pages(m_webBrokerList);
    m_pageWidget = m_page ? m_page->webWidget() : nullptr;
    // A page without a widget is never embedded, and webPage() reports null, so no address is
    // loaded into it.
    if (!m_pageWidget)
        return;
    if (QLayout* layout = m_webBrokerList->layout())
        layout->addWidget(m_pageWidget);
    // pageNavigation decides every navigation the page asks for.
    m_page->setNavigationHandler([this](const QUrl& url, bool isMainFrame) { return pageNavigation(url, isMainFrame); });
    m_page->setTitleHandler([this](const QString& title) {
        if (JYBaseWindow* shown = jyWindow())
            shown->setTitle(title);
    });
}

void AddQsWindow::showWindow()
{
    QVBaseTradeWindow::showWindow();
    // A sheet's opener loads the page with its own block.
    if (!isSheet())
        shouldReloadDataWithAddSucceedBlock(nullptr);
}

void AddQsWindow::shouldReloadDataWithAddSucceedBlock(AddSucceedBlock block)
{
    if (!m_webBrokerList)
        return;
    // The block is replaced even when no page loads below, so an earlier opener's block never
    // fires for this load.
    m_aAddSucceedBlock = std::move(block);
    // The user id is read again on each load, and later add requests use the value held here.
    m_userId = bridge().aQuotaUserID();
    if (tools::isNilOrEmpty(m_userId))
        return;
    if (TradeWebPage* page = webPage()) {
        // From this load on, the main frame counts as the page's own document; each later
        // main-frame navigation decides this again in pageNavigation.
        m_showsOwnPage = true;
        page->loadUrl(QUrl(pageAddress()));
    }
}

QString AddQsWindow::pageAddress() const
{
    // Any theme except the white skin asks for the black page.
    const bool white = JYThemesManage::shareInstance().jyThemes() == JYThemesManage::WhiteSkin;
    QUrlQuery query;
    query.addQueryItem(u"userid"_s, m_userId);
    query.addQueryItem(u"version"_s, tools::getTradeProductAndVersion(m_with.plist));
    query.addQueryItem(u"theme"_s, white ? u"white"_s : u"black"_s);
    return endpoints().tradeWebHost() + u"/ao/mac.html?"_s + query.toString(QUrl::FullyEncoded);
}

// An action link is the page talking to the window: it never navigates, so the page stays. It
// speaks for the page only from the main frame while that shows a document of the page's service;
// any other navigation of the main frame decides whether the next link counts.
bool AddQsWindow::pageNavigation(const QUrl& url, bool isMainFrame)
{
    const AddQsLink link(url, endpoints().tradeWebHost(), screenSize());
    if (link.action() == AddQsLink::Action::None) {
        // Example: if the main frame moves to another host, the flag clears, and action links are
        // ignored until the main frame returns to the page's host.
        if (isMainFrame)
            m_showsOwnPage = AddQsLink::isOnPageHost(url, endpoints().tradeWebHost());
        // A subframe navigation that is not an action leaves the flag as it is and is allowed.
        return true;
    }
    if (isMainFrame && m_showsOwnPage)
        act(link);
    return false;
}

void AddQsWindow::act(const AddQsLink& link)
{
    switch (link.action()) {
    case AddQsLink::Action::Close:
        close();
        break;
    case AddQsLink::Action::Add:
        addBranch(link.qsid(), link.yybrid());
        break;
    case AddQsLink::Action::Frame:
        resizeAnimated(link.frame());
        break;
    case AddQsLink::Action::ShowAlert:
        showPageAlert(link.message(), link.afterAction());
        break;
    case AddQsLink::Action::None:
        break;
    }
}

void AddQsWindow::resizeAnimated(const QRect& frame)
{
    QWidget* shown = window();
    if (!shown)
        return;
    // A running resize is stopped first; DeleteWhenStopped then frees it, and the QPointer tracks
    // that.
    if (m_frameAnimation)
        m_frameAnimation->stop();
    // The animation is parented to the window, so it goes with the window if the window is
    // destroyed mid-run.
    m_frameAnimation = new QPropertyAnimation(shown, "geometry", shown);
    m_frameAnimation->setDuration(FrameAnimationMs);
    m_frameAnimation->setEndValue(frame);
    m_frameAnimation->start(QAbstractAnimation::DeleteWhenStopped);
}

void AddQsWindow::showPageAlert(const QString& message, AddQsLink::AfterAction afterAction)
{
    const QPointer<AddQsWindow> self(this);
    tools::showAlertToWindow(
        window(), u"提示"_s, message, JYThemesManage::shareInstance().alert_Image_NormalPic(), false,
        [self, afterAction](int response) {
            // The guard skips the after-action once the window is gone; only the first button
            // carries it out.
            if (!self || response != tools::AlertFirstButton)
                return;
            if (afterAction == AddQsLink::AfterAction::Close)
                self->close();
            else if (afterAction == AddQsLink::AfterAction::UpApp)
                tools::openURLToSafariWithURLStr(self->endpoints().updateAddress());
        },
        m_with.alerts);
}

void AddQsWindow::addBranch(const QString& qsid, const QString& yybrid)
{
    // An empty branch id, or a page loaded without a user, sends nothing; an empty yybrid is still
    // sent. The chain starts at count 1.
    if (!qsid.isEmpty() && !tools::isNilOrEmpty(m_userId))
        sendBrokerListRequest(qsid, yybrid, 1);
}

void AddQsWindow::sendBrokerListRequest(const QString& qsid, const QString& yybrid, int requestCount)
{
    m_httpRequest->xmlRequestWithMethod(
        JYHTTPRequestManage::GetMethod, BrokerServicePath,
        {{u"reqtype"_s, BrokerListRequest}, {u"userid"_s, m_userId}, {u"app"_s, u"mac"_s}},
        {{QsidKey, qsid}, {YybridKey, yybrid}, {RequestCountKey, requestCount}});
}

void AddQsWindow::xmlOrJsonRequestSuccess(const QUrl& request, const QVariant& source, const QVariantMap& sendDic)
{
    const QString address = request.toString();
    // Replies are told apart by the request type found in the URL text.
    if (address.contains(BrokerListRequest)) {
        // A broker-list reply without its echoed arguments cannot name a branch, so it is dropped.
        if (!sendDic.isEmpty())
            brokerListArrived(source, sendDic);
    } else if (address.contains(ServerListRequest)) {
        serverListArrived(source, sendDic);
    }
}

// A branch the broker list refuses ends the add: its servers would have no broker to join.
void AddQsWindow::brokerListArrived(const QVariant& source, const QVariantMap& sendDic)
{
    const QString qsid = sendDic.value(QsidKey).toString();
    const QString yybrid = sendDic.value(YybridKey).toString();
    const int requestCount = sendDic.value(RequestCountKey).toInt();
    // Each reply rebuilds the model, so a retry's reply replaces the previous items.
    m_model.setBrokerItemDataSource(source);
    const AddQsBrokerItemModel* found = m_model.getBrokerItemWithQsid(qsid, yybrid);
    if (!found) {
        // Example: a reply carrying count 3 still schedules count 4, and the reply for count 4
        // schedules nothing, so the add ends there.
        if (requestCount <= LastRetriedCount) {
            timers().singleShot(RetryDelay, this, [this, qsid, yybrid, requestCount] {
                sendBrokerListRequest(qsid, yybrid, requestCount + 1);
            });
        }
        return;
    }
    const AddQsBrokerItemModel item = *found;
    if (!brokers().setAddBrokerName(item.brokerName(), item.getBrokerValue()))
        return;
    // The echoed broker display name lets serverListArrived attach the servers to it and hand it
    // to the block.
    m_httpRequest->xmlRequestWithMethod(
        JYHTTPRequestManage::GetMethod, BrokerServicePath,
        {{u"reqtype"_s, ServerListRequest}, {QsidKey, item.qsid()}, {YybridKey, item.yybrid()}, {u"app"_s, u"mac"_s}},
        {{QsidKey, item.qsid()}, {BrokerNameKey, item.brokerName()}});
}

// A server the broker list refuses is left out; the others are written.
void AddQsWindow::serverListArrived(const QVariant& source, const QVariantMap& sendDic)
{
    m_model.setServerItemDataSource(source);
    const QString brokerName = sendDic.value(BrokerNameKey).toString();
    // Servers are offered in reply order under the echoed broker name; the returned result is not
    // checked.
    for (const AddQsServerItemModel& server : m_model.serverArray())
        brokers().setAddServerStationListName(server.wt_name(), server.getIpAndPortValue(), brokerName);
    // A copy runs: the block may replace the held one.
    if (const AddSucceedBlock block = m_aAddSucceedBlock)
        block(brokerName);
}

void AddQsWindow::jyWindowShouldReloadThemes()
{
    // The base refresh runs first and this window's own follows, in the same order windowDidLoad
    // uses.
    QVBaseTradeWindow::jyWindowShouldReloadThemes();
    upThemes();
}

void AddQsWindow::upThemes()
{
    upWindowThemes();
}

TradeAndQuotaMutual& AddQsWindow::bridge() const
{
    // Uses the injected bridge if there is one, otherwise the shared one; the accessors below
    // follow the same rule.
    return injectedOrShared(m_with.bridge, &TradeAndQuotaMutual::shareInstance);
}

servercfgManager& AddQsWindow::brokers() const
{
    return injectedOrShared(m_with.brokers, &servercfgManager::shareInstance);
}

const configmanager& AddQsWindow::config() const
{
    return injectedOrShared(m_with.config, &configmanager::shareInstance);
}

const Endpoints& AddQsWindow::endpoints() const
{
    return injectedOrShared(m_with.endpoints, &Endpoints::sharedInstance);
}

TimerFactory& AddQsWindow::timers() const
{
    return injectedOrShared(m_with.timers, &TimerFactory::sharedInstance);
}

QSize AddQsWindow::screenSize() const
{
    // An injected size function takes priority; with no primary screen, an empty size goes to the
    // link.
    if (m_with.screenSize)
        return m_with.screenSize();
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->size() : QSize();
}
