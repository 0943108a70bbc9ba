#include "Trade/TradeRequestsInDoubt.h"

#include "Trade/TradeReqType.h"
#include "Trade/tools.h"

#include "FakeEngineSink.h"
#include "RecordingTradeRequester.h"
#include "support/BrokerReplyTables.h"

#include "trade_client/CTradeResponse.h"

#include <gtest/gtest.h>

#include <QSet>

#include <memory>
#include <vector>

namespace {

using testsupport::BrokerOrder;

BrokerOrder row(const char* contract, const char* code, bool buy, double price, int amount)
{
    BrokerOrder order;
    order.contract = contract;
    order.code = code;
    order.buy = buy;
    order.price = price;
    order.amount = amount;
    return order;
}

// A new share's subscription, which the day's orders list as "申购".
BrokerOrder subscription(const char* contract, const char* code, double price, int amount)
{
    BrokerOrder order = row(contract, code, true, price, amount);
    order.subscription = true;
    return order;
}

TradeRequestsInDoubt::Order inDoubt(const RecordingTradeRequester& page, int reqType, const char* code,
                                    const char* price, const char* amount)
{
    return {page.requesterLink(), reqType, {QString::fromLatin1(code), QString::fromLatin1(price), QString::fromLatin1(amount)}};
}

std::unique_ptr<CTradeResponse> dayOrders(const std::vector<BrokerOrder>& rows, const FakeEngineSink::Values& values = {})
{
    std::unique_ptr<CTradeResponse> response = FakeEngineSink::reply(TradeReqType::TodayOrders, 1, values);
    FakeEngineSink::attachTable(*response, testsupport::OrdersTable(rows, "20261216"));
    return response;
}

// "" for a page told its order was placed with that contract, else the failure's message.
QString heard(const RecordingTradeRequester& page)
{
    if (page.count() != 1)
        return QStringLiteral("%1 replies").arg(page.count());
    const pendrel::CTLRefPtr<CTradeReplyData> reply = page.replies().front();
    if (reply->GetValueRef("errorcode"))
        return tools::CString2NSstring(reply->GetValue("errormsg").c_str());
    return QStringLiteral("placed ") + tools::CString2NSstring(reply->GetValue("htbh").c_str());
}

const QString NotPlaced = QString::fromUtf8(TradeRequestsInDoubt::NotPlaced);

} // namespace

TEST(TradeRequestsInDoubt, AnOrderIsPlacedWhenTheDaysOrdersHoldItsTermsAndNotPlacedOtherwise)
{
    const struct
    {
        const char* name;
        int reqType;
        BrokerOrder found;
        QString outcome;
    } cases[] = {
        {"same terms", TradeReqType::BuyOrder, row("C1", "600000", true, 7.19, 100), QStringLiteral("placed C1")},
        {"a sell", TradeReqType::SellOrder, row("C1", "600000", false, 7.19, 100), QStringLiteral("placed C1")},
        {"a subscription", TradeReqType::BuyOrder, subscription("C1", "600000", 7.19, 100), QStringLiteral("placed C1")},
        {"other side", TradeReqType::BuyOrder, row("C1", "600000", false, 7.19, 100), NotPlaced},
        {"other price", TradeReqType::BuyOrder, row("C1", "600000", true, 7.2, 100), NotPlaced},
        {"other amount", TradeReqType::BuyOrder, row("C1", "600000", true, 7.19, 200), NotPlaced},
        {"other code", TradeReqType::BuyOrder, row("C1", "000001", true, 7.19, 100), NotPlaced},
    };
    for (const auto& c : cases) {
        TradeRequestsInDoubt orders;
        RecordingTradeRequester page;
        orders.add(inDoubt(page, c.reqType, "600000", "7.19", "100"));
        ASSERT_TRUE(orders.pending());
        orders.OnTradeRsponceNotify(dayOrders({c.found}).get());
        EXPECT_EQ(heard(page), c.outcome) << c.name;
        EXPECT_FALSE(orders.pending()) << c.name;
    }
}

TEST(TradeRequestsInDoubt, EachRowTellsOneOrderAndConfirmedContractsArePassedOver)
{
    TradeRequestsInDoubt orders;
    orders.noteContract(QStringLiteral("C1"));
    RecordingTradeRequester first;
    RecordingTradeRequester second;
    RecordingTradeRequester third;
    for (RecordingTradeRequester* page : {&first, &second, &third})
        orders.add(inDoubt(*page, TradeReqType::BuyOrder, "600000", "7.19", "100"));
    const BrokerOrder same = row("C1", "600000", true, 7.19, 100);
    BrokerOrder other = same;
    other.contract = "C2";
    BrokerOrder another = same;
    another.contract = "C3";
    orders.OnTradeRsponceNotify(dayOrders({same, other, another}).get());
    EXPECT_EQ(heard(first), QStringLiteral("placed C2"));
    EXPECT_EQ(heard(second), QStringLiteral("placed C3"));
    EXPECT_EQ(heard(third), NotPlaced);

    // A later query passes over the contracts told already.
    RecordingTradeRequester later;
    orders.add(inDoubt(later, TradeReqType::BuyOrder, "600000", "7.19", "100"));
    orders.OnTradeRsponceNotify(dayOrders({same, other, another}).get());
    EXPECT_EQ(heard(later), NotPlaced);
}

TEST(TradeRequestsInDoubt, AFailedQueryOrAPushKeepsTheOrdersInDoubtAndAGonePageIsSkipped)
{
    TradeRequestsInDoubt orders;
    RecordingTradeRequester page;
    orders.add(inDoubt(page, TradeReqType::BuyOrder, "600000", "7.19", "100"));
    auto gone = std::make_unique<RecordingTradeRequester>();
    orders.add(inDoubt(*gone, TradeReqType::BuyOrder, "600000", "7.19", "100"));
    gone.reset();
    orders.OnTradeRsponceNotify(dayOrders({row("C1", "600000", true, 7.19, 100)}, {{"errorcode", "-1"}}).get());
    orders.OnTradeRsponceNotify(dayOrders({row("C1", "600000", true, 7.19, 100)}, {{"push_reply", "1"}}).get());
    orders.OnTradeRsponceNotify(nullptr);
    EXPECT_EQ(page.count(), 0u);
    EXPECT_TRUE(orders.pending());
    orders.OnTradeRsponceNotify(dayOrders({row("C1", "600000", true, 7.19, 100)}).get());
    EXPECT_EQ(heard(page), QStringLiteral("placed C1"));
    EXPECT_FALSE(orders.pending());
}
