/*
 * Tests JiaoYiViewController, the trade page: which buttons and pages its menu makes, the page
 * each account gets back, the panel's collapse animation, skin colours, the visibility it reports
 * to the bridge, and the new-share calendar requests it runs. TradePage writes a bundle plist
 * holding the menu and registers layouts for the page, its account panel and its two pages. It
 * then builds the controller over the account fixture and a loopback HTTP server whose calendar is
 * dated Today. Nothing loads until a test calls view() or show(). Calendar tests log accounts in
 * before the page loads and then wait with settled() until the request series ends and the main
 * queue is empty.
 */
#include "Trade/GUI_Layer/ViewController/JiaoYiViewController.h"

#include "Platform/BundleImage.h"
#include "Platform/FrameConversion.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Public/CustomInfo.h"
#include "Trade/CacheDataObject.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Controls/JYPagesView.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/View/MyAccount/JYUserInfoView.h"
#include "Trade/GUI_Layer/View/PTWT/JYOtherFromPTWTView.h"
#include "Trade/GUI_Layer/View/XinGu/JYXinGuShenGou.h"
#include "Trade/JYPlistManage.h"
#include "Trade/JYViewStateModel.h"
#include "Trade/TradeLayoutRegistry.h"

#include "EndpointsWith.h"
#include "FakeNewShareCalendar.h"
#include "Fixtures.h"
#include "MainQueueDrain.h"
#include "QStringPrinting.h"
#include "ScopedTradeSkin.h"
#include "TradeAccountFixture.h"
#include "WaitFor.h"

#include <QFile>
#include <QJsonArray>
#include <QParallelAnimationGroup>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

namespace N = AppNotification;

// The default menu. Per the first case table it titles both buttons, builds the ordinary page and
// the new-share page, and puts the ordinary page at index 0.
const QStringList SuppliedMenu = {"普通委托", "新股申购"};
// The quote server's day, and a later one.
const QDate Today(2026, 3, 16);
// The same day as Today, as text. request_xgsgDate holds this after a reply is accepted and is
// empty after the reply is dropped or a series fails.
const QString TodayText = "2026-03-16";

// Defaults rebuild the shipped setup. Tests override the menu, the customisation fixture (the
// broker one sends no calendar request) or the switch duration, which is cut to 20 ms to keep
// waits short.
struct Options
{
    QStringList menu = SuppliedMenu;
    QString customisation = "dingzhi-maker.plist";
    std::chrono::milliseconds animation = JiaoYiViewController::SwitchAnimationDuration;
};

// A bundle list whose menu section holds the entries (no section for none).
QString writeMenu(const QTemporaryDir& dir, const QStringList& entries)
{
    // The entries are pasted into the XML without escaping, so each entry must be plain text that
    // is valid inside a string element.
    QString items;
    for (const QString& entry : entries)
        items += "<string>" + entry + "</string>";
    // An empty list writes a dict with no menu key at all, not an empty array; the last case of
    // the first test relies on this.
    const QString section = entries.isEmpty() ? QString() : "<key>JYPagesViewMainMenu</key><array>" + items + "</array>";
    const QString path = dir.filePath("JYConfigInfo.plist");
    QFile file(path);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return void and this function
    // returns the path.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>" + section + "</dict></plist>")
                   .toUtf8());
    return path;
}

// The trade page over the fixture's accounts, its panel and its two pages made with them, the
// menu of a bundle list of its own, and the calendar on a loopback server dated the quote server's
// day. Nothing is loaded or shown until a test says so.
struct TradePage
{
    // The plist initialiser uses dir, which works because dir is declared before plist. skin is
    // the first member, so the skin is set before anything else is built and is restored last.
    explicit TradePage(const Options& options = {})
        : plist(writeMenu(dir, options.menu))
        , custom(fixturePath(options.customisation))
    {
        // The server must listen before baseAddress() is read into the endpoints two lines below.
        dataWeb.listen();
        calendar.setToday(Today);
        endpoints = endpointsWith({{"DataWebServiceHost", dataWeb.baseAddress()}});
        // Puts the quote server at 10:00 Shanghai time on Today, so the calendar's request date
        // becomes TodayText; AnAcceptedReplyLastsTheDay moves it a day later.
        accounts.quoteLogin.setServerTime(QDateTime(Today, QTime(10, 0), QTimeZone("Asia/Shanghai")).toSecsSinceEpoch());
        layouts.registerLayout(QString(JiaoYiViewControllerLayout::Name), JiaoYiViewControllerLayout::build);
        // The factories capture this, so they may only run while the fixture lives; page is the
        // last member and is destroyed first.
        layouts.registerLayout(JYUserInfoView::LayoutName, [this] {
            return new JYUserInfoView({&accounts.center, &accounts.users, &accounts.bridge, &custom});
        });
        layouts.registerLayout(JYOtherFromPTWTView::LayoutName,
                               [this] { return new JYOtherFromPTWTView({&accounts.users, nullptr, &custom}); });
        layouts.registerLayout(JYXinGuShenGou::LayoutName, [this] { return new JYXinGuShenGou({&accounts.users, nullptr}); });
        // Built after every layout is registered, because loading the view looks them up in
        // layouts.
        page = std::make_unique<JiaoYiViewController>(
            nullptr, &accounts.center, &accounts.bridge,
            JiaoYiViewController::Collaborators{
                .users = &accounts.users,
                .layouts = &layouts,
                .plist = &plist,
                .calendar = {.customInfo = &custom, .login = &accounts.quoteLogin, .endpoints = &endpoints,
                             .http = &accounts.http},
                .switchAnimationDuration = options.animation,
            });
    }

    // Both accounts logged in and shown by the panel: A real, B simulated (active after its login).
    // Their account views refresh the page's data, which asks the calendar again.
    void logInBoth()
    {
        // Loads the view first so the two logins below reach the page and its panel; logInAccounts
        // alone logs in before anything listens.
        page->view();
        logInAccounts();
    }

    // Logged in before the page loads: nothing reaches the page.
    void logInAccounts()
    {
        a = accounts.logIn(TradeAccountFixture::realAccount());
        // b logs in last and so ends up as the active user; calendar tests read its cache for that
        // reason.
        b = accounts.logIn(TradeAccountFixture::simulatedAccount());
        // Runs the posted login work before the test goes on; ASSERT is allowed here because the
        // function returns void.
        ASSERT_TRUE(mainQueueDrained());
    }

    void show() const { page->view()->show(); }
    void hide() const { page->view()->hide(); }
    // Until the calendar's series has ended.
    bool settled() const
    {
        // Fails if waitFor times out. Draining afterwards lets the posted completion of the last
        // reply run before the test reads the cache.
        return waitFor([this] { return !page->newStockList().isRequesting(); }) && mainQueueDrained();
    }

    const JiaoYiViewControllerLayout::Outlets& outlets() const { return page->outlets(); }
    QVBaseTradeView* shown() const { return outlets().rightPagesView->selectedView(); }
    QList<QVBaseTradeView*> pages() const { return outlets().rightPagesView->pageViews(); }
    static qint64 remembered(UserModel& account)
    {
        // The index each account stores for the page it showed last; clicks write it and
        // appearance or an account switch reads it.
        return account.getJYViewStateModel().nJiaoYiViewController_MainView_SelectedIndex();
    }
    JYUserInfoView& panel() const { return *page->jyUserInfoView(); }

    ScopedTradeSkin skin{JYThemesManage::WhiteSkin};
    TradeAccountFixture accounts;
    QTemporaryDir dir;
    JYPlistManage plist;
    CustomInfo custom;
    FakeHttpServer dataWeb;
    FakeNewShareCalendar calendar{dataWeb};
    // Loaded from an empty path only to have a value; the constructor replaces it with endpoints
    // pointing at dataWeb.
    Endpoints endpoints = Endpoints::load(QString());
    TradeLayoutRegistry layouts;
    // Stay null until logInAccounts runs.
    std::shared_ptr<RecordingUserModel> a;
    std::shared_ptr<RecordingUserModel> b;
    std::unique_ptr<JiaoYiViewController> page;
};

QImage imageNamed(const QString& name)
{
    // Converted to QImage so the comparisons check pixels rather than pixmap identity.
    return BundleImage::named(name).toImage();
}

// A null date or code leaves its key out, while an empty string keeps the key with an empty value;
// the calendar test needs both.
QJsonObject entry(const QString& date, const QString& code)
{
    QJsonObject share{{"STOCKNAME", "新股"}, {"YCFXJG", "9.99"}, {"SSDD", "上海"}};
    if (!date.isNull())
        share.insert("SGDATE", date);
    if (!code.isNull())
        share.insert("SGCODE", code);
    return share;
}

// Reads SGCODE from each entry, giving an empty string for an entry that has none.
QStringList codesOf(const QVariantList& shares)
{
    QStringList codes;
    for (const QVariant& share : shares)
        codes.append(share.toMap().value("SGCODE").toString());
    return codes;
}

} // namespace

TEST(JiaoYiViewController, TheMenuTitlesTheButtonsAndListsThePages)
{
    const struct
    {
        QStringList menu;
        QStringList titles;
        QList<bool> hidden;
        quint64 ordinaryIndex;
        QStringList pages;
    } cases[] = {
        {SuppliedMenu, {"股票", "新股申购"}, {false, false}, 0, {"JYOtherFromPTWTView", "JYXinGuShenGou"}},
        {{"新股申购"}, {"新股申购", "新股申购"}, {false, true}, JiaoYiViewController::NoOrdinaryPage, {"JYXinGuShenGou"}},
        {{"新股申购", "融资融券"}, {"新股申购", "新股申购"}, {false, true}, JiaoYiViewController::NoOrdinaryPage, {"JYXinGuShenGou"}},
        {{}, {"股票", "新股申购"}, {false, false}, JiaoYiViewController::NoOrdinaryPage, {}},
    };
    // Each case builds a fresh page, so the stored indices and logins never carry over from one
    // case to the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu.join(',').toStdString());
        TradePage p({.menu = c.menu});
        p.page->view();
        ASSERT_TRUE(p.outlets().isComplete());
        EXPECT_EQ(p.outlets().ptwtButton->text(), c.titles[0]);
        EXPECT_EQ(p.outlets().xgsgButotn->text(), c.titles[1]);
        EXPECT_EQ(p.outlets().ptwtButton->isHidden(), c.hidden[0]);
        EXPECT_EQ(p.outlets().xgsgButotn->isHidden(), c.hidden[1]);
        EXPECT_EQ(p.page->ordinaryPageIndex(), c.ordinaryIndex);
        QStringList pages;
        // Records page classes by meta-object name, which also checks the order the menu gave.
        for (QVBaseTradeView* page : p.pages())
            pages.append(QString::fromLatin1(page->metaObject()->className()));
        EXPECT_EQ(pages, c.pages);
        EXPECT_EQ(p.outlets().rightPagesView->toolBarButtons(),
                  (QList<QAbstractButton*>{p.outlets().ptwtButton, p.outlets().xgsgButotn}));
        // The tags stay 0 and 1 even when the menu hides the second button.
        EXPECT_EQ(p.outlets().ptwtButton->property(JYPagesView::TagProperty), 0);
        EXPECT_EQ(p.outlets().xgsgButotn->property(JYPagesView::TagProperty), 1);

        // The first button shows the menu's first page.
        p.show();
        // QList::value returns nullptr for a missing index, so with no pages the shown page is
        // expected to be null.
        EXPECT_EQ(p.shown(), p.pages().value(0));
        // Without an ordinary page the simulated rule stores and selects nothing.
        p.logInBoth();
        p.page->changeSelectedToolMenuWithType(JYUserInfoViewDelegate::SimulatedAccountShown);
        // The expected value is the case's ordinaryIndex converted to qint64, which is 0 for the
        // supplied menu.
        EXPECT_EQ(TradePage::remembered(*p.b), qint64(c.ordinaryIndex));
        EXPECT_EQ(p.shown(), p.pages().value(0));
    }
}

TEST(JiaoYiViewController, EachAccountGetsBackThePageItShowedLast)
{
    TradePage p;
    p.logInBoth();
    // A is made active before the first appearance, so the page shows A's stored index 1.
    p.accounts.users.setActiveUser(p.a);
    p.a->getJYViewStateModel().setNJiaoYiViewController_MainView_SelectedIndex(1);
    p.show();
    EXPECT_EQ(p.shown(), p.pages()[1]) << "the new-share page on appearance";
    EXPECT_TRUE(p.pages()[1]->isTradeVisible());

    p.outlets().ptwtButton->click();
    EXPECT_EQ(p.shown(), p.pages()[0]);
    EXPECT_EQ(TradePage::remembered(*p.a), 0);
    p.outlets().xgsgButotn->click();
    // Hiding and showing again restores A's stored page rather than the first one.
    p.hide();
    p.show();
    EXPECT_EQ(p.shown(), p.pages()[1]);

    // A logout leaves the page of the account that is active then.
    p.accounts.users.setActiveUser(p.b);
    // The logout notification re-selects by the account active at that moment; B never clicked, so
    // its stored 0 applies.
    p.accounts.center.post(QString(N::wtlogin_out));
    EXPECT_EQ(p.shown(), p.pages()[0]) << "B showed nothing else";

    // Without an account clicks switch pages but are not remembered, and the page is the first.
    p.b->setBActiveUser(false);
    ASSERT_EQ(p.accounts.users.getActiveUser(), nullptr);
    p.outlets().xgsgButotn->click();
    EXPECT_EQ(p.shown(), p.pages()[1]);
    EXPECT_EQ(TradePage::remembered(*p.b), 0);
    p.hide();
    // Hiding without an active user falls back to the first page.
    EXPECT_EQ(p.shown(), p.pages()[0]);
}

TEST(JiaoYiViewController, TheSimulatedTabShowsTheOrdinaryPageWithoutTheNewShareButton)
{
    TradePage p;
    p.logInBoth();
    p.accounts.users.setActiveUser(p.a);
    p.a->getJYViewStateModel().setNJiaoYiViewController_MainView_SelectedIndex(1);
    // Both accounts store the new-share page, so the simulated tab's rule is visible when B's
    // stored value is overwritten below.
    p.b->getJYViewStateModel().setNJiaoYiViewController_MainView_SelectedIndex(1);
    p.show();
    ASSERT_EQ(p.shown(), p.pages()[1]);

    // The panel's simulated button makes B active. The page then shows the ordinary page, hides
    // the new-share button and stores 0 for B, leaving A's 1 unchanged.
    p.panel().moniBtn()->click();
    ASSERT_EQ(p.accounts.users.getActiveUser(), p.b) << "the panel made the simulated account active";
    EXPECT_EQ(p.shown(), p.pages()[0]);
    EXPECT_TRUE(p.outlets().xgsgButotn->isHidden());
    EXPECT_EQ(TradePage::remembered(*p.b), 0) << "the ordinary page is stored for the simulated account";
    EXPECT_EQ(TradePage::remembered(*p.a), 1);

    // Back on the real account the button reappears and A's stored 1 is shown.
    p.panel().shipanBtn()->click();
    ASSERT_EQ(p.accounts.users.getActiveUser(), p.a);
    EXPECT_EQ(p.shown(), p.pages()[1]) << "A's remembered page";
    EXPECT_FALSE(p.outlets().xgsgButotn->isHidden());
}

TEST(JiaoYiViewController, TheSwitchCollapsesAndRestoresThePanelIgnoringClicksWhileItMoves)
{
    {
        // Unless told otherwise a toggle moves for 0.6 s, and a click then is ignored.
        TradePage shipped;
        shipped.show();
        shipped.outlets().switchUserInfoViewButton->click();
        // The switch runs as a QParallelAnimationGroup that is a direct child of the controller.
        const auto* move = shipped.page->findChild<QParallelAnimationGroup*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->duration(), 600);
        EXPECT_EQ(move->state(), QAbstractAnimation::Running);
        // A second click during the move is dropped, so the panel stays collapsed rather than
        // reversing.
        shipped.outlets().switchUserInfoViewButton->click();
        EXPECT_TRUE(shipped.page->isCollapsed());
    }
    TradePage p({.animation = 20ms});
    p.show();
    const auto frames = [&p] {
        return QList<QRectF>{FrameConversion::frame(p.outlets().baseViewForUserInfoView),
                             FrameConversion::frame(p.outlets().rightPagesView),
                             FrameConversion::frame(p.outlets().headToolMenuView)};
    };
    const QList<QRectF> laidOut = frames();
    // The panel's laid-out width. deltaX is +w0 while the panel is open and -w0 once a collapse
    // has started.
    const double w0 = JiaoYiViewControllerLayout::UserInfoWidth;
    ASSERT_EQ(laidOut[0].width(), w0);
    EXPECT_EQ(p.page->deltaX(), w0);
    WTButton* button = p.outlets().switchUserInfoViewButton;
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    EXPECT_EQ(button->toolTip(), "隐藏账户详情");
    EXPECT_EQ(button->backgroundImage().toImage(), imageNamed(skin.button_SwitchLeft_BgPic()));
    EXPECT_FALSE(button->backgroundImage().isNull()) << "the image is in the bundle";

    button->click();
    EXPECT_TRUE(p.page->isDuringAnimation());
    button->click();
    EXPECT_EQ(p.page->deltaX(), -w0) << "the second click while it moves is ignored";
    EXPECT_TRUE(p.panel().hiddenForFrame());
    EXPECT_FALSE(p.outlets().baseViewForUserInfoView->isTradeVisible());
    EXPECT_EQ(button->toolTip(), "显示账户详情");
    EXPECT_EQ(button->backgroundImage().toImage(), imageNamed(skin.button_SwitchRight_BgPic()));
    ASSERT_TRUE(waitFor([&p] { return !p.page->isDuringAnimation(); }));
    const QList<QRectF> collapsed = frames();
    // Collapsed, the panel has zero width at the origin, and the pages and menu move to x 0 and
    // grow by w0; if the pages were W wide they become W + w0.
    EXPECT_EQ(collapsed[0], QRectF(0, 0, 0, laidOut[0].height()));
    EXPECT_EQ(collapsed[1], QRectF(0, 0, laidOut[1].width() + w0, laidOut[1].height()));
    EXPECT_EQ(collapsed[2], QRectF(0, laidOut[2].y(), laidOut[1].width() + w0, laidOut[2].height()));

    button->click();
    EXPECT_FALSE(p.panel().hiddenForFrame());
    EXPECT_TRUE(p.outlets().baseViewForUserInfoView->isTradeVisible());
    EXPECT_EQ(button->toolTip(), "隐藏账户详情");
    ASSERT_TRUE(waitFor([&p] { return !p.page->isDuringAnimation(); }));
    // Restoring gives back exactly the first layout, so no rounding drift is allowed.
    EXPECT_EQ(frames(), laidOut);
    EXPECT_EQ(p.page->deltaX(), w0);
}

TEST(JiaoYiViewController, TheSkinColoursTheAreasAndAReloadKeepsTheArrowOfACollapsedPanel)
{
    TradePage p({.animation = 20ms});
    p.show();
    // Collapses the panel first, to show that a skin reload picks the arrow from the current state
    // and not from the default open state.
    p.outlets().switchUserInfoViewButton->click();
    ASSERT_TRUE(waitFor([&p] { return !p.page->isDuringAnimation(); }));
    // Black comes before white, so the loop ends on the skin the fixture set.
    for (const qint64 skinId : {JYThemesManage::BlackSkin, JYThemesManage::WhiteSkin}) {
        JYThemesManage::shareInstance().setJyThemes(skinId);
        // Colours change only when the reload notification is posted; setJyThemes alone is not
        // relied on.
        p.accounts.center.post(QString(N::JYNotification_UserReloadThemes));
        const JYThemesManage& skin = JYThemesManage::shareInstance();
        QVBaseTradeView* menu = p.outlets().headToolMenuView;
        EXPECT_EQ(menu->jyBackgroundColor(), skin.toolMenuView_BgColor());
        EXPECT_TRUE(menu->bottomBorder());
        EXPECT_EQ(menu->borderColor(), skin.broder_Color());
        QVBaseTradeView* container = p.outlets().baseViewForUserInfoView;
        EXPECT_EQ(container->jyBackgroundColor(), skin.window_contentView_BgColor());
        EXPECT_TRUE(container->rightBorder());
        EXPECT_EQ(container->borderColor(), skin.broder_main_Color());
        EXPECT_EQ(container->borderWidth(), skin.border_main_Width());
        WTButton* button = p.outlets().switchUserInfoViewButton;
        EXPECT_TRUE(button->rightBorder());
        EXPECT_EQ(button->borderColor(), skin.broder_Color());
        EXPECT_EQ(button->backgroundImage().toImage(), imageNamed(skin.button_SwitchRight_BgPic()))
            << "the panel is still collapsed";
    }
}

TEST(JiaoYiViewController, TheBridgeKnowsWhileThePageIsOnScreen)
{
    TradePage p;
    // The bridge knows of the page only while it is on screen; building the controller alone does
    // not count.
    EXPECT_FALSE(p.accounts.bridge.isTradeVisible());
    p.show();
    EXPECT_TRUE(p.accounts.bridge.isTradeVisible());
    EXPECT_TRUE(p.page->isVisible());
    p.hide();
    EXPECT_FALSE(p.accounts.bridge.isTradeVisible());
    EXPECT_FALSE(p.page->isVisible());
}

TEST(JiaoYiViewController, TheCalendarKeepsTheEntriesOfTheRepliesDay)
{
    // Entries dated with and without a time, one with no date, one with no code, and codes "NULL"
    // and "". The last three never appear in any expected list, so they are dropped.
    const QJsonArray data = {entry("2026-03-16 00:00:00", "732001"), entry("2026-03-17", "732002"),
                             entry(QString(), "787003"),             entry("2026-03-16", QString()),
                             entry("2026-03-16", "NULL"),           entry("2026-03-16", "")};
    const struct
    {
        QJsonValue rtime;
        QStringList codes;
    } cases[] = {
        {"2026-03-16 15:00:00", {"732001", "787003"}},
        {"2026-03-17 09:30:00.000", {"732002", "787003"}},
        {"", {"732001", "787003"}},
        {"NULL", {"732001", "787003"}},
        {QJsonValue(), {"732001", "787003"}},
        {"2026-03", {"732001", "732002", "787003"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtime.toString().toStdString());
        TradePage p;
        p.logInAccounts();
        QJsonObject reply{{"data", data}};
        // QJsonValue() is null and leaves the key out, while "" is a string and is sent.
        if (!c.rtime.isNull())
            reply.insert("rtime", c.rtime);
        p.calendar.setReply(reply);
        p.show();
        ASSERT_TRUE(p.settled());
        // b is the active account, because it logged in last.
        const CacheDataObject& cache = p.b->getCacheDataObject();
        EXPECT_EQ(codesOf(cache.xinguStockCodesInfoAry()).join(","), c.codes.join(","));
        for (const QString code : {"732001", "732002", "787003"})
            EXPECT_EQ(cache.xinguStockCodesStr().count("-" + code), c.codes.contains(code) ? 1 : 0) << code.toStdString();
        EXPECT_EQ(cache.xinguStockCodesInfoAry().value(0).toMap().value("STOCKNAME"), "新股") << "whole entries";
        EXPECT_EQ(p.page->newStockList().request_xgsgDate(), TodayText);
        // Loading and the first appearance both ask for the calendar, but they share a single
        // request.
        EXPECT_EQ(p.calendar.requestCount(), 1) << "load and first appearance share one request";
    }
}

TEST(JiaoYiViewController, TheCalendarAppendsEachCodeOnceAndKeepsEarlierOnes)
{
    TradePage p;
    p.logInAccounts();
    CacheDataObject& cache = p.b->getCacheDataObject();
    // A code already stored must survive; new codes are appended after it.
    cache.setXinguStockCodesStr("-600001");
    p.calendar.setReply({{"rtime", "2026-03-16"}, {"data", QJsonArray{entry(TodayText, "732001")}}});
    p.show();
    ASSERT_TRUE(p.settled());
    p.accounts.center.post(QString(N::wt_refresh_data));
    ASSERT_TRUE(p.settled());
    // The refresh notification asks again even though today's reply was already accepted.
    EXPECT_EQ(p.calendar.requestCount(), 2);
    EXPECT_TRUE(cache.xinguStockCodesStr().startsWith("-600001-732001"));
    // Repeating the same reply does not append 732001 a second time.
    EXPECT_EQ(cache.xinguStockCodesStr().count("-732001"), 1);

    p.calendar.setReply({{"rtime", "2026-03-16"}, {"data", QJsonArray{entry(TodayText, "787003")}}});
    p.accounts.center.post(QString(N::wt_refresh_data));
    ASSERT_TRUE(p.settled());
    // The info array is replaced by the latest reply, while the code string keeps every earlier
    // code.
    EXPECT_EQ(codesOf(cache.xinguStockCodesInfoAry()), QStringList{"787003"});
    EXPECT_TRUE(cache.xinguStockCodesStr().startsWith("-600001-732001"));
    EXPECT_EQ(cache.xinguStockCodesStr().count("-787003"), 1);
}

TEST(JiaoYiViewController, ThreeFailuresEmptyTheListAndTheNextAppearanceStartsAgain)
{
    TradePage p;
    p.logInAccounts();
    CacheDataObject& cache = p.b->getCacheDataObject();
    cache.setXinguStockCodesInfoAry({QVariantMap{{"SGCODE", "732009"}}});
    // All three tries of the series fail, after which the series stops.
    p.calendar.failNext(3);
    p.show();
    ASSERT_TRUE(waitFor([&p] { return p.page->newStockList().requestFailureCount_xgsg() == 3; }));
    ASSERT_TRUE(p.settled());
    EXPECT_EQ(p.calendar.requestCount(), 3);
    // After three failures the old info is cleared and the date stays empty, so the next
    // appearance asks again.
    EXPECT_TRUE(cache.xinguStockCodesInfoAry().isEmpty());
    EXPECT_EQ(p.page->newStockList().request_xgsgDate(), "");

    p.hide();
    p.show();
    ASSERT_TRUE(p.settled());
    // Reappearing starts a new series whose first request succeeds.
    EXPECT_EQ(p.calendar.requestCount(), 4) << "a new series";
    EXPECT_EQ(p.page->newStockList().request_xgsgDate(), TodayText);
    EXPECT_FALSE(cache.xinguStockCodesInfoAry().isEmpty());
}

TEST(JiaoYiViewController, AnAcceptedReplyLastsTheDayWhileARefreshStillAsksAgain)
{
    TradePage p;
    p.logInAccounts();
    p.show();
    ASSERT_TRUE(p.settled());
    ASSERT_EQ(p.page->newStockList().request_xgsgDate(), TodayText);
    p.hide();
    p.show();
    // An accepted date equal to the quote server's day makes reappearance skip the request.
    EXPECT_FALSE(p.page->newStockList().isRequesting()) << "fetched today";
    p.accounts.center.post(QString(N::wt_refresh_data));
    // A refresh starts a request at once, whatever the stored date.
    EXPECT_TRUE(p.page->newStockList().isRequesting());
    ASSERT_TRUE(p.settled());
    EXPECT_EQ(p.calendar.requestCount(), 2);

    // The next day of the quote server asks again on appearance.
    p.accounts.quoteLogin.setServerTime(
        QDateTime(Today.addDays(1), QTime(9, 0), QTimeZone("Asia/Shanghai")).toSecsSinceEpoch());
    p.hide();
    p.show();
    ASSERT_TRUE(p.settled());
    EXPECT_EQ(p.calendar.requestCount(), 3);
}

TEST(JiaoYiViewController, WithoutAnAccountOrInABrokerBuildTheCalendarKeepsNothing)
{
    TradePage noAccount;
    noAccount.show();
    ASSERT_TRUE(noAccount.settled());
    // Without an account the request is still sent, but its reply is not stored.
    EXPECT_EQ(noAccount.calendar.requestCount(), 1);
    EXPECT_EQ(noAccount.page->newStockList().request_xgsgDate(), "") << "the reply was dropped";

    TradePage broker({.customisation = "dingzhi-broker.plist"});
    broker.logInAccounts();
    broker.show();
    broker.accounts.center.post(QString(N::wt_refresh_data));
    // The broker customisation sends no calendar request, not even on refresh.
    EXPECT_FALSE(broker.page->newStockList().isRequesting()) << "nothing was sent";
    ASSERT_TRUE(mainQueueDrained());
    EXPECT_EQ(broker.calendar.requestCount(), 0);
}
