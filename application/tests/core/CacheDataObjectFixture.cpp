/*
 * Provides helpers for the cache tests: builders of a funds table and of replies, plus the Cache
 * fixture's out-of-line methods. Those methods wait on the GUI thread, read the account's figures
 * under its lock and copy the cache's tables. Replies reach the cache through the fixture's sink.
 * Waits count data_ready notices since the spy was last cleared.
 */
#include "CacheDataObjectFixture.h"

#include "MainQueueDrain.h"
#include "WaitFor.h"
#include "support/Hd10Builder.h"

#include "trade_client/CTradeResponse.h"

#include <gtest/gtest.h>

namespace cachetest {

std::string fundsTable(const Funds& funds)
{
    using testsupport::Hd10Cell;
    // Each caption becomes a column whose id is its position plus one, so zzc is column 1 and hbdm
    // column 8. A text value makes a text column of width 4, and a number makes a decimal column
    // shown as money.
    const std::vector<std::pair<std::string, Hd10Cell>> cells{
        {"zzc", funds.zzc},   {"zjye", funds.zjye}, {"djje", funds.djje}, {"cqye", funds.cqye},
        {"sjye", funds.sjye}, {"kyye", funds.kyye}, {"zsz", funds.zsz},   {"hbdm", funds.hbdm}};
    std::vector<testsupport::Hd10Column> columns;
    testsupport::Hd10Row row;
    for (const auto& [caption, value] : cells) {
        const bool text = std::holds_alternative<std::string>(value);
        const auto id = static_cast<unsigned short>(columns.size() + 1);
        columns.push_back({static_cast<unsigned short>((text ? TextColumn : DecimalColumn) | id), 0,
                           static_cast<unsigned char>(text ? 4 : Money), caption});
        row.push_back(value);
    }
    return testsupport::buildHd10(columns, {row});
}

std::unique_ptr<CTradeResponse> replyOf(unsigned short type, const std::string& table,
                                        const FakeEngineSink::Values& values, const FakeEngineSink::Values& request)
{
    std::unique_ptr<CTradeResponse> reply = FakeEngineSink::reply(type, 1, values);
    FakeEngineSink::attachTable(*reply, table);
    // With no request fields the reply itself is returned; otherwise withRequest builds the reply
    // that carries those fields.
    return request.empty() ? std::move(reply) : FakeEngineSink::withRequest(*reply, request);
}

QVariantMap notice(const QString& reqType)
{
    return {{QStringLiteral("reqType"), reqType}};
}

Cache::Cache(const CustomInfo* customInfo)
    : account(accounts.logIn(TradeAccountFixture::realAccount()))
{
    CacheDataObject::Collaborators with;
    with.center = &accounts.center;
    with.calendar = calendar.get();
    // A null customInfo falls back to the account fixture's own customisation.
    with.customInfo = customInfo ? customInfo : accounts.customInfo;
    with.quoteService = &quotes;
    with.pushPool = &pushPool;
    cache = std::make_shared<CacheDataObject>(account, with);
    // Building the cache must have made exactly one calendar download.
    EXPECT_TRUE(days.downloadsHandled(1));
}

bool Cache::announced(int count)
{
    // The count is cumulative since the spy was last cleared, not counted from this call.
    return waitFor([&] { return ready.count(DataReady) >= count; });
}

void Cache::drainGuiQueue()
{
    EXPECT_TRUE(mainQueueDrained());
}

ZichanDataModel Cache::figures() const
{
    // Holding the account's user-info lock while copying keeps a worker's write from landing in
    // the middle of the copy.
    const auto details = account->lockUserInfo();
    return account->getUserInfo().zichanData();
}

bool Cache::dealsAsked(std::optional<qint64> serverTime)
{
    TradeCalendarFixture::answerServerTime(*account, serverTime);
    return waitFor([&] { return sentRequests().back().value(QStringLiteral("req_type")) == QStringLiteral("1538"); });
}

std::unique_ptr<CTradeDataTableNew> Cache::copyOf(qint64 type, const QString& command) const
{
    auto table = std::make_unique<CTradeDataTableNew>();
    // Returns a new table, owned by the caller, that the cache fills with its data for this type
    // and command.
    cache->copyTableData(table.get(), type, command);
    return table;
}

} // namespace cachetest
