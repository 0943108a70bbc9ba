/*
 * Builds and runs the main window: a title bar over a navigation column and a page area with a
 * two-part status bar beneath. windowDidLoad, which needs the widgets made by loadWindow, sets up
 * in order the title strip, the close interception, the notice timer, eight pages behind one tab
 * bar controller, the status bar, the user centre, the notification observers and then the theme.
 * A navigation button's tag is its page's index in the tab bar; the trade page is reached through
 * the trade bridge instead. Closing pushes self stocks to the server first and then ends the
 * application.
 */
#include "GUI_Layer/WindowController/QVMainWindowController.h"

#include "Deep_Layer/SubscribeDataPool.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVRoundImageView.h"
#include "GUI_Layer/AppKit/QVTabbarController.h"
#include "GUI_Layer/AppKit/QVThemeManager.h"
#include "GUI_Layer/ViewController/个股控制器/个股/GeGuViewController.h"
#include "GUI_Layer/ViewController/HuShenViewController.h"
#include "GUI_Layer/ViewController/NavigationBarViewController.h"
#include "GUI_Layer/ViewController/StateBarLeftViewController.h"
#include "GUI_Layer/ViewController/StateBarRightViewController.h"
#include "GUI_Layer/ViewController/ThumbnailTableViewController.h"
#include "GUI_Layer/ViewController/UserCenterViewController.h"
#include "GUI_Layer/ViewController/ZiXuanGuViewController.h"
#include "GUI_Layer/WindowController/HistoryFenshiWindowController.h"
#include "GUI_Layer/WindowController/NoticePlacement.h"
#include "GUI_Layer/WindowController/UserNotificationWindowController.h"
#include "Platform/AlertPresenter.h"
#include "Platform/BundleImage.h"
#include "Platform/Endpoints.h"
#include "Platform/FrameConversion.h"
#include "Platform/HttpClient.h"
#include "Platform/InjectedOrShared.h"
#include "Platform/MainQueue.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Popover.h"
#include "Platform/TimerFactory.h"
#include "Platform/UrlOpener.h"
#include "Platform/WebModule.h"
#include "Platform/WindowCloseNotifier.h"
#include "Public/AppNotifications.h"
#include "Public/CustomInfo.h"
#include "Public/ListContext.h"
#include "Public/QuoteLoginService.h"
#include "Public/SelfStock.h"
#include "Public/SelfStockStore.h"
#include "Public/UserInfoManager.h"
#include "Public/UserNotificationsManager.h"
#include "Supporting Files/ApplicationRelaunch.h"
#include "Trade/GUI_Layer/ViewController/JiaoYiViewController.h"
#include "Trade/TradeAndQuotaMutual.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor TitleBarColor(30, 50, 65);
const QColor WindowColor(255, 255, 255);
const QColor NavigationColor(30, 50, 65);
const QColor TitleStripColor(214, 221, 227);
const QColor EdgeColor(204, 211, 217);
const QColor TitleTextBackground(212, 221, 226);
const QColor TitleTextColor(30, 50, 65);
const QColor TouristTextColor(188, 191, 196);
const QColor ContentColor(255, 255, 255);
const QColor StatusBarColor(248, 249, 251);
constexpr int WindowButtonsWidth = 65;
constexpr int StatusBarHeight = 28;
constexpr int StatusBarRightWidth = 220;
constexpr int HeadSize = 24;

QVBaseView* makeArea(QWidget* parent, const QColor& color)
{
    auto* area = new QVBaseView(parent);
    area->setBackgroundColor(color);
    return area;
}

// The controller's view fills the host and follows its size.
void embed(QWidget* view, QWidget* host)
{
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
}

QFont systemFont(int pixelSize)
{
    QFont font;
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

const QString QVMainWindowController::LostConnectionMessage = QStringLiteral("网络连接已断开");
const QString QVMainWindowController::SelfStockFullMessage =
    QStringLiteral("您的自选股股票个数已超过600个上限,请先删除一些后再添加!");

// Titles are indexed by Page; any page outside 0..PageCount-1 gets an empty title, and page 6 gets
// one too.
QString QVMainWindowController::pageTitle(qint64 page)
{
    static const std::array<QString, PageCount> titles{
        QStringLiteral("自选"),   QStringLiteral("个股"), QStringLiteral("行情"), QStringLiteral("交易"),
        QStringLiteral("Lorvex"), QStringLiteral("资讯"), QString(),              QStringLiteral("应用"),
    };
    return page >= 0 && page < PageCount ? titles[std::size_t(page)] : QString();
}

QVMainWindowController::QVMainWindowController()
    : QVMainWindowController(Collaborators{})
{
}

// Each null collaborator falls back to its shared instance; every one is bound once as a
// reference, so it must outlive this controller.
QVMainWindowController::QVMainWindowController(const Collaborators& collaborators, QObject* parent)
    : QVCustomWindowController(parent)
    , m_with(collaborators)
    , m_center(collaborators.center ? *collaborators.center : NotificationCenter::sharedInstance())
    , m_selfStocks(collaborators.selfStocks ? *collaborators.selfStocks : SelfStockStore::sharedInstance())
    , m_users(collaborators.users ? *collaborators.users : UserInfoManager::shareInstance())
    , m_customInfo(collaborators.customInfo ? *collaborators.customInfo : CustomInfo::sharedInstance())
    , m_endpoints(collaborators.endpoints ? *collaborators.endpoints : Endpoints::sharedInstance())
    , m_http(collaborators.http ? *collaborators.http : HttpClient::sharedInstance())
    , m_urls(collaborators.urls ? *collaborators.urls : UrlOpener::sharedInstance())
    , m_bridge(collaborators.bridge ? *collaborators.bridge : TradeAndQuotaMutual::shareInstance())
    , m_login(collaborators.login ? *collaborators.login : QuoteLoginService::sharedInstance())
    , m_pool(collaborators.pool ? *collaborators.pool : SubscribeDataPool::sharedInstance())
    , m_timers(collaborators.timers ? *collaborators.timers : TimerFactory::sharedInstance())
    , m_alerts(collaborators.alerts ? *collaborators.alerts : AlertPresenter::sharedInstance())
    , m_notices(collaborators.notices ? *collaborators.notices : UserNotificationsManager::shareInstance())
{
}

QVMainWindowController::~QVMainWindowController()
{
    // The pages leave the screen while the window and this controller are whole: a page that
    // moves its widgets as it disappears must not do so inside their destruction.
    if (isWindowLoaded())
        window()->hide();
    // Removes every observer addNSNotification registered, so no notification reaches a destroyed
    // controller.
    m_center.removeObserver(this);
}

QWidget* QVMainWindowController::loadWindow()
{
    // Column layout built below: the title bar on top, then the navigation bar beside a page
    // column that holds the content area over the status bar.
    auto* window = new QMainWindow;
    window->setWindowTitle(QCoreApplication::applicationName());
    window->resize(1280, 800);
    auto* central = makeArea(window, WindowColor);
    window->setCentralWidget(central);
    m_windowView = central;

    m_titleBar = makeArea(central, TitleBarColor);
    m_titleBar->setFixedHeight(TitleBarHeight);
    // The filter on the title bar lays out the title strip whenever the bar is resized.
    m_titleBar->installEventFilter(this);
    m_navigationBar = makeArea(central, NavigationBarViewController::BarColor);
    m_navigationBar->setFixedWidth(NavigationBarViewController::Width);
    m_contentView = makeArea(central, ContentColor);
    m_stateBar = makeArea(central, StatusBarColor);
    m_stateBar->setFixedHeight(StatusBarHeight);
    m_stateBarLeftView = makeArea(m_stateBar, StatusBarColor);
    m_stateBarRightView = makeArea(m_stateBar, StatusBarColor);
    m_stateBarRightView->setFixedWidth(StatusBarRightWidth);

    auto* halves = new QHBoxLayout(m_stateBar);
    // Leaves the status bar's top border in sight.
    halves->setContentsMargins(0, 2, 0, 0);
    halves->setSpacing(0);
    halves->addWidget(m_stateBarLeftView, 1);
    halves->addWidget(m_stateBarRightView);
    auto* pageColumn = new QVBoxLayout;
    pageColumn->setSpacing(0);
    pageColumn->addWidget(m_contentView, 1);
    pageColumn->addWidget(m_stateBar);
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    body->addWidget(m_navigationBar);
    body->addLayout(pageColumn, 1);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_titleBar);
    column->addLayout(body, 1);
    // The filter on the window takes its close requests, key presses and mouse presses.
    window->installEventFilter(this);
    // A close of this window is then posted to the centre as WillCloseNotification, which
    // windowWillClose handles.
    WindowCloseNotifier::watch(window, &m_center);
    return window;
}

void QVMainWindowController::windowDidLoad()
{
    // The order is needed: setUserCenter needs the button made by setWindowState,
    // showDefaultTabbarItem needs the pages and navigation bar made by initViewController, and
    // both themes reach the status bar controllers that setBottomView makes.
    setMainMenu();
    replaceSystemCloseBtnAction();
    setWindowState();
    registUserNotifications();
    initObjects();
    initViewController();
    showDefaultTabbarItem();
    setBottomView();
    setUserCenter();
    addNSNotification();
    // Theme type 1 is the black theme; every other value gives the white one.
    if (QVThemeManager::currentThemeType() == 1)
        setMainWindowThemeToBlack();
    else
        setMainWindowThemeToWhite();
}

void QVMainWindowController::replaceSystemCloseBtnAction()
{
    // From here on eventFilter refuses the window's close requests and runs the close sequence
    // instead.
    m_closeButtonReplaced = true;
}

void QVMainWindowController::registUserNotifications()
{
    m_notices.requestFromServerForNotifications();
    // The notices are checked once, NoticeCheckDelay after the request, so the server's reply has
    // time to arrive.
    m_timers.singleShot(NoticeCheckDelay, this, [this] { popDueNotices(); });
}

// The rules go first: asking them counts the pop.
void QVMainWindowController::popDueNotices()
{
    if (m_notices.shouldPopNewVersion() && m_notices.versionUpEntity().name())
        userNotifyPop(m_notices.versionUpEntity(), UserNotificationsManager::VersionNotice);
    if (m_notices.shouldPopNewSurvey() && m_notices.userSurveyEntity().textArray())
        userNotifyPop(m_notices.userSurveyEntity(), UserNotificationsManager::SurveyNotice);
    if (m_notices.needPopNewFeaturesWindow() && m_notices.featureEntity().imageArray())
        userNotifyPop(m_notices.featureEntity(), UserNotificationsManager::FeatureNotice);
}

void QVMainWindowController::userNotifyPop(const UserNotifyEntity& entity, unsigned identifier)
{
    // Identifiers at or beyond NoticeKinds are ignored, since each kind owns one slot of
    // m_userNotifyWCs.
    if (identifier >= NoticeKinds)
        return;
    UserNotificationWindowController*& notice = m_userNotifyWCs[identifier];
    // One window per kind, made on its first pop and reused after; it is a child of this
    // controller.
    if (!notice)
        notice = new UserNotificationWindowController({&m_notices, &m_urls, &m_endpoints, &m_customInfo, &m_http}, this);
    QWidget* shown = notice->window();
    // The place is set before the data is shown, from the window's current size.
    shown->setGeometry(noticePlace(*notice));
    notice->showWindowViewWithData(entity, identifier);
    notice->showWindow();
}

// Centred on this window, or beside the notices already open so that none covers another
// (client areas: a window not shown yet has no frame to measure, so a gap leaves room for it),
// and wholly on this window's screen: a place off the screen is pushed back onto it, room for
// the window manager's frame (as this window has it) kept.
QRect QVMainWindowController::noticePlace(UserNotificationWindowController& notice)
{
    constexpr int Gap = 40;
    const QRect main = window()->geometry();
    const QSize size = notice.window()->size();
    // Example: a 1280x800 window at (100, 100) and a 400x300 notice give (100 + 640 - 200, 100 +
    // 400 - 150) = (540, 350).
    const QRect centred(QPoint(main.x() + main.width() / 2 - size.width() / 2,
                               main.y() + main.height() / 2 - size.height() / 2),
                        size);
    QList<QRect> taken;
    for (UserNotificationWindowController* other : m_userNotifyWCs) {
        if (other && other != &notice && other->window()->isVisible())
            taken.append(other->window()->geometry());
    }
    const QScreen* screen = window()->screen();
    // The frame margins are the differences between the window's client rectangle and its frame
    // rectangle, side by side.
    const QMargins frame(main.left() - window()->frameGeometry().left(), main.top() - window()->frameGeometry().top(),
                         window()->frameGeometry().right() - main.right(),
                         window()->frameGeometry().bottom() - main.bottom());
    // Without a screen the area is an empty rectangle.
    const QRect area = screen ? screen->availableGeometry().marginsRemoved(frame) : QRect();
    return NoticePlacement::place(centred, taken, area, Gap);
}

UserNotificationWindowController* QVMainWindowController::userNotifyWC(unsigned identifier) const
{
    return identifier < NoticeKinds ? m_userNotifyWCs[identifier] : nullptr;
}

void QVMainWindowController::addNSNotification()
{
    // Registers handlers that ignore the notification's contents and call a member function with
    // no arguments.
    const auto observe = [this](QLatin1StringView name, void (QVMainWindowController::*handler)()) {
        m_center.addObserver(this, name, [this, handler](const Notification&) { (this->*handler)(); });
    };
    m_center.addObserver(this, AppNotification::AppReloadDataWhenReConnectedOrServerDidInitNotification,
                         [this](const Notification& n) { initAllModulesWhenMarketOpen(n.object); });
    m_center.addObserver(this, AppNotification::jumpToQuotationTableNotification,
                         [this](const Notification& n) { jumpToQuotationTable(n.object); });
    m_center.addObserver(this, WindowCloseNotifier::WillCloseNotification,
                         [this](const Notification& n) { windowWillClose(n); });
    m_center.addObserver(this, AppNotification::AQuickKeySelectedInKBSpirite,
                         [this](const Notification& n) { jumpWhenAQuickKeySelectedInKBSpirite(n.object); });
    // The theme notifications recolour this window's frame and status bar.
    observe(AppNotification::QVThemeTypeWhiteNotification, &QVMainWindowController::setMainWindowThemeToWhite);
    observe(AppNotification::QVThemeTypeBlackNotification, &QVMainWindowController::setMainWindowThemeToBlack);
    observe(AppNotification::JumpToGeGuController, &QVMainWindowController::jumpToGeguViewController);
    // The lost-connection and reconnection handlers pair up: the second dismisses the sheet the
    // first showed.
    observe(AppNotification::lostSocketConnection, &QVMainWindowController::showAlertWithMessage);
    observe(AppNotification::socketDidConnectToHost, &QVMainWindowController::reDidConnectedToServerMain);
    m_center.addObserver(this, AppNotification::PopHistoryFenshiGraphNotification,
                         [this](const Notification& n) { popHistoryFenshiGraphWindow(n.object); });
    observe(AppNotification::SelfStockBeyond600Notification,
            &QVMainWindowController::showAlertWhenSelfStockBeyond600);
}

void QVMainWindowController::setMainWindowThemeToWhite()
{
    m_windowView->setBackgroundColor(WindowColor);
    setViewsThemeToWhite();
}

void QVMainWindowController::setMainWindowThemeToBlack()
{
    m_windowView->setBackgroundColor(WindowColor);
    setViewsThemeToBlack();
}

// Both themes keep the frame's colours; only the status bar draws them its own way.
void QVMainWindowController::setViewsThemeToWhite()
{
    m_navigationBar->setBackgroundColor(NavigationColor);
    m_stateBar->setBackgroundColor(StatusBarColor);
    m_indexStateVC->resetThemeToWhite();
    m_connectStateVC->resetThemeToWhite();
}

void QVMainWindowController::setViewsThemeToBlack()
{
    m_navigationBar->setBackgroundColor(NavigationColor);
    m_stateBar->setBackgroundColor(StatusBarColor);
    m_indexStateVC->resetThemeToBlack();
    m_connectStateVC->resetThemeToBlack();
}

void QVMainWindowController::setWindowState()
{
    // Each part is made only if missing, so a second call only lays the strip out again.
    if (!m_myWindowTitleBarView) {
        m_myWindowTitleBarView = makeArea(m_titleBar, TitleStripColor);
        m_myWindowTitleBarView->setBottomBorder(true);
        m_myWindowTitleBarView->setBorderWidth(2);
        m_myWindowTitleBarView->setBorderColor(EdgeColor);
    }
    if (!m_myWindowTitleTF) {
        m_myWindowTitleTF = new QLabel(m_myWindowTitleBarView);
        m_myWindowTitleTF->setAlignment(Qt::AlignCenter);
        m_myWindowTitleTF->setFont(systemFont(16));
        m_myWindowTitleTF->setAutoFillBackground(true);
        QPalette colors = m_myWindowTitleTF->palette();
        colors.setColor(QPalette::Window, TitleTextBackground);
        colors.setColor(QPalette::WindowText, TitleTextColor);
        m_myWindowTitleTF->setPalette(colors);
    }
    // In the customized build the strip has no user-centre or feedback button; setUserCenter and
    // layoutTitleStrip then skip them.
    if (!m_customInfo.isQSCustomizedVersion()) {
        if (!m_userCenterBtn) {
            m_userCenterBtn = new QVButton(m_myWindowTitleBarView);
            m_userCenterBtn->setBackgroundColor(TitleTextBackground);
            m_userCenterBtn->setTextColorDefault(TitleTextColor);
            connect(m_userCenterBtn, &QVButton::clicked, this, &QVMainWindowController::insideLoginClick);
        }
        if (!m_feedBackBtn) {
            m_feedBackBtn = new QVButton(m_myWindowTitleBarView);
            m_feedBackBtn->setText(QStringLiteral("反馈"));
            m_feedBackBtn->setFont(systemFont(13));
            m_feedBackBtn->setBackgroundColor(TitleTextBackground);
            m_feedBackBtn->setTextColorDefault(TitleTextColor);
            connect(m_feedBackBtn, &QVButton::clicked, this, &QVMainWindowController::fanKuiClick);
        }
    }
    layoutTitleStrip();
}

// The strip leaves the first 65 points to the window buttons and follows the title bar's
// width; the title stays near the middle, the two buttons at the right edge.
void QVMainWindowController::layoutTitleStrip()
{
    if (!m_myWindowTitleBarView)
        return;
    const double height = m_titleBar->height();
    FrameConversion::place(m_myWindowTitleBarView,
                           QRectF(WindowButtonsWidth, 0, m_titleBar->width() - WindowButtonsWidth, height));
    const double w = m_myWindowTitleBarView->width();
    const double h = m_myWindowTitleBarView->height();
    if (m_myWindowTitleTF)
        FrameConversion::place(m_myWindowTitleTF, QRectF((w - 100) / 2 - 30, (h - 25) / 2 - 2, 100, 25));
    if (m_userCenterBtn)
        FrameConversion::place(m_userCenterBtn, QRectF(w - 38, (h - 30) / 2, 30, 30));
    if (m_feedBackBtn)
        FrameConversion::place(m_feedBackBtn, QRectF(w - 82, (h - 30) / 2, 33, 30));
}

bool QVMainWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // Resizes of the title bar keep the strip's layout in step with its width.
    if (watched == m_titleBar && event->type() == QEvent::Resize) {
        layoutTitleStrip();
    } else if (watched == window() && event->type() == QEvent::Close && m_closeButtonReplaced && !m_closing) {
        // Every close request but the controller's own is the close button's. The sequence
        // runs once this request is refused: it may close the window at once.
        event->ignore();
        const QPointer<QVMainWindowController> self(this);
        MainQueue::post([self] {
            if (self)
                self->windowCloseBtnClicked();
        });
        return true;
    } else if (watched == window() && event->type() == QEvent::KeyPress) {
        // Keys reach the window only when no view of it took them.
        keyDown(static_cast<QKeyEvent*>(event));
        return true;
    } else if (watched == window() && event->type() == QEvent::MouseButtonPress) {
        mouseDown();
    }
    return QVCustomWindowController::eventFilter(watched, event);
}

void QVMainWindowController::initObjects()
{
    // -1 means no page to go back to; backToLastPage then goes to the self-stock page.
    m_lastPage = -1;
}

void QVMainWindowController::initViewController()
{
    // The navigation bar comes first: controllerIdOf asks it which page buttons the build shows.
    if (!m_navigationBarVC) {
        m_navigationBarVC = new NavigationBarViewController(&m_customInfo, this);
        embed(m_navigationBarVC->view(), m_navigationBar);
        for (QVButton* button : m_navigationBarVC->navigationBarItems())
            connect(button, &QVButton::clicked, this, [this, button] { navigationBarItemSelected(button); });
    }
    NotificationCenter* center = &m_center;
    // Makes a page only when its field is still null, passing this controller, the centre and any
    // extra arguments, and gives it its controller id.
    const auto page = [this, center]<typename T, typename... More>(T*& field, Page index, More... more) {
        if (field)
            return;
        field = new T(this, center, more...);
        field->setupControllerID(controllerIdOf(index));
    };
    page(m_ziXuanGuViewController, ZiXuanGu, m_with.marketParts);
    page(m_geGuViewController, GeGu);
    page(m_huShenViewController, HuShen,
         HuShenViewController::Services{m_with.marketParts, &m_customInfo, &m_endpoints, &m_urls});
    page(m_xuanGuViewController, XuanGu);
    if (!m_jiaoYiViewController) {
        // The trade page has no controller id; its calendar of new shares asks the window's services.
        m_jiaoYiViewController = new JiaoYiViewController(
            this, center, &m_bridge,
            {.calendar = {.customInfo = &m_customInfo, .login = &m_login, .endpoints = &m_endpoints, .http = &m_http}});
        // This controller becomes the bridge's delegate, which receives the trade login and trade
        // exit callbacks.
        m_bridge.setDelegate(this);
    }
    page(m_ziXunViewController, ZiXun);
    page(m_quanZiViewController, QuanZi);
    page(m_yingYongViewController, YingYong);
    if (!m_topLevelTabbarController) {
        m_topLevelTabbarController = new QVTabbarController(this, center);
        m_topLevelTabbarController->setView(m_contentView);
        // The list order must equal the Page values: showPage selects a page by its value and
        // makeWebPage replaces the entry at that value.
        m_topLevelTabbarController->setViewControllers(
            {m_ziXuanGuViewController, m_geGuViewController, m_huShenViewController, m_jiaoYiViewController,
             m_xuanGuViewController, m_ziXunViewController, m_quanZiViewController, m_yingYongViewController});
    }
}

// The web pages come from the web module when they first show, so that the engine loads only
// then; without the module their empty place stays.
void QVMainWindowController::makeWebPage(Page page)
{
    static const QHash<int, WebModule::Page> kinds{{XuanGu, WebModule::Page::StockPicking},
                                                    {ZiXun, WebModule::Page::News},
                                                    {QuanZi, WebModule::Page::Community},
                                                    {YingYong, WebModule::Page::Apps}};
    const auto kind = kinds.constFind(page);
    // Runs at most once per page, and only for the four web pages; every other page returns here.
    if (kind == kinds.cend() || m_madeWebPages.contains(page))
        return;
    WebModule* web = WebModule::shared();
    if (!web)
        return;
    QVBaseViewController*& field = page == XuanGu ? m_xuanGuViewController
                                   : page == ZiXun ? m_ziXunViewController
                                   : page == QuanZi ? m_quanZiViewController
                                                    : m_yingYongViewController;
    QVBaseViewController* made =
        web->createPage(*kind, {&m_center, &m_endpoints, &m_urls, m_with.appCenter}, this);
    // The web page takes over the placeholder's controller id and its slot in the tab bar.
    made->setupControllerID(field->controllerID());
    QList<ViewController*> pages = m_topLevelTabbarController->viewControllers();
    pages[page] = made;
    m_topLevelTabbarController->setViewControllers(pages);
    // The placeholder is deleted later rather than at once, since it may still be in use in the
    // event being handled; the field is a reference to the member, so the member now holds the web
    // page.
    field->deleteLater();
    field = made;
    m_madeWebPages.insert(page);
}

// A page whose button the build does not show gets id 0.
qint64 QVMainWindowController::controllerIdOf(Page page) const
{
    // Needs m_navigationBarVC, so it must run after the navigation bar is made.
    return m_navigationBarVC->buttonWithTag(page) ? page : 0;
}

void QVMainWindowController::showDefaultTabbarItem()
{
    // A user with any self stock starts on the self-stock page, everyone else on the quotation
    // page.
    if (!m_selfStocks.getSelfStockWithMarket().isEmpty())
        showPage(ZiXuanGu, m_navigationBarVC->SelfStockBtn());
    else
        showPage(HuShen, m_navigationBarVC->QuotaBtn());
}

void QVMainWindowController::showPage(Page page, QVButton* button)
{
    // The web page is made before selection, so the tab bar shows it rather than its placeholder.
    makeWebPage(page);
    m_topLevelTabbarController->setSelectedIndex(quint64(page));
    setSelectedNavigationItem(button);
}

void QVMainWindowController::setBottomView()
{
    m_stateBar->setTopBorder(true);
    m_stateBar->setBorderWidth(2);
    m_stateBar->setBorderColor(EdgeColor);
    // The two status bar controllers are made once; their state is reset and their index data
    // requested on every call.
    if (!m_indexStateVC) {
        m_indexStateVC = new StateBarLeftViewController(
            {m_with.dataService, m_with.pool, m_with.login, m_with.timers, &m_center}, this);
        embed(m_indexStateVC->view(), m_stateBarLeftView);
        // The three index buttons in the status bar's left half open their indexes in this
        // controller.
        connect(m_indexStateVC->shangZhengOverBtn(), &QVButton::clicked, this,
                &QVMainWindowController::shangZhengOverBtnClicked);
        connect(m_indexStateVC->shenZhengOverBtn(), &QVButton::clicked, this,
                &QVMainWindowController::shenZhengOverBtnClicked);
        connect(m_indexStateVC->chuangYeBanOverBtn(), &QVButton::clicked, this,
                &QVMainWindowController::chuangYeBanOverBtnClicked);
    }
    if (!m_connectStateVC) {
        m_connectStateVC = new StateBarRightViewController({m_with.login, m_with.timers, &m_center}, this);
        embed(m_connectStateVC->view(), m_stateBarRightView);
        connect(m_connectStateVC->searchBtn(), &QVButton::clicked, this,
                &QVMainWindowController::showKeyBoardSpriritWindow);
    }
    m_connectStateVC->initState();
    m_indexStateVC->requestForIndexState();
}

void QVMainWindowController::navigationBarItemSelected(QVButton* button)
{
    const int tag = m_navigationBarVC->tagOf(button);
    // Trade is checked before the range test: it never goes through showPage here.
    if (tag == JiaoYi) {
        // The trade page shows when the bridge calls back.
        m_bridge.onClickTrade();
        return;
    }
    // Tags outside the page range are ignored.
    if (tag < 0 || tag >= PageCount)
        return;
    showPage(Page(tag), button);
    // The stock page also gets its list request, built by postInfoForThumbnailTable.
    if (tag == GeGu)
        postInfoForThumbnailTable();
}

void QVMainWindowController::setSelectedNavigationItem(QVButton* button)
{
    QWidget* connectState = m_connectStateVC ? m_connectStateVC->view() : nullptr;
    if (connectState)
        connectState->setHidden(button && button == m_navigationBarVC->TradeBtn());
    resetWindowTitle(button);
    m_navigationBarVC->resetSelectedItem(button);
    // Must run after the new page is selected, since changeLastPage reads the tab bar's last
    // index.
    changeLastPage();
}

void QVMainWindowController::resetWindowTitle(QVButton* button)
{
    m_myWindowTitleTF->setText(pageTitle(m_navigationBarVC->tagOf(button)));
}

void QVMainWindowController::changeLastPage()
{
    // A page reached by going back clears the history, so the next back goes to the self-stock
    // page.
    if (m_duringESCing) {
        m_duringESCing = false;
        m_lastPage = -1;
        return;
    }
    m_lastPage = m_topLevelTabbarController->lastIndex();
}

void QVMainWindowController::backToLastPage()
{
    m_duringESCing = true;
    // Both the self-stock page (0) and no history (-1) go to the self-stock page.
    if (m_lastPage < 1) {
        jumpToZiXuanGu();
        return;
    }
    for (QVButton* button : m_navigationBarVC->navigationBarItems()) {
        if (m_navigationBarVC->tagOf(button) != m_lastPage)
            continue;
        // The trade button goes through navigationBarItemSelected, so the bridge decides whether
        // the trade page shows.
        if (button == m_navigationBarVC->TradeBtn())
            navigationBarItemSelected(button);
        else
            showPage(Page(m_lastPage), button);
        return;
    }
}

void QVMainWindowController::jumpToZiXuanGu()
{
    showPage(ZiXuanGu, m_navigationBarVC->SelfStockBtn());
    // The self-stock page's inner tab bar returns to its first tab and its self-stock item.
    m_ziXuanGuViewController->ziXuanTabbarController()->setSelectedIndex(0);
    m_ziXuanGuViewController->setSelectedItem(m_ziXuanGuViewController->ziXuanStock());
}

void QVMainWindowController::postInfoForThumbnailTable()
{
    const bool hasSelfStocks = !m_selfStocks.getSelfStockWithMarket().isEmpty();
    // The notification goes out first, then the list request the stock page's table is to load.
    m_center.post(QString(AppNotification::JumpToGeGuController));
    ListContext context;
    // Which list is asked for depends only on whether the user has any self stock.
    if (hasSelfStocks) {
        context.requestType = ListContext::CodeList;
        context.tableId = 11;
    } else {
        // The A-share list by change %, falling.
        context.requestType = ListContext::BlockList;
        context.tableId = 321;
        context.blockId = 14;
        context.sortId = 199112;
    }
    m_center.post(QString(AppNotification::DeliverQuotationTableDataNotification), context.dictionary());
}

void QVMainWindowController::loginSuccessCallback()
{
    const QPointer<QVMainWindowController> self(this);
    // Posted to the main queue; the QPointer skips the call once this controller is gone, and a
    // missing tab bar means the pages were never made.
    MainQueue::post([self] {
        if (!self || !self->m_topLevelTabbarController)
            return;
        self->showPage(JiaoYi, self->m_navigationBarVC->TradeBtn());
        self->window()->raise();
        self->window()->activateWindow();
    });
}

void QVMainWindowController::jiaoyiExitCallback()
{
    const QPointer<QVMainWindowController> self(this);
    MainQueue::post([self] {
        if (!self || !self->m_topLevelTabbarController)
            return;
        self->showPage(ZiXuanGu, self->m_navigationBarVC->SelfStockBtn());
        // Unlike the login callback, a hidden window is not raised, so it is not brought back by
        // the trade exit.
        if (self->window()->isVisible()) {
            self->window()->raise();
            self->window()->activateWindow();
        }
    });
}

// The window's central area finds its window without loading one.
QWidget* QVMainWindowController::visibleMainWindow() const
{
    QWidget* shown = m_windowView ? m_windowView->window() : nullptr;
    return shown && shown->isVisible() ? shown : nullptr;
}

bool QVMainWindowController::isRegisteredUser() const
{
    const std::optional<UserEntity> user = m_users.getCurrentUserEntityWithUnachiver();
    // Only a current user whose account type is the register type counts; no current user counts
    // as a tourist.
    return user && user->accountType() == QLatin1String(UserEntity::RegisterType);
}

void QVMainWindowController::setUserCenter()
{
    // No user-centre button in the customized build, so nothing to show.
    if (!m_userCenterBtn)
        return;
    const std::optional<UserEntity> user = m_users.getCurrentUserEntityWithUnachiver();
    // Tourists see the login text and no head image.
    if (!isRegisteredUser()) {
        if (m_userHeadImageView)
            m_userHeadImageView->hide();
        m_userCenterBtn->setText(QStringLiteral("登录"));
        m_userCenterBtn->setAllBorder(false);
        m_userCenterBtn->setTextColorDefault(TouristTextColor);
        m_userCenterBtn->setFont(systemFont(14));
        return;
    }
    // The head image is made once, HeadSize square, centred on the button, and lets clicks through
    // to the button.
    if (!m_userHeadImageView) {
        m_userHeadImageView = new QVRoundImageView(m_userCenterBtn);
        m_userHeadImageView->setGeometry((m_userCenterBtn->width() - HeadSize) / 2,
                                         (m_userCenterBtn->height() - HeadSize) / 2, HeadSize, HeadSize);
        m_userHeadImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_userHeadImageView->show();
    // The bundled avatar shows until loadAvatar replaces it.
    m_userHeadImageView->setImage(BundleImage::named(QStringLiteral("avatar")));
    m_userHeadImageView->setToolTip(user->userInfoDict().value(QStringLiteral("account")));
    m_userCenterBtn->setText(QString());
    loadAvatar(user->userInfoDict().value(QStringLiteral("userid")));
}

QString QVMainWindowController::avatarAddress(const QString& userId) const
{
    if (userId.isEmpty())
        return QString();
    // The id comes from the passport reply: it stays one path segment whatever it holds.
    const QString whole = QString::fromLatin1(QUrl::toPercentEncoding(userId));
    const QString lastFour = QString::fromLatin1(QUrl::toPercentEncoding(userId.right(4)));
    return m_endpoints.avatarHost() + QStringLiteral("/avatar/%1/%2.gif").arg(lastFour, whole);
}

// In the background: the placeholder stays until the image has come, and for good when it
// cannot be had.
void QVMainWindowController::loadAvatar(const QString& userId)
{
    // The counter advances even when no request is made, so the reply of any older request is
    // dropped.
    const quint64 request = ++m_avatarRequest;
    const QString address = avatarAddress(userId);
    if (address.isEmpty())
        return;
    m_http.get(
        QUrl(address), this,
        [this, request](const QByteArray& body) {
            QPixmap image;
            // Only the reply to the newest request is used, and only when its body decodes as an
            // image.
            if (request == m_avatarRequest && m_userHeadImageView && image.loadFromData(body))
                m_userHeadImageView->setImage(image);
        },
        [](const HttpFailure&) {});
}

void QVMainWindowController::insideLoginClick()
{
    if (!isRegisteredUser()) {
        // A tourist gets the program started again so that it can log in as a registered user.
        ApplicationRelaunch::relaunch(RelaunchDelay, m_with.starter, QString(), m_with.exit);
        return;
    }
    // A new user centre is made on every click; the old one goes first.
    m_userCenterVC.reset();
    m_userCenterVC = std::make_unique<UserCenterViewController>(
        UserCenterViewController::Collaborators{&m_users, m_with.starter, m_with.exit});
    if (!m_userCenterPanelPopover)
        m_userCenterPanelPopover = new Popover(this);
    m_userCenterPanelPopover->setContentViewController(m_userCenterVC.get());
    m_userCenterPanelPopover->showRelativeTo(m_userCenterBtn);
    if (m_userHeadImageView)
        m_userCenterVC->userHeadImageView()->setImage(m_userHeadImageView->image());
}

void QVMainWindowController::fanKuiClick()
{
    m_urls.open(m_endpoints.feedbackHost() + QStringLiteral("/liuyan/new/wen"));
}

void QVMainWindowController::showAlertWithMessage()
{
    // No alert while the account is being changed, while this window's own sheet is up, or while
    // the trade page is selected.
    if (m_login.isChangingAccount() || m_shouldShowAlert)
        return;
    if (m_topLevelTabbarController->selectedIndex() == JiaoYi)
        return;
    beginAlert(AlertRequest{LostConnectionMessage, QString(), {QStringLiteral("确认"), QStringLiteral("取消")},
                            AlertRequest::Style::Warning});
}

void QVMainWindowController::showAlertWhenSelfStockBeyond600()
{
    if (m_shouldShowAlert)
        return;
    beginAlert(AlertRequest{SelfStockFullMessage, QString(), {QStringLiteral("知道了")}, AlertRequest::Style::Warning});
}

// The buttons only end the sheet. Another part's alert being up shows nothing, and leaves the
// window free to show its next one.
void QVMainWindowController::beginAlert(const AlertRequest& request)
{
    m_alert = request;
    const QPointer<QVMainWindowController> self(this);
    // m_shouldShowAlert is true only while this window's sheet is up; any button ending it clears
    // the flag, and the QPointer drops that callback once this controller is gone.
    m_shouldShowAlert = m_alerts.beginSheet(window(), request, [self](int) {
        if (self)
            self->m_shouldShowAlert = false;
    });
}

// Only this window's sheet is answered: once it ended the presenter may show another part's.
void QVMainWindowController::reDidConnectedToServerMain()
{
    if (!m_alert || m_alert->buttons.isEmpty())
        return;
    // The flag is cleared before the click, so a later lost connection can show a new sheet.
    const bool up = m_shouldShowAlert;
    m_shouldShowAlert = false;
    if (up)
        m_alerts.clickButton(0);
}

void QVMainWindowController::initAllModulesWhenMarketOpen(const QVariant& object)
{
    // The data pool is emptied and the index data asked for again before the pages refresh.
    m_pool.clearDataPool();
    if (m_indexStateVC) {
        m_indexStateVC->deleteOrder();
        m_indexStateVC->requestForIndexState();
    }
    // Only an account change brings a new user, so only then is the user centre rebuilt.
    if (object.typeId() == QMetaType::QString && object.toString() == AppNotification::isChangeAccount)
        setUserCenter();
    m_topLevelTabbarController->refreshViewControllers();
    // The stock page's table is refreshed too when that page is selected.
    if (m_topLevelTabbarController->selectedIndex() == GeGu)
        m_geGuViewController->thumbnailTableViewController()->refreshAllModules();
}

SelfStock& QVMainWindowController::lastPushStore() const
{
    // The injected self-stock store, or the shared one when none was given.
    return injectedOrShared(m_with.selfStock, &SelfStock::sharedInstance);
}

void QVMainWindowController::windowCloseBtnClicked()
{
    SelfStock& store = lastPushStore();
    const QPointer<QVMainWindowController> self(this);
    // The window closes when the last push of self stocks completes, or after CloseFallback,
    // whichever comes first; closeIfVisible makes the second of the two do nothing.
    store.setLastPushCallBackBlock([self] {
        if (self)
            self->closeIfVisible();
    });
    store.pushSelfStockToServerBeforeApplicationDied();
    m_timers.singleShot(CloseFallback, this, [this] { closeIfVisible(); });
}

void QVMainWindowController::closeIfVisible()
{
    if (window() && window()->isVisible())
        close();
}

void QVMainWindowController::windowWillClose(const Notification& notification)
{
    // The centre posts closes of every watched window; only this one's ends the application.
    if (!window() || WindowCloseNotifier::window(notification) != window())
        return;
    // The ESC notification is posted before the notice windows close and the bridge is told the
    // application will exit.
    m_center.post(QString(AppNotification::ShouldCloseWindowWhenESCKeyDownNotification));
    for (UserNotificationWindowController* notice : m_userNotifyWCs) {
        if (notice)
            notice->close();
    }
    m_bridge.onAppWillExit();
    endApplication();
}

// The program's own notice windows stand in for the desktop's notifications: they must not hold
// the application open.
void QVMainWindowController::endApplication()
{
    if (m_with.exit)
        m_with.exit(0);
    else
        QCoreApplication::exit(0);
}

void QVMainWindowController::close()
{
    // The flag lets this close through eventFilter instead of starting the close sequence again.
    m_closing = true;
    QVCustomWindowController::close();
    m_closing = false;
    // The status bar's index order is deleted after the window has closed.
    if (m_indexStateVC)
        m_indexStateVC->deleteOrder();
}
