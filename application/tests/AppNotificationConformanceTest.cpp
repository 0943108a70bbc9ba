// One table over the application's named notifications: each one whose poster and
// observer both live in the application, posted with the object its posters give it,
// reaches the observer's handler; observers that act only for their own object ignore
// others. Observers outside the application shell (pages, charts and trade windows
// still to come) are covered by the spies of their posters' tests.
#include "MainWindowFixture.h"
#include "QVLoginManagerFixture.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/AppKit/QVCustomTextField.h"
#include "GUI_Layer/Drawing/KLinePlotItem.h"
#include "GUI_Layer/ViewController/个股控制器/个股/GeGuViewController.h"
#include "GUI_Layer/ViewController/StateBarRightViewController.h"
#include "GUI_Layer/WindowController/HistoryFenshiWindowController.h"
#include "GUI_Layer/WindowController/QVCustomTextFieldForKBSpirit.h"
#include "GUI_Layer/WindowController/QVKeyboardSpiritWindowController.h"
#include "Platform/ApplicationStateSource.h"
#include "Platform/ControlTextNotifier.h"
#include "Platform/Gb18030Codec.h"
#include "Platform/WindowCloseNotifier.h"

#include "FakeApplicationStateSource.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

namespace N = AppNotification;

// The observers of one row, each built on demand over fakes, all on one centre.
struct World
{
    // Used only while neither a main window nor a login fixture exists, since each of those brings
    // its own centre.
    NotificationCenter ownCenter;
    FakeDataService service;
    RecordingSelfStock selfStocks;
    FakeQuoteLoginService quoteLogin;
    // Fake timers for the status bar; the login and main-window fixtures use their own.
    FakeTimerFactory timers;
    // Before the main window, which keeps it to its end.
    std::unique_ptr<FakeApplicationStateSource> applicationState;
    std::unique_ptr<LoginFixture> login;
    std::unique_ptr<MainWindowFixture> main;
    // Separate from applicationState because the history window is built on whatever centre is
    // current when historyWindow runs.
    std::unique_ptr<FakeApplicationStateSource> historyState;
    std::unique_ptr<StateBarRightViewController> bar;
    std::unique_ptr<QVKeyboardSpiritWindowController> spirit;
    std::unique_ptr<HistoryFenshiWindowController> history;
    std::unique_ptr<QVCustomTextField> box;
    std::unique_ptr<QWidget> otherWindow;
    std::unique_ptr<QLineEdit> otherField;
    std::unique_ptr<KLinePlotItem> kline;
    // Each watch replaces it, so only the names of the latest watch are recorded.
    std::unique_ptr<NotificationSpy> spy;

    // Observers take the centre that is current when they are built. A main window or login
    // fixture must therefore be made before anything meant to share its centre. Example:
    // mainWindow then keyboardSpirit puts both on the main window's centre.
    NotificationCenter& center()
    {
        if (main)
            return main->center;
        return login ? login->center : ownCenter;
    }
    void watch(const QStringList& names) { spy = std::make_unique<NotificationSpy>(center(), names); }

    // Loads the view and sets the initial state, so the bar's connection observers are in place
    // before a row posts.
    void statusBar()
    {
        bar = std::make_unique<StateBarRightViewController>(
            StateBarRightViewController::Collaborators{&quoteLogin, &timers, &center()});
        bar->view();
        bar->initState();
    }
    void keyboardSpirit()
    {
        spirit = std::make_unique<QVKeyboardSpiritWindowController>(
            QVKeyboardSpiritWindowController::Collaborators{&service, &selfStocks, &center()});
        // Shown so its window-visibility check in the ESC row starts from true.
        spirit->showWindow();
    }
    void historyWindow()
    {
        historyState = std::make_unique<FakeApplicationStateSource>(center());
        history = std::make_unique<HistoryFenshiWindowController>(
            HistoryFenshiWindowController::Collaborators{&center(), &service, &selfStocks, historyState.get()});
        // Loads the window, then watches the close notification it posts, so historyClosed can
        // count it.
        history->window();
        watch({N::closeHistoryFSNotificationAndChangeFlag});
    }
    bool historyClosed() const
    {
        // Closed requires both an unloaded window and exactly one close notification, so a handler
        // that posts twice or leaves the window loaded fails.
        return !history->isWindowLoaded() && spy->count(N::closeHistoryFSNotificationAndChangeFlag) == 1;
    }
    // A candlestick item of two day bars whose keyboard crosshair stands on the second.
    void candlestickItem()
    {
        // No parent item, posting on the current centre.
        kline = std::make_unique<KLinePlotItem>(nullptr, &center());
        CurveObject candles;
        candles.setCurveIdentifier(u"ohlc_data_plot"_s);
        candles.setCurveType(CurveObject::CurveType::TradingRange);
        // Two bars dated 20160317 and 20160318. Focus index 1 selects the second, whose date the
        // poster row expects back as dateStr.
        candles.setCurveData(std::vector<CurveBar>{{20160317, 10, 11, 9, 10}, {20160318, 10, 11, 9, 10.5}});
        kline->setCurvesMArray({candles});
        kline->setProperties();
        kline->setMarket(u"USHA"_s);
        kline->setStockCode(u"600000"_s);
        // One title entry, which the poster row expects back unchanged as titleData.
        kline->setTitleDataArray({u"浦发银行"_s});
        kline->setIsFocusOnKLine(true);
        kline->setFocusPointXIndex(1);
    }
    void inputBox()
    {
        box = std::make_unique<QVCustomTextField>(nullptr, &center());
        // The box takes ownership of a new line edit. addNotifications then registers its editing
        // observers, which the rows target with that line edit as the object.
        box->setTextField(new QLineEdit);
        box->addNotifications();
    }
    // The hook runs on the fresh fixture before the controller exists, so a row can log in first.
    // The state source is built on the fixture's centre and handed in through the collaborators.
    void mainWindow(const std::function<void(MainWindowFixture&)>& beforeOpen = {})
    {
        main = std::make_unique<MainWindowFixture>();
        if (beforeOpen)
            beforeOpen(*main);
        applicationState = std::make_unique<FakeApplicationStateSource>(main->center);
        QVMainWindowController::Collaborators with = main->collaborators();
        with.applicationState = applicationState.get();
        main->controller = std::make_unique<QVMainWindowController>(with);
        main->controller->window();
        // Watches what the main window's handlers post, replacing any earlier spy.
        watch({N::SwitchHuSheAGuSubTableNotification, N::DeliverQuotationTableDataNotification});
    }
    QVMainWindowController& mainController() const { return *main->controller; }
    void loginManager()
    {
        login = std::make_unique<LoginFixture>(LoginFixture::Link::FakeService);
        login->login(QuoteLoginService::AccountLogin, LoginFixture::user(u"alice"_s, u"a-pw"_s));
        // An ASSERT here only returns from this helper. The table test checks HasFatalFailure
        // after arrange to stop there.
        ASSERT_TRUE(login->waitForConnects(1));
        // The fake service then reports the connection as made, the step before a verify reply is
        // posted.
        login->fake().simulateConnected();
    }
    QObject* another()
    {
        // A fresh line edit no observer is tied to; a second call deletes the previous one.
        otherField = std::make_unique<QLineEdit>();
        return otherField.get();
    }
    QObject* anotherWindow()
    {
        otherWindow = std::make_unique<QWidget>();
        return otherWindow.get();
    }
};

// Objects go through the centre as QObject* variants, so an observer can compare them with its own
// control or window.
QVariant objectOf(QObject* object)
{
    return QVariant::fromValue(object);
}

// The key events the spirit's input posts are pointers to the event being handled.
QKeyEvent* returnKey()
{
    // Static so the pointer stays valid after return and across rows.
    static QKeyEvent key(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    return &key;
}

// One observer case. arrange builds the observer, documented gives the object to post, other (when
// set) gives an object it must ignore, and handled reads back whether the handler acted.
struct Row
{
    QString name;
    const char* observer;
    std::function<void(World&)> arrange;
    // The object the posters give it.
    std::function<QVariant(World&)> documented;
    // An object the observer ignores; none where it takes any.
    std::function<QVariant(World&)> other;
    std::function<bool(World&)> handled;
};

// The object for notifications posted without one.
QVariant none(World&)
{
    return QVariant();
}

// Verify reply posted under qvlogin: a zero verify code and the login fixture's server time.
const QVariantMap VerifyReply = {{u"VerifyCode"_s, u"0"_s}, {u"S-Time"_s, QString::number(LoginFixture::ServerTime)}};

std::vector<Row> rows()
{
    // Each row runs in a fresh World, and some names appear in more than one row, once per
    // observer. In the status-bar rows the bar is first put into the lost state, so its network
    // image can only read connected once the handler has run.
    return {
        {N::qvlogin, "status bar: reDidConnectedToServer",
         [](World& w) { w.statusBar(); w.bar->lostConnectToServer(); },
         [](World&) { return QVariant(VerifyReply); }, {},
         [](World& w) { return w.bar->networkStateImage() == u"network1"_s; }},
        {N::qvlogin, "login manager: parseVerifyInfo", [](World& w) { w.loginManager(); },
         [](World&) { return QVariant(VerifyReply); },
         [](World&) { return QVariant(u"VerifyCode=0"_s); },
         [](World& w) {
             // Success is reported only after the manager's delay, so fake time moves past it
             // first. In this row the string object must leave successes empty.
             w.login->timers.advance(QVLoginManager::SuccessDelay);
             return w.login->successes.size() == 1;
         }},
        {N::socketDidConnectToHost, "status bar: reDidConnectedToServer",
         [](World& w) { w.statusBar(); w.bar->lostConnectToServer(); }, none, {},
         [](World& w) { return w.bar->networkStateImage() == u"network1"_s && !w.bar->shouldReconnect(); }},
        {N::socketDidDisconnect, "status bar: lostConnectToServer",
         [](World& w) { w.statusBar(); w.watch({N::lostSocketConnection}); }, none, {},
         [](World& w) { return w.bar->shouldReconnect() && w.spy->count(N::lostSocketConnection) == 1; }},
        {N::QVConnectedToServerTimeOut, "login manager: connectedToServerTimeOut",
         [](World& w) { w.loginManager(); w.login->manager.setIsChangingAccount(true); }, none, {},
         [](World& w) { return !w.login->manager.isChangingAccount(); }},
        {N::TextFieldCommandNotification, "keyboard spirit: tableBeFirstResponder",
         [](World& w) {
             // The spirit needs a search result before Return arrives. The request for "6" and the
             // injected GB18030 reply give it one row, so handling Return yields one jump to the
             // stock page.
             w.keyboardSpirit();
             w.watch({N::JumpToGeGuController});
             w.spirit->requestWithProtocol(u"6"_s);
             w.service.injectText(QuoteInstanceIds::KeyboardSearch, Gb18030Codec::encode(u"600000|浦发银行|USHA"_s));
         },
         [](World&) { return QVariant::fromValue(returnKey()); }, {},
         [](World& w) { return w.spy->count(N::JumpToGeGuController) == 1; }},
        {N::ShouldCloseWindowWhenESCKeyDownNotification, "keyboard spirit: windowShouldCloseByESC",
         [](World& w) { w.keyboardSpirit(); }, none, {},
         [](World& w) { return !w.spirit->window()->isVisible(); }},
        {N::QVThemeTypeBlackNotification, "keyboard spirit: setToolBarStateBlack",
         [](World& w) { w.keyboardSpirit(); w.spirit->setToolBarStateWhite(); }, none, {},
         [](World& w) { return w.spirit->toolBarColor() != QColor(255, 255, 255); }},
        {N::QVThemeTypeWhiteNotification, "keyboard spirit: setToolBarStateWhite",
         [](World& w) { w.keyboardSpirit(); w.spirit->setToolBarStateBlack(); }, none, {},
         [](World& w) { return w.spirit->toolBarColor() == QColor(255, 255, 255); }},
        {ControlTextNotifier::DidChange, "keyboard spirit: textDidChange",
         [](World& w) { w.keyboardSpirit(); w.spirit->keyboardTextField()->setText(u"6"_s); },
         [](World& w) { return objectOf(w.spirit->keyboardTextField()); },
         [](World& w) { return objectOf(w.another()); },
         [](World& w) { return w.service.writtenTexts() == QStringList{u"id=8&instance=10070&pattern=6"_s}; }},
        {ControlTextNotifier::DidBeginEditing, "input box: textFieldBeginEditing", [](World& w) { w.inputBox(); },
         [](World& w) { return objectOf(w.box->textField()); }, [](World& w) { return objectOf(w.another()); },
         [](World& w) { return w.box->borderColor() == QVCustomTextField::FocusBorderColor; }},
        {ControlTextNotifier::DidEndEditing, "input box: textFieldEndEditing",
         [](World& w) { w.inputBox(); w.box->setBorderColor(QVCustomTextField::FocusBorderColor); },
         [](World& w) { return objectOf(w.box->textField()); }, [](World& w) { return objectOf(w.another()); },
         [](World& w) { return w.box->borderColor() == QVCustomTextField::IdleBorderColor; }},
        {N::closeHistoryFSNotification, "history window: closeWindow", [](World& w) { w.historyWindow(); }, none, {},
         [](World& w) { return w.historyClosed(); }},
        {ApplicationStateSource::DidResignActiveNotification, "history window: closeWindow",
         [](World& w) { w.historyWindow(); }, none, {}, [](World& w) { return w.historyClosed(); }},
        {WindowCloseNotifier::WillCloseNotification, "history window: windowWillCloser",
         [](World& w) { w.historyWindow(); w.history->window()->hide(); },
         [](World& w) { return objectOf(w.history->window()); },
         [](World& w) { return objectOf(w.anotherWindow()); }, [](World& w) { return w.historyClosed(); }},
        {N::jumpToQuotationTableNotification, "main window: jumpToQuotationTable", [](World& w) { w.mainWindow(); },
         [](World&) { return QVariant(qint64(325)); }, {},
         [](World& w) { return w.spy->lastObject(N::SwitchHuSheAGuSubTableNotification) == u"325"_s; }},
        {N::AQuickKeySelectedInKBSpirite, "main window: jumpWhenAQuickKeySelectedInKBSpirite",
         [](World& w) { w.mainWindow(); }, [](World&) { return QVariant(u"60"_s); }, {},
         [](World& w) { return w.spy->lastObject(N::SwitchHuSheAGuSubTableNotification) == u"321"_s; }},
        {N::JumpToGeGuController, "main window: jumpToGeguViewController", [](World& w) { w.mainWindow(); }, none,
         {}, [](World& w) { return w.main->shownPage() == QVMainWindowController::GeGu; }},
        {N::PopHistoryFenshiGraphNotification, "main window: popHistoryFenshiGraphWindow",
         [](World& w) { w.mainWindow(); },
         [](World&) {
             // Same keys as the candlestick poster's request, here with a three-entry titleData. A
             // bare date string posted first must open no history window.
             return QVariant(QVariantMap{{u"dateStr"_s, u"20160318"_s},
                                         {u"market"_s, u"USHA"_s},
                                         {u"stockCode"_s, u"600000"_s},
                                         {u"titleData"_s, QVariantList{u"浦发银行"_s, u"600000"_s, u"SingleStock"_s}}});
         },
         [](World&) { return QVariant(u"20160318"_s); },
         [](World& w) {
             // Handled means the main window now owns a loaded history window for the requested
             // code.
             HistoryFenshiWindowController* history = w.mainController().historyFenshiWC();
             return history && history->isWindowLoaded() && history->stockCode() == u"600000"_s;
         }},
        {N::closeHistoryFSNotificationAndChangeFlag, "candlestick item: closeWindowThenChangeIsHistoryFenShiPoped",
         [](World& w) { w.candlestickItem(); w.kline->setIsHistoryFenShiPoped(true); }, none, {},
         [](World& w) { return !w.kline->isHistoryFenShiPoped(); }},
        {N::lostSocketConnection, "main window: showAlertWithMessage", [](World& w) { w.mainWindow(); }, none, {},
         [](World& w) {
             // Exactly one alert, and it carries the lost-connection message.
             return w.main->alerts.shown().size() == 1
                    && w.main->alerts.shown().first().request.messageText == QVMainWindowController::LostConnectionMessage;
         }},
        {N::socketDidConnectToHost, "main window: reDidConnectedToServerMain",
         [](World& w) {
             // Posting the loss first puts an alert up. The reconnect handler must dismiss it and
             // clear the flag that would show another.
             w.mainWindow();
             w.center().post(N::lostSocketConnection);
         },
         none, {}, [](World& w) { return !w.main->alerts.isPresenting() && !w.mainController().shouldShowAlert(); }},
        {N::SelfStockBeyond600Notification, "main window: showAlertWhenSelfStockBeyond600",
         [](World& w) { w.mainWindow(); }, none, {},
         [](World& w) {
             // Exactly one alert, and it carries the self-stock-full message.
             return w.main->alerts.shown().size() == 1
                    && w.main->alerts.shown().first().request.messageText == QVMainWindowController::SelfStockFullMessage;
         }},
        {N::AppReloadDataWhenReConnectedOrServerDidInitNotification, "main window: initAllModulesWhenMarketOpen",
         [](World& w) {
             // Logged in as tourist before the window opens, then as register, so the reload
             // arrives after an account switch. Only the change-account marker clears the
             // user-centre button; posting with no object first must leave its text in place.
             w.mainWindow([](MainWindowFixture& f) { f.logIn(u"tourist"_s); });
             w.main->logIn(u"register"_s);
         },
         [](World&) { return QVariant(QString(N::isChangeAccount)); }, none,
         [](World& w) { return w.mainController().userCenterBtn()->text().isEmpty(); }},
        {N::QVThemeTypeWhiteNotification, "main window: setMainWindowThemeToWhite",
         [](World& w) {
             // Magenta first, so the fixed navigation-bar colour can only come from the handler.
             w.mainWindow();
             w.mainController().navigationBar()->setBackgroundColor(Qt::magenta);
         },
         none, {}, [](World& w) { return w.mainController().navigationBar()->backgroundColor() == QColor(30, 50, 65); }},
        {N::QVThemeTypeBlackNotification, "main window: setMainWindowThemeToBlack",
         [](World& w) {
             // The black theme expects the same navigation-bar colour as the white one.
             w.mainWindow();
             w.mainController().navigationBar()->setBackgroundColor(Qt::magenta);
         },
         none, {}, [](World& w) { return w.mainController().navigationBar()->backgroundColor() == QColor(30, 50, 65); }},
        {WindowCloseNotifier::WillCloseNotification, "main window: windowWillClose", [](World& w) { w.mainWindow(); },
         [](World& w) { return objectOf(w.mainController().window()); },
         [](World& w) { return objectOf(w.anotherWindow()); },
         [](World& w) { return w.main->bridgeExits() == 1; }},
    };
}

// One poster case: post drives the poster, and documented checks the object it gave the
// notification.
struct PosterRow
{
    QString name;
    const char* poster;
    std::function<void(World&)> post;
    std::function<bool(const QVariant&)> documented;
};

// Passes when the notification was posted without an object.
bool isNone(const QVariant& object)
{
    return !object.isValid();
}

// Rows whose poster text starts with "main window" have the window built by the test before post
// runs; the others build their poster inside post.
std::vector<PosterRow> posterRows()
{
    return {
        {N::lostSocketConnection, "status bar: lostConnectToServer",
         [](World& w) { w.statusBar(); w.bar->lostConnectToServer(); }, isNone},
        {N::closeHistoryFSNotificationAndChangeFlag, "history window: windowWillCloser",
         [](World& w) { w.historyWindow(); w.history->closeWindow(); }, isNone},
        {N::PopHistoryFenshiGraphNotification, "candlestick item: methodToPopHistoryFenshiWindow",
         [](World& w) { w.candlestickItem(); w.kline->methodToPopHistoryFenshiWindow(); },
         [](const QVariant& object) {
             // The request must be an actual map carrying the focused bar's date, the item's
             // market and code, and its one-entry title list.
             const QVariantMap request = object.toMap();
             return object.typeId() == QMetaType::QVariantMap && request.value(u"dateStr"_s) == u"20160318"_s
                    && request.value(u"market"_s) == u"USHA"_s && request.value(u"stockCode"_s) == u"600000"_s
                    && request.value(u"titleData"_s).toList() == QVariantList{u"浦发银行"_s};
         }},
        {N::TextFieldCommandNotification, "keyboard spirit input: key-up of Return",
         [](World& w) {
             w.keyboardSpirit();
             // A real key release sent to the spirit's field. The notification carries a pointer
             // to this stack event, so only non-null is checked, never its contents.
             QKeyEvent key(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
             QCoreApplication::sendEvent(w.spirit->keyboardTextField(), &key);
         },
         [](const QVariant& object) { return object.value<QKeyEvent*>() != nullptr; }},
        {N::AQuickKeySelectedInKBSpirite, "keyboard spirit: quick-key row",
         [](World& w) {
             // A result row must exist before the double-click: request "60", inject one result,
             // then double-click. The object posted is the typed text "60" itself.
             w.keyboardSpirit();
             w.spirit->requestWithProtocol(u"60"_s);
             w.service.injectText(QuoteInstanceIds::KeyboardSearch, Gb18030Codec::encode(u"600000|浦发银行|USHA"_s));
             w.spirit->keyboardSpiritRowDoubleClicked();
         },
         [](const QVariant& object) { return object == u"60"_s; }},
        {N::JumpToGeGuController, "main window: jumpToGeGuControllerWithStockCode",
         [](World& w) { w.main->controller->jumpToGeGuControllerWithStockCode(u"600000"_s, u"USHA"_s); }, isNone},
        {N::DeliverQuotationTableDataNotification, "main window: jumpToGeGuControllerWithStockCode",
         [](World& w) { w.main->controller->jumpToGeGuControllerWithStockCode(u"600000"_s, u"USHA"_s); },
         [](const QVariant& object) {
             // The context names the selected code as market plus code, table ID 12 and sort order
             // "D".
             const QVariantMap context = object.toMap();
             return context.value(ListContextKey::SelectedCode) == u"USHA600000"_s
                    && context.value(ListContextKey::TableID) == 12 && context.value(ListContextKey::sortorder) == u"D"_s;
         }},
        {N::SwitchHuSheAGuSubTableNotification, "main window: jumpToShangHaiAGu",
         [](World& w) { w.main->controller->jumpToShangHaiAGu(); },
         [](const QVariant& object) { return object.typeId() == QMetaType::QString && object == u"322"_s; }},
        {N::ShouldCloseWindowWhenESCKeyDownNotification, "main window: ESCKeyDown",
         [](World& w) { w.main->controller->ESCKeyDown(); }, isNone},
    };
}

} // namespace

// Each row gets a fresh World. The spy is attached after any main window, so it listens on the
// centre the poster uses.
TEST(AppNotification, PostersGiveTheDocumentedObjects)
{
    for (const PosterRow& row : posterRows()) {
        SCOPED_TRACE(row.name.toStdString() + " <- " + row.poster);
        World world;
        if (QString(row.poster).startsWith(u"main window"_s))
            world.mainWindow();
        NotificationSpy posts(world.center(), {row.name});
        row.post(world);
        // At least one post, and only the last one's object is checked, since a poster may post
        // the same name more than once.
        ASSERT_GE(posts.count(row.name), 1);
        EXPECT_TRUE(row.documented(posts.lastObject(row.name)));
    }
}

TEST(AppNotification, EachNotificationReachesItsObserverWithItsDocumentedObject)
{
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name.toStdString() + " -> " + row.observer);
        World world;
        row.arrange(world);
        // A fatal failure inside arrange returns from the whole test, so later rows are skipped
        // rather than run on a half-built World.
        if (::testing::Test::HasFatalFailure())
            return;
        // The ignored object is posted first and must leave handled false, so the later true
        // result comes from the documented object alone.
        if (row.other) {
            world.center().post(row.name, row.other(world));
            EXPECT_FALSE(row.handled(world)) << "another object is ignored";
        }
        world.center().post(row.name, row.documented(world));
        EXPECT_TRUE(row.handled(world));
    }
}

// Builds every observer in one World on the main window's centre.
TEST(AppNotification, ObserversAreRegisteredForAnySenderUnderTheExactNames)
{
    World world;
    world.mainWindow();
    world.historyWindow();
    world.keyboardSpirit();
    world.statusBar();
    world.candlestickItem();
    // All of them share this centre because mainWindow ran first.
    NotificationCenter& center = world.center();
    const QStringList observed = {N::jumpToQuotationTableNotification, N::AQuickKeySelectedInKBSpirite,
                                  N::JumpToGeGuController,             N::closeHistoryFSNotification,
                                  N::PopHistoryFenshiGraphNotification, N::lostSocketConnection,
                                  N::SelfStockBeyond600Notification,  N::closeHistoryFSNotificationAndChangeFlag,
                                  N::AppReloadDataWhenReConnectedOrServerDidInitNotification,
                                  N::ShouldCloseWindowWhenESCKeyDownNotification,
                                  N::TextFieldCommandNotification,     N::qvlogin,
                                  N::socketDidConnectToHost,           N::socketDidDisconnect,
                                  N::QVThemeTypeWhiteNotification,     N::QVThemeTypeBlackNotification,
                                  ApplicationStateSource::DidResignActiveNotification,
                                  WindowCloseNotifier::WillCloseNotification};
    // Each exact name needs at least one registration, so an observer registered under a different
    // spelling fails here.
    for (const QString& name : observed)
        EXPECT_GE(center.observerCount(name), 1) << name.toStdString();
}
