#include "Trade/SafeTradeDataTableWrapper.h"

#include "Trade/CTradeDataTableNew.h"

#include "QStringPrinting.h"
#include "support/Hd10Builder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

using testsupport::Hd10Column;

namespace {

constexpr long Code = 2102;

// One row a code.
void fillCodes(CTradeDataTable& table, const std::vector<std::string>& codes)
{
    std::vector<testsupport::Hd10Row> rows;
    for (const std::string& code : codes)
        rows.push_back({code});
    const std::string hd10 = testsupport::buildHd10({Hd10Column{0x2000 | Code, 0, 8, ""}}, rows);
    table.ClearData();
    table.ParseBuffer(hd10.data(), int(hd10.size()), nullptr);
}

QStringList codesOf(const CTradeDataTableNew& table)
{
    QStringList codes;
    for (int row = 0; row < table.GetRowCount(); ++row)
        codes.append(table.GetValueByWtId(row, Code));
    return codes;
}

struct Cached
{
    Cached()
    {
        CTradeDataTableNew source;
        fillCodes(source, {"600000", "000001"});
        wrapper.copyFrom(&source);
    }
    SafeTradeDataTableWrapper wrapper;
};

const QStringList CachedCodes{QStringLiteral("600000"), QStringLiteral("000001")};

} // namespace

TEST(SafeTradeDataTableWrapper, CopyingInReplacesTheTableAndNullChangesNothing)
{
    Cached cached;
    CTradeDataTableNew other;
    fillCodes(other, {"601398"});
    cached.wrapper.copyFrom(&other);
    cached.wrapper.copyFrom(nullptr);
    EXPECT_EQ(codesOf(*cached.wrapper.getTableRef()), QStringList{QStringLiteral("601398")});
}

TEST(SafeTradeDataTableWrapper, CopyingOutGivesANewTableOrReplacesTheDestinationsRows)
{
    Cached cached;
    const std::unique_ptr<CTradeDataTableNew> fresh = cached.wrapper.copyTo();
    EXPECT_EQ(codesOf(*fresh), CachedCodes);

    CTradeDataTableNew destination;
    fillCodes(destination, {"601398", "601988", "601288"});
    EXPECT_EQ(&cached.wrapper.copyTo(destination), &destination);
    EXPECT_EQ(codesOf(destination), CachedCodes);
}

TEST(SafeTradeDataTableWrapper, ATableWrapperIsAPrivateCopy)
{
    Cached cached;
    const std::unique_ptr<TradeDataTableWrapper> copy = cached.wrapper.getTableWrapper();
    copy->getTableRef()->DeleteAllRows();
    EXPECT_EQ(codesOf(*cached.wrapper.getTableRef()), CachedCodes);
}

TEST(SafeTradeDataTableWrapper, BlocksChangeOrReadTheTableAndAnswer)
{
    Cached cached;
    const auto count = [](CTradeDataTableNew& table, const QVariant&) -> QVariant { return table.GetRowCount(); };
    EXPECT_EQ(cached.wrapper.visitTableDataWithParam({}, count).toInt(), 2);
    const QVariant answer = cached.wrapper.modTableDataWithParam(
        1, [](CTradeDataTableNew& table, const QVariant& row) -> QVariant { return table.DeleteRow(row.toInt()); });
    EXPECT_EQ(answer.toInt(), pendrel::TL_TABLE_OK);
    EXPECT_EQ(codesOf(*cached.wrapper.copyTo()), QStringList{QStringLiteral("600000")});
}

TEST(SafeTradeDataTableWrapper, WithoutABlockNothingIsLocked)
{
    Cached cached;
    std::promise<void> holding;
    std::promise<void> release;
    std::future<void> released = release.get_future();
    bool timedOut = false;
    std::thread writer([&] {
        cached.wrapper.modTableDataWithParam({}, [&](CTradeDataTableNew&, const QVariant&) -> QVariant {
            holding.set_value();
            timedOut = released.wait_for(std::chrono::seconds(10)) == std::future_status::timeout;
            return {};
        });
    });
    holding.get_future().wait();
    EXPECT_FALSE(cached.wrapper.modTableDataWithParam(1, {}).isValid());
    EXPECT_FALSE(cached.wrapper.visitTableDataWithParam(1, {}).isValid());
    release.set_value();
    writer.join();
    EXPECT_FALSE(timedOut) << "the calls without a block waited for the writer";
}
