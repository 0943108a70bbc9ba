// The fake trade server's demo book answers every query page of the trade side with the columns
// the page reads, so that no page shows a column empty or another field in its place.
#include "support/FakeBrokerBook.h"

#include "Trade/GUI_Layer/View/QueryTemplate/TradeQueryLayout.h"

#include "trade_client/CTradeDataTable.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::BrokerRequest;
using testsupport::FakeBrokerBook;
using testsupport::TradeReply;

// 2026-12-15 10:30:00 in Beijing.
constexpr long long Morning = 1797301800;

// The reply table of a query of the page's type for the demo account, after an order filled.
std::unique_ptr<CTradeDataTable> tableOf(int queryType)
{
    FakeBrokerBook book = FakeBrokerBook::DemoBook();
    book.SetServerTime(Morning);
    std::vector<TradeReply> pushes;
    const std::string account = book.Accounts().front().account;
    book.Answer(BrokerRequest{258, 1, account, {{"stockcode", "600000"}, {"price", "7.19"}, {"amount", "100"}}},
                pushes);
    const TradeReply reply =
        book.Answer(BrokerRequest{static_cast<unsigned short>(queryType), 2, account, {}}, pushes);
    auto table = std::make_unique<CTradeDataTable>();
    table->ParseBuffer(reply.dataPart.data(), static_cast<int>(reply.dataPart.size()), nullptr);
    return table;
}

// A column shows when one of its field ids ("a|b") is a column of the reply.
bool answered(const CTradeDataTable& table, const QString& identifier)
{
    for (const QString& id : identifier.split(u'|')) {
        if (table.GetColumnIndexById(id.toUInt()) >= 0)
            return true;
    }
    return false;
}

} // namespace

TEST(FakeBrokerBook, EveryQueryPageGetsRowsWithEveryColumnItReads)
{
    for (const TradeQueryLayout& layout : TradeQueryLayout::all()) {
        SCOPED_TRACE(layout.name.toStdString());
        const std::unique_ptr<CTradeDataTable> table = tableOf(layout.queryType);
        EXPECT_GT(table->GetRowCount(), 0);
        for (const TradeQueryLayout::Column& column : layout.columns)
            EXPECT_TRUE(answered(*table, column.identifier)) << column.caption.toStdString();
    }
}
