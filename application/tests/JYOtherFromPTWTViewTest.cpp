/*
 * Tests a trade page built from an order view on the left, a holdings table at the upper right and
 * three query tables below, which are switched by toolbar buttons. `Page` registers layouts that
 * build the real order view and query templates over fake accounts, data and notifications, then
 * hands the page to a view controller. Each test builds a `Page`, optionally switches the active
 * account, shows it, and then drives it with clicks or posted notifications. The tests check
 * geometry, which lower table each account remembers, per-broker column visibility, turning a
 * double-clicked holding into a sell order, and how refresh, logout and skin reloads spread to the
 * child views.
 */
#include "Trade/GUI_Layer/View/PTWT/JYOtherFromPTWTView.h"

#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Public/CustomInfo.h"
#include "Trade/GUI_Layer/Base/JYBaseViewController.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Controls/JYPagesView.h"
#include "Trade/GUI_Layer/Controls/JYTextField.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/View/PTWT/JYMaiMaiView.h"
#include "Trade/GUI_Layer/View/QueryTemplate/TradeQueryLayout.h"
#include "Trade/GUI_Layer/View/QueryTemplate/TradeQueryTemplate.h"
#include "Trade/JYViewStateModel.h"
#include "Trade/TradeLayoutRegistry.h"
#include "Trade/notificationManager.h"

#include "FakeDataService.h"
#include "FakeEngineSink.h"
#include "FakeNotificationBackend.h"
#include "Fixtures.h"
#include "MainQueueDrain.h"
#include "QStringPrinting.h"
#include "ScopedTradeSkin.h"
#include "TradeAccountFixture.h"
#include "support/Hd10Builder.h"

#include "trade_client/CTradeResponse.h"

#include <gtest/gtest.h>

#include <QTableView>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace {

namespace N = AppNotification;

// The order here is the order of the lower pages and their buttons, so an index into it is the
// remembered selection: clicking the deals button stores 1 and the fund-details button stores 2.
const QStringList LowerTables = {"JYPTWTSearchView", "JYPTCJSearchView", "JYPTZJMXSearchView"};

// The page of a build of the broker, shown on a trade page controller, over two logged-in
// accounts: A real, B simulated (active after the login). Its order view and query tables are
// the real ones on the accounts' fakes.
struct Page
{
    // The broker name goes into the build's customisation under QSNAME, which is the value the
    // column-visibility test varies.
    explicit Page(const QString& broker = QStringLiteral("LMZQ"))
        : build(true, {{QStringLiteral("QSNAME"), broker}})
    {
        // The factory captures `this` and is only called after construction, so the members it
        // reads already exist; the registry is itself a member and cannot outlive them.
        layouts.registerLayout(JYMaiMaiView::LayoutName, [this] {
            return new JYMaiMaiView(JYMaiMaiView::Collaborators{
                .users = &accounts.users,
                .customInfo = build.info.get(),
                .dataService = &data,
                .center = &accounts.center,
                .alerts = &accounts.alerts,
                .timers = &accounts.timers,
                .notifications = &notifications,
                .bridge = &accounts.bridge,
            });
        });
        // Four query tables are registered: the three lower ones and the holdings table.
        // `TradeQueryLayout::named` is dereferenced, so each name must have a layout.
        for (const QString& name : LowerTables + QStringList{"JYChiCangView"}) {
            layouts.registerLayout(name, [this, name] {
                return new TradeQueryTemplate(*TradeQueryLayout::named(name), nullptr,
                                              {.users = &accounts.users,
                                               .center = &accounts.center,
                                               .alerts = &accounts.alerts,
                                               .timers = &accounts.timers,
                                               .login = &accounts.quoteLogin});
            });
        }
        // The page gets the users, the layout registry and the build info, and builds its children
        // from the registered layouts.
        page = new JYOtherFromPTWTView(JYOtherFromPTWTView::Collaborators{&accounts.users, &layouts, build.info.get()});
        // Gone with the controller, which stops watching it first.
        controller.setView(page, ViewController::ViewOwnership::Owned);
        controller.viewDidLoad();
    }

    void show() const
    {
        page->show();
        // Queued work started by showing must finish before the tests assert; the check fails if
        // the main queue cannot be drained.
        EXPECT_TRUE(mainQueueDrained());
    }

    void post(QLatin1StringView name) { accounts.center.post(QString(name), QVariant()); }

    // The active account changes and the account panel asks for the trade data again.
    void switchTo(const std::shared_ptr<RecordingUserModel>& account)
    {
        accounts.users.setActiveUser(account);
        post(N::wt_refresh_data);
    }

    // Reads the selection stored in the account's own view state model, so each account keeps its
    // own value.
    static qint64 remembered(RecordingUserModel& account)
    {
        return account.getJYViewStateModel().nJYOtherFromPTWTView_PageView_SelectedIndex();
    }

    QString shown() const
    {
        // With no selected page this returns an empty string rather than dereferencing null.
        const QVBaseTradeView* view = page->downPagesView()->selectedView();
        return view ? view->viewName() : QString();
    }

    // The account's cache takes a holdings reply; the holdings table, on show, lists it.
    void holdings(const RecordingUserModel& account, const QStringList& codes) const
    {
        std::vector<testsupport::Hd10Row> rows;
        for (const QString& code : codes)
            rows.push_back({code.toStdString(), std::string("1000")});
        // Type 1537 is the holdings table's query type, as the first test asserts, so this reply
        // fills that table.
        std::unique_ptr<CTradeResponse> reply = FakeEngineSink::reply(1537, 1);
        FakeEngineSink::attachTable(*reply, testsupport::buildHd10({{0x2000 | 2102, 0, 8}, {0x2000 | 2121, 0, 12}}, rows));
        TradeAccountFixture::deliver(account, std::move(reply));
        EXPECT_TRUE(mainQueueDrained());
    }

    // The requests of the type that reached the account's session, of one requester or of any.
    static int sent(const RecordingUserModel& account, const QString& type, const TradeResponceDispatch* by = nullptr)
    {
        // Each match adds 1, because the bool converts to 0 or 1. A null `by` counts requests from
        // any requester.
        int count = 0;
        for (const auto& request : account.sentRequests())
            count += request.value("req_type") == type && (!by || request.sentBy(*by));
        return count;
    }

    // Members are initialised in declaration order, so `accounts` exists before `a` and `b` log
    // in. They are destroyed in reverse order, so the controller and its owned page go first,
    // before the collaborators they point into.
    ScopedTradeSkin skin{JYThemesManage::WhiteSkin};
    WrittenCustomisation build;
    TradeAccountFixture accounts;
    std::shared_ptr<RecordingUserModel> a = accounts.logIn(TradeAccountFixture::realAccount());
    std::shared_ptr<RecordingUserModel> b = accounts.logIn(TradeAccountFixture::simulatedAccount());
    FakeDataService data;
    FakeNotificationBackend desktop;
    notificationManager notifications{&desktop};
    TradeLayoutRegistry layouts;
    JYBaseViewController controller{nullptr, &accounts.center};
    // Not owned here; the controller deletes it.
    JYOtherFromPTWTView* page = nullptr;
};

} // namespace

// Besides placement, this checks that the three pages and their buttons appear in `LowerTables`
// order and that the child views track their areas after a resize.
TEST(JYOtherFromPTWTView, TheFirstShowingBuildsTheOrderViewTheHoldingsAndTheThreeTables)
{
    Page p;
    p.show();
    ASSERT_NE(p.page->jyMaiMaiView(), nullptr);
    EXPECT_EQ(p.page->jyMaiMaiView()->parentWidget(), p.page->leftBaseView());
    EXPECT_EQ(p.page->jyMaiMaiView()->geometry(), p.page->leftBaseView()->rect());
    ASSERT_NE(p.page->jyChiCangView(), nullptr);
    EXPECT_EQ(p.page->jyChiCangView()->parentWidget(), p.page->upRightView());
    EXPECT_EQ(p.page->jyChiCangView()->viewName(), "JYChiCangView");
    EXPECT_EQ(p.page->jyChiCangView()->queryType(), 1537);

    const QList<QVBaseTradeView*> pages = p.page->downPagesView()->pageViews();
    ASSERT_EQ(pages.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pages[i]->viewName(), LowerTables[i]);
    EXPECT_EQ(pages, (QList<QVBaseTradeView*>{p.page->jyPTWTSearchView(), p.page->jyPTCJSearchView(),
                                              p.page->jyPTZJMXSearchView()}));
    EXPECT_EQ(p.page->downPagesView()->toolBarButtons(),
              (QList<QAbstractButton*>{p.page->jyPTWTButton(), p.page->jyPTCJButton(), p.page->jyPTZJMXButton()}));
    // `QRect::right()` is x + width − 1, so the next button's x equalling right + 1 means the
    // buttons touch with no gap or overlap.
    EXPECT_EQ(p.page->jyPTCJButton()->x(), p.page->jyPTWTButton()->geometry().right() + 1) << "side by side";
    EXPECT_EQ(p.page->jyPTZJMXButton()->geometry().bottom(), p.page->downBaseToolMenuView()->rect().bottom());

    p.page->resize(1400, 800);
    EXPECT_EQ(p.page->jyMaiMaiView()->geometry(), p.page->leftBaseView()->rect()) << "the order view follows its area";
    EXPECT_EQ(p.page->jyChiCangView()->geometry(), p.page->upRightView()->rect());
    EXPECT_EQ(p.page->downPagesView()->selectedView()->geometry(), p.page->downPagesView()->rect());
}

// `b` is the active account here. Its stored index 2 is ignored on the first showing and applied
// on the next refresh.
TEST(JYOtherFromPTWTView, TheFirstShowingOpensOnTheOrdersTableAndARefreshOnTheRememberedOne)
{
    Page p;
    p.b->getJYViewStateModel().setNJYOtherFromPTWTView_PageView_SelectedIndex(2);
    p.show();
    EXPECT_EQ(p.shown(), "JYPTWTSearchView") << "whatever the account remembers";
    p.post(N::wt_refresh_data);
    EXPECT_EQ(p.shown(), "JYPTZJMXSearchView");
    // Clicking stores 1 in b's model, so the logout then reselects the deals table.
    p.page->jyPTCJButton()->click();
    p.post(N::wtlogin_out);
    EXPECT_EQ(p.shown(), "JYPTCJSearchView") << "a logout selects the remembered table too";
}

TEST(JYOtherFromPTWTView, RealAndSimulatedAccountsEachKeepTheirLowerTable)
{
    Page p;
    p.show();
    // From here, `a` is active.
    p.switchTo(p.a);
    p.page->jyPTCJButton()->click();
    EXPECT_EQ(Page::remembered(*p.a), 1);
    EXPECT_EQ(p.shown(), "JYPTCJSearchView");

    p.switchTo(p.b);
    // The fresh account `b` falls back to index 0, the orders table.
    EXPECT_EQ(p.shown(), "JYPTWTSearchView") << "B has chosen nothing";
    p.page->jyPTZJMXButton()->click();
    EXPECT_EQ(Page::remembered(*p.b), 2);
    p.switchTo(p.a);
    EXPECT_EQ(p.shown(), "JYPTCJSearchView");
    p.switchTo(p.b);
    EXPECT_EQ(p.shown(), "JYPTZJMXSearchView");
    EXPECT_EQ(Page::remembered(*p.a), 1);

    // The indexes −1 and 3 fall outside the three pages, so a refresh keeps the current table and
    // the stored value stays as written.
    for (qint64 beyond : {-1, 3}) {
        p.b->getJYViewStateModel().setNJYOtherFromPTWTView_PageView_SelectedIndex(beyond);
        p.post(N::wt_refresh_data);
        EXPECT_EQ(p.shown(), "JYPTZJMXSearchView") << beyond << " leaves the table shown";
    }

    // With no active account, a refresh shows the orders table, and button clicks are stored in
    // neither model. `b` therefore keeps the 3 written in the loop above.
    p.b->setBActiveUser(false);
    ASSERT_EQ(p.accounts.users.getActiveUser(), nullptr);
    p.post(N::wt_refresh_data);
    EXPECT_EQ(p.shown(), "JYPTWTSearchView") << "the orders without an account";
    p.page->jyPTCJButton()->click();
    EXPECT_EQ(p.shown(), "JYPTCJSearchView") << "the buttons still switch";
    EXPECT_EQ(Page::remembered(*p.a), 1);
    EXPECT_EQ(Page::remembered(*p.b), 3);
}

TEST(JYOtherFromPTWTView, OnlyTheMorvBuildShowsTheDealtAmountOfOrders)
{
    const struct
    {
        const char* broker;
        bool ordersShowIt;
    } cases[] = {{"MORV", true}, {"LMZQ", false}, {"VEMU", false}};
    // Each broker gets a fresh `Page`, because the broker is fixed when the build is made.
    for (const auto& c : cases) {
        Page p(QString::fromLatin1(c.broker));
        p.show();
        // Finds column "2128" by its identifier in the table's layout and checks the visibility of
        // that column index in the view. A layout without the column is reported as a failure.
        const auto shows = [](const TradeQueryTemplate* table) {
            const QList<TradeQueryLayout::Column>& columns = TradeQueryLayout::named(table->viewName())->columns;
            for (int column = 0; column < columns.size(); ++column) {
                if (columns[column].identifier == "2128")
                    return !table->table()->isColumnHidden(column);
            }
            ADD_FAILURE() << "no column 2128";
            return false;
        };
        EXPECT_EQ(shows(p.page->jyPTWTSearchView()), c.ordersShowIt) << c.broker;
        // The deals table is brought on show before its column is checked.
        p.page->jyPTCJButton()->click();
        EXPECT_TRUE(shows(p.page->jyPTCJSearchView())) << c.broker << ": a deal always shows its amount";
    }
}

TEST(JYOtherFromPTWTView, ADoubleClickedHoldingBecomesASellOrderThatIsQueried)
{
    Page p;
    // The account is made active before showing, so the holdings and order requests go to `a`.
    p.switchTo(p.a);
    p.show();
    p.holdings(*p.a, {"600000", "000001"});
    JYMaiMaiView& order = *p.page->jyMaiMaiView();
    // The order view is put in buy mode first, so that a switch to selling caused by the
    // double-click can be seen.
    if (!order.isMai())
        order.clickMaiMaiChangeBtn();
    ASSERT_TRUE(order.isMai());
    // This is the baseline of 1025 requests from the order view; exactly one more is expected
    // after the double-click.
    const int before = Page::sent(*p.a, "1025", &order);

    QTableView& holdings = *p.page->jyChiCangView()->table();
    ASSERT_EQ(holdings.model()->rowCount(), 2);
    // The second row holds "000001". A click selects it, then a double-click event is sent
    // straight to the viewport.
    const QPoint second = holdings.visualRect(holdings.model()->index(1, 0)).center();
    QTest::mouseClick(holdings.viewport(), Qt::LeftButton, {}, second);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, second, holdings.viewport()->mapToGlobal(second),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(holdings.viewport(), &doubleClick);

    EXPECT_FALSE(order.isMai()) << "selling";
    EXPECT_EQ(order.outlets().stockCodeTextField->text(), "000001");
    std::vector<RecordingUserModel::SentRequest> queries;
    for (const auto& request : p.a->sentRequests()) {
        if (request.sentBy(order) && request.value("req_type") == "1025")
            queries.push_back(request);
    }
    ASSERT_EQ(int(queries.size()), before + 1);
    EXPECT_EQ(queries.back().value("stockcode"), "000001");
    EXPECT_EQ(queries.back().value("amount"), "6") << "a sale's query";
}

TEST(JYOtherFromPTWTView, RefreshesLogoutsAndSkinChangesReachTheOrderViewAndTheShownTables)
{
    Page p;
    p.switchTo(p.a);
    p.show();
    p.holdings(*p.a, {"600000"});
    const TradeQueryTemplate* orders = p.page->jyPTWTSearchView();
    const TradeQueryTemplate* deals = p.page->jyPTCJSearchView();
    // The baselines are taken after the holdings reply, so only requests caused by the refresh
    // count.
    const int holdingQueries = Page::sent(*p.a, "1537");
    const int orderQueries = Page::sent(*p.a, "1539", orders);
    p.post(N::wt_refresh_data);
    EXPECT_GT(Page::sent(*p.a, "1537"), holdingQueries) << "the holdings query again";
    EXPECT_GT(Page::sent(*p.a, "1539", orders), orderQueries) << "so do the orders";
    // The deals table is not the selected page, so it sends no 1538 query.
    EXPECT_EQ(Page::sent(*p.a, "1538", deals), 0) << "a table not on show asks nothing";

    // The holdings are reloaded and a code is typed, so the clearing done by logout can be seen in
    // both views.
    p.holdings(*p.a, {"600000"});
    p.page->jyMaiMaiView()->outlets().stockCodeTextField->setText("600000");
    ASSERT_EQ(p.page->jyChiCangView()->table()->model()->rowCount(), 1);
    p.post(N::wtlogin_out);
    EXPECT_EQ(p.page->jyMaiMaiView()->outlets().stockCodeTextField->text(), "") << "the order view is cleared";
    EXPECT_EQ(p.page->jyChiCangView()->table()->model()->rowCount(), 0) << "so are the holdings";

    // The loop ends on the white skin, which is the one `ScopedTradeSkin` set at the start, so
    // later state matches the fixture.
    for (qint64 skinId : {JYThemesManage::BlackSkin, JYThemesManage::WhiteSkin}) {
        JYThemesManage::shareInstance().setJyThemes(skinId);
        p.post(N::JYNotification_UserReloadThemes);
        const JYThemesManage& skin = JYThemesManage::shareInstance();
        const QList<const QVBaseTradeView*> areas = {p.page->leftBaseView(), p.page->upRightView(), p.page->jyMaiMaiView()};
        for (const QVBaseTradeView* area : areas)
            EXPECT_EQ(area->jyBackgroundColor(), skin.jyMaiMai_View_Main_BgColor()) << area->objectName().toStdString();
        const QVBaseTradeView& strip = *p.page->downBaseToolMenuView();
        EXPECT_EQ(strip.jyBackgroundColor(), skin.toolMenuView_BgColor());
        EXPECT_TRUE(strip.topBorder() && strip.bottomBorder());
        EXPECT_EQ(strip.borderColor(), skin.broder_Color());
        // The orders button is still the selected page in this test, so it takes the selected
        // toolbar colour.
        EXPECT_EQ(p.page->jyPTWTButton()->backgroundColor(), skin.button_ToolMenuSelected_BgColor());
        const QList<const TradeQueryTemplate*> tables = {p.page->jyChiCangView(), orders, deals};
        // This checks the holdings table, the shown orders table and the deals table that is not
        // on show.
        for (const TradeQueryTemplate* table : tables)
            EXPECT_EQ(table->jyBackgroundColor(), skin.tableView_BgColor()) << table->viewName().toStdString();
    }
}
