#pragma once

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVCustomWindowController.h"
#include "GUI_Layer/AppKit/QVRoundImageView.h"
#include "Platform/AlertRequest.h"
#include "Trade/TradeAndQuotaMutualDelegate.h"

#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QString>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AlertPresenter;
class ApplicationStateSource;
class ContainerPartsFactory;
class CustomInfo;
struct Notification;
class Endpoints;
class GeGuViewController;
class HistoryFenshiWindowController;
class HttpClient;
class HuShenViewController;
class JiaoYiViewController;
class MacDataService;
class NavigationBarViewController;
class NotificationCenter;
class Popover;
class ProcessStarter;
class QKeyEvent;
class QMenuBar;
class QuoteLoginService;
class QVBaseViewController;
class QVKeyboardSpiritWindowController;
class QVTabbarController;
class SelfStock;
class SelfStockStore;
class StateBarLeftViewController;
class StateBarRightViewController;
class SubscribeDataPool;
class TimerFactory;
class TradeAndQuotaMutual;
class UrlOpener;
class UserCenterViewController;
class UserInfoManager;
class UserNotificationWindowController;
class UserNotificationsManager;
class UserNotifyEntity;
class ZiXuanGuViewController;

// The application's one main window: a native-framed QMainWindow with a 32-px title strip
// (page title; user-centre and feedback buttons outside broker builds), the navigation bar on
// the left, the page container with the eight top-level pages, and the status bar's two
// halves. It switches pages from the navigation bar and remembers the page shown before for
// "back"; the trade page is shown only through the trade bridge's callback. The avatar loads
// in the background and never holds the window up. GUI thread only; the bridge's callbacks
// hop to the GUI thread.
//
// Around the pages it answers the application's notifications: a lost quote connection or a
// full self-stock list shows a sheet (one at a time; the connection coming back answers the
// lost-connection sheet), a reload empties the push pool and refreshes the page shown, and the
// theme names recolour the frame. The close button first pushes the self-stock list, closing
// once the push is done or after CloseFallback at the latest; the window's closing tells the
// other windows, the notice windows and the trade side, then ends the application, whatever
// windows are still open. The notices are fetched with the window and offered once,
// NoticeCheckDelay later, each in its own window centred on this one.
class QVMainWindowController : public QVCustomWindowController, public TradeAndQuotaMutualDelegate
{
    Q_OBJECT

public:
    // Page indices of the page container; each equals its navigation button's tag.
    enum Page { ZiXuanGu = 0, GeGu = 1, HuShen = 2, JiaoYi = 3, XuanGu = 4, ZiXun = 5, QuanZi = 6, YingYong = 7 };
    static constexpr int PageCount = 8;
    static constexpr int TitleBarHeight = 32;
    static constexpr double RelaunchDelay = 0.5;
    static constexpr std::chrono::seconds CloseFallback{1};
    static constexpr std::chrono::seconds NoticeCheckDelay{300};
    static constexpr unsigned NoticeKinds = 3;
    static const QString LostConnectionMessage;
    static const QString SelfStockFullMessage;

    // Null members take the shared ones; an empty exit ends through QCoreApplication::exit.
    struct Collaborators
    {
        NotificationCenter* center = nullptr;
        QuoteLoginService* login = nullptr;
        MacDataService* dataService = nullptr;
        SubscribeDataPool* pool = nullptr;
        SelfStockStore* selfStocks = nullptr;
        UserInfoManager* users = nullptr;
        const CustomInfo* customInfo = nullptr;
        const Endpoints* endpoints = nullptr;
        HttpClient* http = nullptr;
        UrlOpener* urls = nullptr;
        TimerFactory* timers = nullptr;
        TradeAndQuotaMutual* bridge = nullptr;
        ProcessStarter* starter = nullptr;
        AlertPresenter* alerts = nullptr;
        // The store whose last push the close button waits for.
        SelfStock* selfStock = nullptr;
        UserNotificationsManager* notices = nullptr;
        std::function<void(int)> exit;
        // Whose leaving the active state closes the history intraday window.
        ApplicationStateSource* applicationState = nullptr;
        // The app centre's list of applications; empty: the bundled one.
        QString appCenter;
        // The lists and charts of the market and self-stock pages' containers; null: the real ones.
        ContainerPartsFactory* marketParts = nullptr;
    };

    // The window title of a page (empty for the community page and any other index).
    static QString pageTitle(qint64 page);

    QVMainWindowController();
    explicit QVMainWindowController(const Collaborators& collaborators, QObject* parent = nullptr);
    ~QVMainWindowController() override;

    void windowDidLoad() override;

    // Construction steps, in the order windowDidLoad runs them.
    void replaceSystemCloseBtnAction();
    void setWindowState();
    void registUserNotifications();
    void initObjects();
    void initViewController();
    void showDefaultTabbarItem();
    void setBottomView();
    void setUserCenter();
    void addNSNotification();
    void setMainWindowThemeToWhite();
    void setMainWindowThemeToBlack();
    void setViewsThemeToWhite();
    void setViewsThemeToBlack();

    // Connection events and reload.
    void showAlertWithMessage();
    void reDidConnectedToServerMain();
    void showAlertWhenSelfStockBeyond600();
    // The object "isChangeAccount" (a change of quote account) also shows the new user.
    void initAllModulesWhenMarketOpen(const QVariant& object);
    // True while one of this window's sheets is up.
    bool shouldShowAlert() const { return m_shouldShowAlert; }
    // The last alert shown, kept after its sheet ended.
    const std::optional<AlertRequest>& alert() const { return m_alert; }

    // Notices: identifiers 0 (new version), 1 (survey) and 2 (new features); any other one
    // does nothing. Each kind's window is made on first use and kept.
    void userNotifyPop(const UserNotifyEntity& entity, unsigned identifier);
    UserNotificationWindowController* userNotifyWC(unsigned identifier) const;

    // Closing. Any request to close the window but close() (the window system's close
    // button among them) runs windowCloseBtnClicked instead, from the main queue.
    void windowCloseBtnClicked();
    // Acts only when the closing window is this controller's.
    void windowWillClose(const Notification& notification);
    // Closes the window, then the index tickers cancel their pushes.
    void close() override;

    // Pages.
    void navigationBarItemSelected(QVButton* button);
    void setSelectedNavigationItem(QVButton* button);
    void resetWindowTitle(QVButton* button);
    void changeLastPage();
    void backToLastPage();
    void jumpToZiXuanGu();
    void postInfoForThumbnailTable();

    // Trade bridge.
    void loginSuccessCallback() override;
    void jiaoyiExitCallback() override;
    QWidget* visibleMainWindow() const override;

    // User centre and feedback.
    void insideLoginClick();
    void fanKuiClick();
    // The avatar address of a user id; empty for an empty id.
    QString avatarAddress(const QString& userId) const;

    // Status bar.
    void showKeyBoardSpriritWindow();
    void shangZhengOverBtnClicked();
    void shenZhengOverBtnClicked();
    void chuangYeBanOverBtnClicked();

    // Keys that no view took, and clicks on the window itself.
    void keyDown(QKeyEvent* event);
    void mouseDown();
    void ESCKeyDown();
    void showViewForF3();
    void showViewForF4();
    void showViewForF5();
    void showViewForF6();
    void showViewForF8();
    void showViewForF10();
    void actionForUpArrowKeyDown();
    void actionForDownArrowKeyDown();
    void actionForLeftArrowKeyDown();
    void actionForRightArrowKeyDown();

    // The application menu and its actions.
    void setMainMenu();
    QMenuBar* mainMenu();
    void fanhuiEntrance();
    void shangHaiAGuEntrance();
    void shenZhenAGuEntrance();
    void shangZhengZhiShuEntrance();
    void shenZhengChengZhiEntrance();
    void fenShiKLineSwitch();
    void ziXuanGuEntrance();
    void geGuZiLiaoEntrance();
    void KLineCycleSwitch();
    void qianFuQuanEntrance();
    void houFuQuanEntrance();

    // Keyboard spirit: made on first use, kept for the window's lifetime.
    void showKeyBoardSpiritWindow(QKeyEvent* event);
    QVKeyboardSpiritWindowController* qvKBSpriritWC() const { return m_qvKBSpriritWC; }
    // Where the spirit's window goes, in Qt screen coordinates.
    QPoint keyboardSpiritOrigin(const QSize& spiritSize) const;

    // Lists by quotation-table id; ids outside the table do nothing.
    void quotationTableEntrance(qint32 tableId);
    // The object of "jumpToQuotationTableNotification": none, or one no integer can be read
    // from, opens the recently-viewed list.
    void jumpToQuotationTable(const QVariant& object);
    void jumpToZuiJinLiuLan();
    void jumpToHuShenZhiShu();
    void jumpToZhongYaoZhiShu();
    void jumpToGuZhiQiHuo();
    void jumpToHuShenAGu();
    void jumpToShangHaiAGu();
    void jumpToShenZhenAGu();
    void jumpToZhongXiaoBan();
    void jumpToChuangYeBan();
    void jumpToFengXianJingShiGu();
    void jumpToBanKuaiReDian();
    void jumpToHongKongQuotaTable();
    void jumpToMeiGuQuatoTable();
    void jumpToHuShenClosedEndFund();
    void jumpToShangHaiClosedEndFund();
    void jumpToShenZhenClosedEndFund();
    void jumpToETF();
    void jumpToLOF();
    void jumpToT0Fund();
    void jumpToStructuredFund();

    // Stocks.
    void jumpToGeGuControllerWithStockCode(const QString& code, const QString& market);
    void jumpToGeguViewController();
    void jumpWhenAQuickKeySelectedInKBSpirite(const QVariant& code);

    // History intraday window: made when there is none or it let go of its window, then
    // handed the stock and day of the request (a map with "dateStr", "market", "stockCode"
    // and "titleData"; any other object opens nothing).
    void popHistoryFenshiGraphWindow(const QVariant& object);
    HistoryFenshiWindowController* historyFenshiWC() const { return m_historyFenshiWC.get(); }
    // Where a new history window goes, in Qt screen coordinates.
    QPoint historyFenshiOrigin(const QSize& historySize) const;

    QVBaseView* navigationBar() const { return m_navigationBar; }
    QVBaseView* contentView() const { return m_contentView; }
    QVBaseView* stateBar() const { return m_stateBar; }
    QVBaseView* stateBarLeftView() const { return m_stateBarLeftView; }
    QVBaseView* stateBarRightView() const { return m_stateBarRightView; }
    QVBaseView* myWindowTitleBarView() const { return m_myWindowTitleBarView; }
    QLabel* myWindowTitleTF() const { return m_myWindowTitleTF; }
    QVButton* userCenterBtn() const { return m_userCenterBtn; }
    QVButton* feedBackBtn() const { return m_feedBackBtn; }
    QVRoundImageView* userHeadImageView() const { return m_userHeadImageView; }
    NavigationBarViewController* navigationBarVC() const { return m_navigationBarVC; }
    QVTabbarController* topLevelTabbarController() const { return m_topLevelTabbarController; }
    ZiXuanGuViewController* ziXuanGuViewController() const { return m_ziXuanGuViewController; }
    GeGuViewController* geGuViewController() const { return m_geGuViewController; }
    HuShenViewController* huShenViewController() const { return m_huShenViewController; }
    JiaoYiViewController* jiaoYiViewController() const { return m_jiaoYiViewController; }
    // The web pages; an empty page holds each one's place until it first shows.
    QVBaseViewController* xuanGuViewController() const { return m_xuanGuViewController; }
    QVBaseViewController* ziXunViewController() const { return m_ziXunViewController; }
    QVBaseViewController* quanZiViewController() const { return m_quanZiViewController; }
    QVBaseViewController* yingYongViewController() const { return m_yingYongViewController; }
    StateBarLeftViewController* indexStateVC() const { return m_indexStateVC; }
    StateBarRightViewController* connectStateVC() const { return m_connectStateVC; }
    UserCenterViewController* userCenterVC() const { return m_userCenterVC.get(); }
    Popover* userCenterPanelPopover() const { return m_userCenterPanelPopover; }
    qint64 lastPage() const { return m_lastPage; }
    void setLastPage(qint64 page) { m_lastPage = page; }
    bool duringESCing() const { return m_duringESCing; }

protected:
    QWidget* loadWindow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect noticePlace(UserNotificationWindowController& notice);
    void layoutTitleStrip();
    void showPage(Page page, QVButton* button);
    void makeWebPage(Page page);
    qint64 controllerIdOf(Page page) const;
    bool isRegisteredUser() const;
    void loadAvatar(const QString& userId);
    void returnKeyDown(QKeyEvent* event);
    bool isGeGuButtonSelected() const;
    bool isGeGuPageShown() const;
    bool isGeGuViewVisible() const;
    void renewIndexTickers();
    // The origin of a window placed inset from the main window's right edge and raised
    // above its bottom edge, in Qt screen coordinates.
    QPoint cornerOrigin(const QSize& size, qreal rightInset, qreal bottomRaise) const;
    void showHuShenSubPage(int subPage, QVButton* button);
    void jumpToHuShenAGuList(int listId);
    void beginAlert(const AlertRequest& request);
    SelfStock& lastPushStore() const;
    void closeIfVisible();
    void endApplication();
    void popDueNotices();

    Collaborators m_with;
    NotificationCenter& m_center;
    SelfStockStore& m_selfStocks;
    UserInfoManager& m_users;
    const CustomInfo& m_customInfo;
    const Endpoints& m_endpoints;
    HttpClient& m_http;
    UrlOpener& m_urls;
    TradeAndQuotaMutual& m_bridge;
    QuoteLoginService& m_login;
    SubscribeDataPool& m_pool;
    TimerFactory& m_timers;
    AlertPresenter& m_alerts;
    UserNotificationsManager& m_notices;

    QPointer<QVBaseView> m_windowView;

    QPointer<QVBaseView> m_titleBar;
    QPointer<QVBaseView> m_navigationBar;
    QPointer<QVBaseView> m_contentView;
    QPointer<QVBaseView> m_stateBar;
    QPointer<QVBaseView> m_stateBarLeftView;
    QPointer<QVBaseView> m_stateBarRightView;
    QPointer<QVBaseView> m_myWindowTitleBarView;
    QPointer<QLabel> m_myWindowTitleTF;
    QPointer<QVButton> m_userCenterBtn;
    QPointer<QVButton> m_feedBackBtn;
    QPointer<QVRoundImageView> m_userHeadImageView;

    NavigationBarViewController* m_navigationBarVC = nullptr;
    QVTabbarController* m_topLevelTabbarController = nullptr;
    ZiXuanGuViewController* m_ziXuanGuViewController = nullptr;
    GeGuViewController* m_geGuViewController = nullptr;
    HuShenViewController* m_huShenViewController = nullptr;
    JiaoYiViewController* m_jiaoYiViewController = nullptr;
    QVBaseViewController* m_xuanGuViewController = nullptr;
    QVBaseViewController* m_ziXunViewController = nullptr;
    QVBaseViewController* m_quanZiViewController = nullptr;
    QVBaseViewController* m_yingYongViewController = nullptr;
    // Web pages already made by the web module, by page index.
    QSet<int> m_madeWebPages;
    StateBarLeftViewController* m_indexStateVC = nullptr;
    StateBarRightViewController* m_connectStateVC = nullptr;
    std::unique_ptr<UserCenterViewController> m_userCenterVC;
    Popover* m_userCenterPanelPopover = nullptr;
    QVKeyboardSpiritWindowController* m_qvKBSpriritWC = nullptr;
    std::unique_ptr<HistoryFenshiWindowController> m_historyFenshiWC;
    std::array<UserNotificationWindowController*, NoticeKinds> m_userNotifyWCs{};

    qint64 m_lastPage = -1;
    bool m_duringESCing = false;
    bool m_closeButtonReplaced = false;
    bool m_closing = false;
    std::optional<AlertRequest> m_alert;
    bool m_shouldShowAlert = false;
    // Only the latest avatar request may set the image.
    quint64 m_avatarRequest = 0;
};
