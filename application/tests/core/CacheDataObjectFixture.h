#pragma once

#include "Deep_Layer/SubscribeDataPool.h"
#include "Trade/CacheDataObject.h"
#include "Trade/CTradeDataTableNew.h"
#include "Trade/JYTradeDateManage.h"
#include "Trade/UserInfoModel.h"

#include "FakeDataService.h"
#include "FakeEngineSink.h"
#include "NotificationSpy.h"
#include "TradeAccountFixture.h"
#include "TradeCalendarFixture.h"

#include "trade_client/CTradeResponse.h"

#include <QThread>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CTradeResponse;
class CustomInfo;

namespace cachetest {

inline const QString DataReady = QStringLiteral("data_ready");

// Column types of built reply tables, and money's display: width 12 with two decimals.
inline constexpr unsigned short TextColumn = 0x2000;
inline constexpr unsigned short IntegerColumn = 0x3000;
inline constexpr unsigned short DecimalColumn = 0x5000;
inline constexpr unsigned char Money = 0xC2;

// Row 0 of the funds reply's table, found by caption.
struct Funds
{
    double zzc = 1000;
    double zjye = 500;
    double djje = 20;
    double cqye = 480;
    double sjye = 500;
    double kyye = 480;
    double zsz = 4000;
    std::string hbdm = "0";
};

std::string fundsTable(const Funds& funds);

// A reply with its table and fields; with the fields of its request when there are any.
std::unique_ptr<CTradeResponse> replyOf(unsigned short type, const std::string& table,
                                        const FakeEngineSink::Values& values, const FakeEngineSink::Values& request);

QVariantMap notice(const QString& reqType);

// A logged-in account with a cache of its own, whose replies come on worker threads as the
// dispatch hands them over, whose calendar holds every weekday of 2024 and asks the server's time
// through the account, and whose quotes come from the fake data service. The customisation is the
// maker's unless one is given.
struct Cache
{
    explicit Cache(const CustomInfo* customInfo = nullptr);

    void deliver(std::unique_ptr<CTradeResponse> response) { sink.feed(std::move(response)); }
    // Runs the GUI thread's queue until the cache has announced that often in all.
    bool announced(int count);
    // Runs what the GUI thread has been given so far.
    void drainGuiQueue();
    ZichanDataModel figures() const;
    QVariantMap lastNotice() const { return ready.lastObject(DataReady).toMap(); }
    QThread* lastThread() const { return ready.threads().back(); }
    std::unique_ptr<CTradeDataTableNew> copyOf(qint64 type, const QString& command) const;
    std::vector<RecordingUserModel::SentRequest> sentRequests() const { return account->sentRequests(); }
    // Answers the calendar's server-time query and runs the GUI thread until the deals are asked.
    bool dealsAsked(std::optional<qint64> serverTime);

    TradeAccountFixture accounts;
    TradeCalendarFixture days;
    std::unique_ptr<JYTradeDateManage> calendar = days.makeCalendar(&accounts.users);
    FakeDataService quotes;
    SubscribeDataPool pushPool{&quotes};
    std::shared_ptr<RecordingUserModel> account;
    std::shared_ptr<CacheDataObject> cache;
    NotificationSpy ready{accounts.center, {DataReady}};
    FakeEngineSink sink{[this](CQLBaseResponse& response) {
        cache->saveSourceData(static_cast<CTradeResponse*>(&response));
        return 0;
    }};
};

} // namespace cachetest
