// Today's orders of a demo account at the fake trade server, listed and cancelled through the
// engine, the trade library and the account's own session.
#include "Trade/GUI_Layer/View/QueryTemplate/TradeQueryTemplate.h"

#include "Trade/CTradeDataTableNew.h"
#include "Trade/GUI_Layer/View/QueryTemplate/TradeQueryLayout.h"
#include "Trade/TradeColumnId.h"
#include "Trade/configmanager.h"

#include "BrokerSessionFixture.h"
#include "QStringPrinting.h"
#include "TradeEngineHome.h"
#include "WaitFor.h"
#include "support/FakeBrokerServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using testsupport::BrokerPacket;
using testsupport::FakeBrokerBook;
using testsupport::FakeBrokerServer;

// The place in a request's head where a cancel carries its contract number.
constexpr std::size_t ContractAt = 283;
// Byte width of the contract field that starts at ContractAt; contractIn trims it at its first
// NUL.
constexpr std::size_t ContractWidth = 16;

// Collects the contract-number column of each row of the view's data table, in table order.
QStringList contractsListed(const TradeQueryTemplate& view)
{
    QStringList contracts;
    for (int row = 0; row < view.tableData().GetRowCount(); ++row)
        contracts << view.tableData().GetValueByWtId(row, TradeColumnId::ContractNumber);
    return contracts;
}

// Keeps the server's recorded packets of one request type, in arrival order; the tests pass 4 for
// cancels and 0x603 for the list queries whose dataid they check.
std::vector<BrokerPacket> packetsOfType(const FakeBrokerServer& server, unsigned short type)
{
    std::vector<BrokerPacket> packets;
    for (const BrokerPacket& packet : server.Packets()) {
        if (packet.type == type)
            packets.push_back(packet);
    }
    return packets;
}

// Cuts the fixed-width contract field out of a cancel's decoded head and drops its NUL padding; a
// field with no NUL stays whole, since find returns npos and substr then takes everything.
std::string contractIn(const BrokerPacket& cancel)
{
    const std::string field = cancel.decoded.substr(ContractAt, ContractWidth);
    return field.substr(0, field.find('\0'));
}

// Gathers the distinct types of the packets recorded after the first `skipped`, so a check can ask
// whether several requests went out after some point, whatever their order or repeats.
std::set<unsigned short> typesAfter(const FakeBrokerServer& server, std::size_t skipped)
{
    std::set<unsigned short> types;
    const std::vector<BrokerPacket> packets = server.Packets();
    for (std::size_t i = skipped; i < packets.size(); ++i)
        types.insert(packets[i].type);
    return types;
}

} // namespace

TEST(TradeQueryTemplate, EndToEndTheOpenOrdersOfTheDayAreListedAndCancelledAtTheBroker)
{
    const configmanager config({nullptr, nullptr, nullptr, TradeEngineHome::publicModule()});
    BrokerSessionFixture broker;
    ASSERT_TRUE(broker.logIn(FakeBrokerBook::DemoBook().Accounts().front()));
    // Login completes asynchronously, so the test polls for it and checks the account is the
    // active one before building the view.
    ASSERT_TRUE(waitFor([&] { return broker.account->isUserLogin(); }));
    ASSERT_EQ(broker.accounts.users.getActiveUser(), broker.account);
    TradeQueryTemplate view(*TradeQueryLayout::named("JYPTWTSearchView"), nullptr,
                            {&broker.accounts.users, &broker.center, &broker.accounts.alerts, &broker.accounts.timers,
                             &broker.accounts.quoteLogin, nullptr, nullptr, &config});
    view.setViewName("JYPTWTSearchView");

    view.didAppear();
    ASSERT_TRUE(waitFor([&] { return view.tableData().GetRowCount() == 1; }));
    EXPECT_EQ(contractsListed(view), (QStringList{"100002"})) << "the open purchase; the morning's subscription stays";

    // cancelAll first asks for confirmation; nothing reaches the broker until answer(0) picks the
    // first button.
    view.cancelAll();
    ASSERT_EQ(broker.accounts.alerts.shown().size(), 1);
    EXPECT_EQ(broker.accounts.alerts.shown().front().request.informativeText, "您确定要撤销选中的1笔委托吗？");
    broker.accounts.alerts.answer(0);
    ASSERT_TRUE(waitFor([&] { return packetsOfType(broker.server, 4).size() == 1; }));
    EXPECT_EQ(contractIn(packetsOfType(broker.server, 4).front()), "100002");
    // Counts the replies on connection 0 whose type word has 4 in its low twelve bits and whose
    // error code is 0: exactly one accepted cancel.
    ASSERT_TRUE(waitFor([&] {
        int answered = 0;
        for (const testsupport::TradeReply& reply : broker.server.Replies(0))
            answered += (reply.typeWord & 0x0FFF) == 4 && reply.errorCode == 0;
        return answered == 1;
    })) << "the broker took the cancel";

    // Packet count before the timer fires, so typesAfter looks only at what the refresh sends.
    const std::size_t before = broker.server.Packets().size();
    // The refresh after a confirmed cancel is timer driven; advancing the fake timers by 500 ms
    // fires it without real waiting.
    broker.accounts.timers.advance(std::chrono::milliseconds(500));
    ASSERT_TRUE(waitFor([&] { return view.tableData().GetRowCount() == 0; })) << "no order is open any more";
    EXPECT_EQ(packetsOfType(broker.server, 0x603).back().fields.at("dataid"), "ptwt_kcwt");
    // The refresh must send the list query 0x603 along with types 5 and 0x601; std::includes needs
    // both ranges sorted, which std::set gives.
    const std::set<unsigned short> refreshed{0x603, 5, 0x601};
    EXPECT_TRUE(waitFor([&] {
        const std::set<unsigned short> sent = typesAfter(broker.server, before);
        return std::includes(sent.begin(), sent.end(), refreshed.begin(), refreshed.end());
    })) << "the list and the account's funds and holdings";
    EXPECT_EQ(broker.accounts.alerts.shown().size(), 1) << "no warning";
}

// Cancels the broker refuses while another alert is on screen: each refusal waits for the alert
// before it and is then shown, none lost.
TEST(TradeQueryTemplate, CancelsRefusedUnderAnotherAlertAreEachShownInTurn)
{
    const configmanager config({nullptr, nullptr, nullptr, TradeEngineHome::publicModule()});
    BrokerSessionFixture broker;
    ASSERT_TRUE(broker.logIn(FakeBrokerBook::DemoBook().Accounts().front()));
    ASSERT_TRUE(waitFor([&] { return broker.account->isUserLogin(); }));
    FakeAlertPresenter& alerts = broker.accounts.alerts;
    TradeQueryTemplate view(*TradeQueryLayout::named("JYPTWTSearchView"), nullptr,
                            {&broker.accounts.users, &broker.center, &alerts, &broker.accounts.timers,
                             &broker.accounts.quoteLogin, nullptr, nullptr, &config});
    view.setViewName("JYPTWTSearchView");
    view.didAppear();
    // The demo account has two open orders for this view.
    ASSERT_TRUE(waitFor([&] { return view.tableData().GetRowCount() == 2; }));
    view.cancelAll();
    alerts.answer(0);
    // The first round of cancels reaches the broker for both orders.
    ASSERT_TRUE(waitFor([&] { return packetsOfType(broker.server, 4).size() == 2; }));

    // The list still shows both: cancelling them again is refused by the broker.
    view.cancelAll();
    // A second confirmation; answering it sends both cancels again, which the broker refuses since
    // the orders are already cancelled.
    ASSERT_EQ(alerts.shown().size(), 2);
    alerts.answer(0);
    QWidget elsewhere;
    // A sheet on an unrelated widget goes up now, so the two refusals that follow must queue
    // behind it.
    ASSERT_TRUE(alerts.beginSheet(&elsewhere, AlertRequest{"另一提示", QString(), {}}, {}));

    // Both refusals wait behind the foreign sheet, and all four cancels have been sent.
    ASSERT_TRUE(waitFor([&] { return alerts.waitingCount() == 2; }));
    EXPECT_EQ(packetsOfType(broker.server, 4).size(), 4u);
    QStringList shown;
    // Each answer takes down the alert on top and shows the next: first the foreign sheet with its
    // empty informative text, then each refusal in turn.
    for (int answered = 0; answered < 3; ++answered) {
        shown << alerts.shown().back().request.informativeText;
        ASSERT_TRUE(alerts.answer(0));
    }
    EXPECT_EQ(shown, (QStringList{"", "该委托已成交或已撤单，不能撤单", "该委托已成交或已撤单，不能撤单"}));
    // After three answers no alert is left on screen, so no refusal was dropped or shown twice.
    EXPECT_FALSE(alerts.isPresenting());
}
