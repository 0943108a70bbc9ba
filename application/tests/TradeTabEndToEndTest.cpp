/*
 * End-to-end test of the trade tab: it builds the main window over the process-wide trade
 * singletons, with loopback fakes standing in for the broker web service, new-share calendar,
 * trading days and trade server. A demo account then logs in, places a limit buy below the last
 * price, cancels it, and opens the new-share page. The TradeTab fixture fixes the order of setup:
 * the trade server starts during member initialisation, then the endpoints override is written and
 * exported, then the quote user is set, and only then is the controller created. The two helpers
 * read contract numbers out of a query table.
 */
#include "GUI_Layer/WindowController/QVMainWindowController.h"
#include "Platform/AlertPresenter.h"
#include "Platform/Endpoints.h"
#include "Platform/NotificationCenter.h"
#include "Platform/PropertyList.h"
#include "Public/UserInfoManager.h"
#include "Trade/CTradeDataTableNew.h"
#include "Trade/GUI_Layer/Controls/JYPagesView.h"
#include "Trade/GUI_Layer/Controls/JYTextField.h"
#include "Trade/GUI_Layer/Controls/NSComboboxEx.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/View/MyAccount/JYUserInfoView.h"
#include "Trade/GUI_Layer/View/MyAccount/JYUserShiPanBeginView.h"
#include "Trade/GUI_Layer/View/PTWT/JYMaiMaiView.h"
#include "Trade/GUI_Layer/View/PTWT/JYOtherFromPTWTView.h"
#include "Trade/GUI_Layer/View/PTWT/JYWuDangModel.h"
#include "Trade/GUI_Layer/View/PTWT/JYWuDangView.h"
#include "Trade/GUI_Layer/View/QueryTemplate/TradeQueryTemplate.h"
#include "Trade/GUI_Layer/View/XinGu/JYXinGuShenGou.h"
#include "Trade/GUI_Layer/View/XinGu/JYXinguBatchBuyTableModel.h"
#include "Trade/GUI_Layer/View/XinGu/JYXinguBatchBuyView.h"
#include "Trade/GUI_Layer/ViewController/JiaoYiViewController.h"
#include "Trade/GUI_Layer/WindowController/WTLogin/JiaoYiWTLoginWindow.h"
#include "Trade/TradeAndQuotaMutual.h"
#include "Trade/TradeColumnId.h"
#include "Trade/UserManager.h"
#include "Trade/UserModel.h"
#include "Trade/servercfgManager.h"

#include "EndpointsWith.h"
#include "FakeBrokerService.h"
#include "FakeHttpServer.h"
#include "FakeNewShareCalendar.h"
#include "FakeTradeCalendarService.h"
#include "FreshProcess.h"
#include "MainWindowFixture.h"
#include "QStringPrinting.h"
#include "WaitFor.h"

#include "support/BrokerSecurities.h"
#include "support/FakeBrokerBook.h"
#include "support/FakeBrokerServer.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The new-share list's column of the most one may subscribe.
constexpr int LimitColumn = 2;

// The rows of a query table whose contract number is the given one.
std::optional<int> rowOfContract(const TradeQueryTemplate& table, const QString& contract)
{
    // Scans rows in order and returns the first match, so with duplicate contract numbers only the
    // earliest row is reported.
    for (int row = 0; row < table.tableData().GetRowCount(); ++row) {
        if (table.tableData().GetValueByWtId(row, TradeColumnId::ContractNumber) == contract)
            return row;
    }
    // An empty table also gives nullopt, which the cancel step relies on to detect that an order
    // has gone.
    return std::nullopt;
}

// Every row's contract number in table order, duplicates kept; the result is empty when the table
// has no rows.
QStringList contractsOf(const TradeQueryTemplate& table)
{
    QStringList contracts;
    for (int row = 0; row < table.tableData().GetRowCount(); ++row)
        contracts << table.tableData().GetValueByWtId(row, TradeColumnId::ContractNumber);
    return contracts;
}

// The trade tab as the program wires it: the main window's trade page over the shared trade side
// (accounts on real sessions, broker list, login window, alerts, notification centre), whose
// services are loopback fakes: the broker web service and the new-share calendar on one HTTP
// server named by the endpoints override, and the fake trade server those brokers list. The
// shared side reads the override when first made, so each test runs in a fresh process of its
// own (FreshProcess); every account logs out at the end, before the trade server goes.
struct TradeTab
{
    // Members are initialised before this body runs, so the trade server has already started with
    // its clock at hour 12; these checks only report the outcome.
    TradeTab()
    {
        EXPECT_TRUE(tradeStarted);
        EXPECT_TRUE(services.listen());
        // The unrelated web hosts point at the window fixture's avatar server and the notice host
        // at its notice server, so no request leaves the machine.
        QVariantMap hosts{{u"AvatarHost"_s, window.avatars.baseAddress()},
                          {u"FeedbackHost"_s, window.avatars.baseAddress()},
                          {u"StockPickingHost"_s, window.avatars.baseAddress()},
                          {u"NewsHost"_s, window.avatars.baseAddress()},
                          {u"CommunityHost"_s, window.avatars.baseAddress()},
                          {u"NoticeHost"_s, window.noticeHost.baseAddress()}};
        // These eight hosts share one fake HTTP server, which is how broker, calendar and
        // trading-day requests reach the fakes registered on it.
        for (const QString& key : {u"BrokerServiceHost"_s, u"DataWebServiceHost"_s, u"TradeWebHost"_s,
                                   u"PassportHost"_s, u"AccountHost"_s, u"ActivityHost"_s,
                                   u"ValueAddedServiceHost"_s, u"ResourceServiceHost"_s})
            hosts.insert(key, services.baseAddress());
        // The override must be on disk and in the environment before the controller below first
        // touches the shared trade side.
        const QString overrides = folder.filePath(u"endpoints.plist"_s);
        PropertyList::write(hosts, overrides);
        qputenv(Endpoints::OverrideVariable, QFile::encodeName(overrides));
        // The window fixture gets the same host table as the override file.
        window.endpoints = endpointsWith(hosts);

        // The broker list is fetched for this quote user, which is why exactly one
        // wt_query_yyb_user request is expected later.
        UserEntity quoteUser;
        quoteUser.setUserName(u"abc"_s);
        quoteUser.setUserInfoDict({{u"accountType"_s, u"1"_s}, {u"userid"_s, u"10023456"_s}, {u"account"_s, u"abc"_s}});
        UserInfoManager::shareInstance().setCurrentUser(quoteUser);

        // Starts from the fixture's collaborators but swaps in the real shared singletons, so the
        // tab runs on the program's own wiring.
        QVMainWindowController::Collaborators with = window.collaborators();
        with.center = &NotificationCenter::sharedInstance();
        with.bridge = &TradeAndQuotaMutual::shareInstance();
        with.users = &UserInfoManager::shareInstance();
        window.controller = std::make_unique<QVMainWindowController>(with);
        window.controller->window()->resize(1440, 860);
        window.controller->window()->show();
    }

    // Runs before any member is destroyed; trade is declared first and so is destroyed last, after
    // every session has logged out.
    ~TradeTab()
    {
        UserManager::shareInstance().appWillExitClearAllUser();
        JiaoYiWTLoginWindow::shareInstance().window()->close();
        // The predicate never holds, so this only keeps the event loop running for 200 ms while
        // logouts and the close finish.
        waitFor([] { return false; }, 200ms);
    }

    JiaoYiViewController& page() const { return *window.controller->jiaoYiViewController(); }
    JYUserInfoView& panel() const { return *page().jyUserInfoView(); }
    JYOtherFromPTWTView* ordinaryPage() const
    {
        // Null whenever the right-hand pages show some other view.
        return qobject_cast<JYOtherFromPTWTView*>(page().outlets().rightPagesView->selectedView());
    }

    // Answers the alert on screen with its first button ("确认").
    static bool confirm()
    {
        // False if no alert appears within waitFor's default wait.
        return waitFor([] { return AlertPresenter::sharedInstance().isPresenting(); }) &&
               AlertPresenter::sharedInstance().clickButton(0);
    }

    // Declared before brokers so that its port exists when brokers is built; tradeStarted depends
    // on this ordering too.
    testsupport::FakeBrokerServer trade;
    // The broker's day does not change under the test, whatever the hour it runs at.
    const bool tradeStarted = (trade.SetClockToHour(12), trade.Start());
    FakeHttpServer services;
    // The broker list served to the tab names this trade server's port.
    FakeBrokerService brokers{services, quint16(trade.port())};
    FakeNewShareCalendar calendar{services};
    FakeTradeCalendarService tradingDays{services};
    QTemporaryDir folder;
    MainWindowFixture window;
};

} // namespace

TEST(TradeTabEndToEnd, ADemoAccountLogsInBuysBelowTheLastPriceAndCancelsTheOpenOrder)
{
    // Outside the fresh process the test returns at once and checks nothing.
    if (!FreshProcess::runsHere())
        return;
    TradeTab tab;
    const testsupport::BrokerAccount demo = testsupport::FakeBrokerBook::DemoBook().Accounts().front();

    // Page 3 is the trade page.
    tab.window.click(3);
    ASSERT_TRUE(waitFor([&] { return tab.window.shownPage() == 3; }));
    auto* start = qobject_cast<JYUserShiPanBeginView*>(tab.panel().aShiPanPagesView()->selectedView());
    ASSERT_NE(start, nullptr) << "the real tab opens on its start view";
    const QString demoBroker = QString::fromUtf8(testsupport::FakeBrokerBook::DemoBrokerName());
    // The broker list fills asynchronously after the broker service replies.
    ASSERT_TRUE(waitFor([&] { return servercfgManager::shareInstance().getBrokerNameListArray().contains(demoBroker); }))
        << "the quote user's brokers came from the broker service";
    EXPECT_EQ(tab.brokers.requestsOf(u"wt_query_yyb_user"_s).size(), 1);
    EXPECT_EQ(start->aShowLoginQsWindowButton()->text(), u"立即登录"_s);

    start->aShowLoginQsWindowButton()->click();
    JiaoYiWTLoginWindow& login = JiaoYiWTLoginWindow::shareInstance();
    ASSERT_TRUE(waitFor([&] { return login.window()->isVisible(); }));
    EXPECT_EQ(login.comboBrokerList()->currentText(), demoBroker);
    login.comboUserId()->setEditText(QString::fromStdString(demo.account));
    login.passwordTextField()->setText(QString::fromStdString(demo.tradePassword));
    login.loginBtn()->click();
    // Index 0 of the account pages is the logged-in view.
    ASSERT_TRUE(waitFor([&] { return tab.panel().aShiPanPagesView()->selectedIndex() == 0; }))
        << "the real tab shows the logged-in account";
    const std::shared_ptr<UserModel> account = UserManager::shareInstance().getActiveUser();
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->identity().loginAccount, QString::fromStdString(demo.account));

    JYOtherFromPTWTView* ordinary = tab.ordinaryPage();
    ASSERT_NE(ordinary, nullptr) << "the ordinary-order page shows";
    TradeQueryTemplate& orders = *ordinary->jyPTWTSearchView();
    // The demo book already holds open orders; this snapshot lets the new order be told apart from
    // them.
    ASSERT_TRUE(waitFor([&] { return orders.tableData().GetRowCount() > 0; }));
    const QStringList openBefore = contractsOf(orders);

    JYMaiMaiView& order = *ordinary->jyMaiMaiView();
    QTest::keyClicks(order.outlets().stockCodeTextField, u"600000"_s);
    // A fifth buy level being filled shows that the quote for the typed code has arrived.
    ASSERT_TRUE(waitFor([&] { return !order.jyWuDangView()->getJywdModel().buyPrice(5).isEmpty(); }))
        << "the five levels came from the trade server";
    // On the exchange's 0.01 tick, which the broker checks.
    const QString lowestBid =
        QString::number(std::floor(order.jyWuDangView()->getJywdModel().buyPrice(5).toDouble() * 100) / 100, 'f', 2);
    ASSERT_LT(lowestBid.toDouble(), testsupport::FindBrokerSecurity("600000")->latest) << "below the last price";
    order.outlets().jiaGeTextField->setText(lowestBid);
    QTest::keyClicks(order.outlets().shuliangTextField, u"100"_s);
    // For 100 shares at 10.23 the principal is 1023, so the total must fall strictly between 1023
    // and 1033.
    const double principal = lowestBid.toDouble() * 100;
    const double total = order.outlets().allMoneyLabel->text().toDouble();
    EXPECT_GT(total, principal) << "100 shares and their fees";
    EXPECT_LT(total, principal + 10);
    EXPECT_TRUE(order.outlets().tfTipCanBuySell->text().startsWith(u"可买(股):"_s));
    order.outlets().okMaiMaiButton->click();
    ASSERT_TRUE(TradeTab::confirm()) << "the order asks for confirmation";

    QString placed;
    // Any contract missing from the snapshot counts as the new order; if several appear, the last
    // one scanned wins.
    ASSERT_TRUE(waitFor(
        [&] {
            for (const QString& contract : contractsOf(orders)) {
                if (!openBefore.contains(contract))
                    placed = contract;
            }
            return !placed.isEmpty();
        }))
        << "the open order is listed";
    // The contract was found in this table just above.
    const int row = *rowOfContract(orders, placed);
    EXPECT_EQ(orders.tableData().GetValueByWtId(row, TradeColumnId::StockCode), u"600000"_s);

    // Double-clicking an open-order row asks to cancel it, and the cancel waits for the alert to
    // be confirmed.
    orders.doubleClickTableViewRow(row);
    ASSERT_TRUE(TradeTab::confirm()) << "the cancel asks for confirmation";
    // Holds once the lookup returns nullopt.
    ASSERT_TRUE(waitFor([&] { return !rowOfContract(orders, placed); }))
        << "the order is no longer open";
    // Switches the lower table to today's deals.
    ordinary->jyPTCJButton()->click();
    TradeQueryTemplate& deals = *ordinary->jyPTCJSearchView();
    ASSERT_TRUE(waitFor([&] { return rowOfContract(deals, placed).has_value(); }))
        << "today's deals list the cancellation";
    // A cancellation is listed as a deal whose side text is 撤单.
    EXPECT_EQ(deals.tableData().GetValueByWtId(*rowOfContract(deals, placed), TradeColumnId::SideText), u"撤单"_s);
    // Same contracts in the same order as before the buy.
    EXPECT_EQ(contractsOf(orders), openBefore) << "the other open orders stay";

    // Off screen, the order view ends its stock's pushes with a codeless query: no warning follows.
    tab.page().outlets().xgsgButotn->click();
    // Selecting new shares moves the order view off screen.
    auto* newShares = qobject_cast<JYXinGuShenGou*>(tab.page().outlets().rightPagesView->selectedView());
    ASSERT_NE(newShares, nullptr);
    const JYXinguBatchBuyTableModel& listed = *newShares->jyXinguBatchBuyView()->model();
    ASSERT_TRUE(waitFor(
        [&] {
            // The row count must equal the calendar's data array, and the limit column of the
            // first two rows must be filled, which comes from the trade server rather than the
            // calendar.
            return listed.rowCount() == int(tab.calendar.defaultReply().value(u"data"_s).toArray().size()) &&
                   !listed.index(0, LimitColumn).data().toString().isEmpty() &&
                   !listed.index(1, LimitColumn).data().toString().isEmpty();
        }))
        << "the day's new shares from the calendar, with the trade server's limits";
    // Leaving the order page must not raise any alert.
    EXPECT_FALSE(AlertPresenter::sharedInstance().isPresenting());
}
