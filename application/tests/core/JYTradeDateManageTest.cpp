/*
 * Checks JYTradeDateManage, which keeps the current year's trading days, answers questions about
 * them and asks the active trade account for the server time. The pure helpers are called
 * directly. The rest runs against TradeCalendarFixture, which supplies a fake clock, download
 * service, defaults store and documents folder, along with fake accounts and an engine sink that
 * delivers replies on another thread. A calendar starts from its kept copy when that copy is fresh
 * and of the current Beijing year; otherwise it downloads the year and keeps the result with a
 * refresh stamp. A successful server-time query answers its block on the GUI thread, and a failed
 * one answers at once on the reply's thread.
 */
#include "Trade/JYTradeDateManage.h"

#include "FakeEngineSink.h"
#include "MainQueueDrain.h"
#include "QStringPrinting.h"
#include "ScopedTimeZone.h"
#include "ScriptedCommumodule.h"
#include "TradeAccountFixture.h"
#include "TradeCalendarFixture.h"
#include "WaitFor.h"

#include "Platform/PropertyList.h"
#include "Trade/CacheDataObject.h"
#include "Trade/TradeReqType.h"

#include "trade_client/CTradeResponse.h"

#include <QDateTime>
#include <QThread>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <ctime>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Every wall time in these tests is read in this zone, so results don't depend on the zone the
// process runs in.
const QTimeZone Beijing("Asia/Shanghai");

qint64 beijingSeconds(int year, int month, int day, int hour, int minute)
{
    // Builds epoch seconds from a Beijing wall time. For example, 2024-01-01 07:30 here is still
    // 2023-12-31 in New York, which the download test relies on.
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Beijing).toSecsSinceEpoch();
}

// The answers a server-time block got, and on which threads.
struct BlockCalls
{
    // Every block returned here records into this one object, so several requests can share it.
    // The mutex is needed because failed queries call the block from the reply's thread.
    JYTradeDateManage::SucceedBlock block()
    {
        return [this](const QString& serverTime) {
            const std::lock_guard lock(mutex);
            answers.append(serverTime);
            threads.push_back(QThread::currentThread());
        };
    }
    // Copies under the lock, so waitFor can poll while another thread appends.
    QStringList taken() const
    {
        const std::lock_guard lock(mutex);
        return answers;
    }

    mutable std::mutex mutex;
    QStringList answers;
    std::vector<QThread*> threads;
};

// A calendar whose kept copy (2024's first trading days) is fresh, so it starts without a
// download, and a sink that hands it replies on a worker thread.
struct KeptCalendar
{
    // The copy is kept with the current stamp before the calendar is made, so construction finds
    // it fresh and starts no download.
    KeptCalendar()
    {
        world.keep({u"20240102"_s, u"20240103"_s, u"20240105"_s}, world.localNow());
        calendar = world.makeCalendar(&users);
    }

    // An empty seconds argument sends a reply with no server time at all, which the no-server-time
    // test treats differently from a time of 0.
    int reply(const std::optional<qint64>& seconds, const FakeEngineSink::Values& values = {})
    {
        return sink.feed(TradeCalendarFixture::serverTimeReply(1, seconds, values));
    }

    TradeCalendarFixture world;
    // Declared before calendar, which is given its address, so it outlives the calendar.
    UserManager users;
    std::unique_ptr<JYTradeDateManage> calendar;
    // Declared last so it is destroyed first, before the calendar its callback calls into.
    FakeEngineSink sink{
        [this](CQLBaseResponse& response) { return calendar->OnTradeRsponceNotify(static_cast<CTradeResponse*>(&response)); }};
};

} // namespace

TEST(JYTradeDateManage, TheYearGoesInFrontOfMonthAndDayEntriesOnly)
{
    // Only four-character entries get the year in front, whether they are text or a number, so
    // 1231 becomes 20241231. Entries of eight or six characters pass through unchanged.
    const QVariantList reply{u"0104"_s, u"20240105"_s, 1231, u"202401"_s};
    EXPECT_EQ(JYTradeDateManage::tradeDatesOfReply(reply, u"2024"_s),
              (QStringList{u"20240104"_s, u"20240105"_s, u"20241231"_s, u"202401"_s}));
    // An empty list, a dictionary or JSON-looking text counts as no calendar at all and gives
    // nullopt, not an empty list.
    EXPECT_EQ(JYTradeDateManage::tradeDatesOfReply(QVariantList(), u"2024"_s), std::nullopt);
    EXPECT_EQ(JYTradeDateManage::tradeDatesOfReply(QVariantMap{{u"0104"_s, 1}}, u"2024"_s), std::nullopt);
    EXPECT_EQ(JYTradeDateManage::tradeDatesOfReply(u"[\"0104\"]"_s, u"2024"_s), std::nullopt);
}

TEST(JYTradeDateManage, ThePreviousTradingDayIsTheLatestEarlierEntryOrTheDateItself)
{
    // The list is unsorted on purpose: the answer is the latest entry before the date, not the
    // entry before it in the list.
    const QStringList days{u"20240105"_s, u"20240102"_s, u"20240103"_s, u"20240108"_s};
    struct Case
    {
        QString date;
        QString previous;
    };
    // A date before every entry, or equal to the earliest entry, answers itself; for example
    // 20231229 and 20240102 come back unchanged.
    const Case cases[] = {
        {u"20240104"_s, u"20240103"_s}, {u"20240108"_s, u"20240105"_s}, {u"20240201"_s, u"20240108"_s},
        {u"20240102"_s, u"20240102"_s}, {u"20231229"_s, u"20231229"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JYTradeDateManage::previousTradeDate(days, c.date), c.previous) << c.date.toStdString();
    EXPECT_EQ(JYTradeDateManage::previousTradeDate(QStringList(), u"20240104"_s), u"20240104"_s);
    // An empty calendar answers with the date itself, but a missing one answers with an empty
    // string, so callers can tell them apart.
    EXPECT_EQ(JYTradeDateManage::previousTradeDate(std::nullopt, u"20240104"_s), u""_s) << "no calendar";
}

TEST(JYTradeDateManage, TheTimeOfDayRangesAreReadInBeijingWhateverTheProcessZone)
{
    // The process zone moves to New York, twelve hours behind Beijing in June, so reading
    // process-local time would put these hours in the wrong range.
    const ScopedTimeZone newYork("America/New_York");
    KeptCalendar k;
    struct Case
    {
        int hour;
        int minute;
        bool early;
        bool day;
    };
    // The bounds are: 00:00 is in neither range, 00:01 through 08:30 is early, 08:31 through 19:59
    // is day, and 20:00 is in neither again.
    const Case cases[] = {
        {0, 0, false, false}, {0, 1, true, false},  {8, 30, true, false},
        {8, 31, false, true}, {19, 59, false, true}, {20, 0, false, false},
    };
    for (const Case& c : cases) {
        const QString timestamp = QString::number(beijingSeconds(2024, 6, 12, c.hour, c.minute));
        EXPECT_EQ(k.calendar->isTimeBetween0000And8300WithTimestamp(timestamp), c.early) << c.hour << ":" << c.minute;
        EXPECT_EQ(k.calendar->isTimeBetween8300And2000WithTimestamp(timestamp), c.day) << c.hour << ":" << c.minute;
    }
    // The no-value spellings give false for both ranges rather than being read as timestamp 0.
    for (const QString& none : {u""_s, u"NULL"_s, u"NUL"_s}) {
        EXPECT_FALSE(k.calendar->isTimeBetween0000And8300WithTimestamp(none));
        EXPECT_FALSE(k.calendar->isTimeBetween8300And2000WithTimestamp(none));
    }
}

TEST(JYTradeDateManage, StartsFromTheKeptCopyAndAnswersWithIt)
{
    KeptCalendar k;
    EXPECT_TRUE(k.calendar->isTradeDayWithDate(u"20240103"_s));
    EXPECT_FALSE(k.calendar->isTradeDayWithDate(u"20240104"_s));
    EXPECT_FALSE(k.calendar->isTradeDayWithDate(u"NULL"_s));
    // The day before 20240105 is 20240103 because 20240104 is not among the kept days.
    EXPECT_EQ(k.calendar->getPreviousTradeDateWithDate(u"20240105"_s), u"20240103"_s);
    EXPECT_EQ(k.calendar->getPreviousTradeDateWithDate(u"20240102"_s), u"20240102"_s) << "the first entry";
    EXPECT_EQ(k.world.client.requested(), 0) << "a fresh copy is not fetched again";
}

TEST(JYTradeDateManage, WithoutACalendarThereIsNoTradingDayAndNoPreviousOne)
{
    TradeCalendarFixture world;
    // The download server refuses, so the one download attempt fails and the calendar is left with
    // no days.
    world.server.setMode(FakeHttpServer::Mode::Refuse);
    const std::unique_ptr<JYTradeDateManage> calendar = world.makeCalendar();
    ASSERT_TRUE(world.downloadsHandled(1));
    EXPECT_EQ(calendar->currentYearAllTradeDateAry(), std::nullopt);
    EXPECT_FALSE(calendar->isTradeDayWithDate(u"20240104"_s));
    EXPECT_EQ(calendar->getPreviousTradeDateWithDate(u"20240104"_s), u""_s);
    EXPECT_EQ(world.lastRefresh(), u""_s) << "a failed download leaves the next start to try again";
}

TEST(JYTradeDateManage, ADownloadKeepsTheYearsDaysAndItsTime)
{
    const ScopedTimeZone newYork("America/New_York");
    TradeCalendarFixture world;
    // The service mixes month-day entries and full entries; the kept list holds all of them with
    // the year in front.
    world.service.setDays({u"0104"_s, u"20240105"_s, u"0108"_s});
    // 07:30 in Beijing, still the evening before in New York.
    world.clock.setNow(QDateTime::fromSecsSinceEpoch(beijingSeconds(2024, 1, 1, 7, 30)));
    const std::unique_ptr<JYTradeDateManage> calendar = world.makeCalendar();
    ASSERT_TRUE(world.downloadsHandled(1));
    // The year asked for is Beijing's 2024, not New York's 2023.
    EXPECT_EQ(world.service.requestedYears(), QStringList{u"2024"_s});
    const QStringList days{u"20240104"_s, u"20240105"_s, u"20240108"_s};
    EXPECT_EQ(calendar->currentYearAllTradeDateAry(), days);
    // The refresh stamp is the local clock at download time, written as seconds in text.
    EXPECT_EQ(world.lastRefresh(), QString::number(world.localNow()));
    const QString file = world.documents.filePath(u"JYCurrentYearAllTradeDate/JY_CurrentYearAllTradeDate_ArrayName"_s);
    // The kept file is a property-list array of the full eight-character days.
    EXPECT_EQ(PropertyList::readArray(file), QVariant(days).toList());
    EXPECT_EQ(world.makeCalendar()->currentYearAllTradeDateAry(), days) << "the next start reads the kept copy";
}

TEST(JYTradeDateManage, ANewYearFetchesItsCalendarAtOnceAndAYoungCopyIsKept)
{
    const ScopedTimeZone newYork("America/New_York");
    TradeCalendarFixture world;
    // This is 23:30 on the last day of 2024 in Beijing, so the first calendar downloads 2024.
    world.clock.setNow(QDateTime::fromSecsSinceEpoch(beijingSeconds(2024, 12, 31, 23, 30)));
    const std::unique_ptr<JYTradeDateManage> lastYears = world.makeCalendar();
    ASSERT_TRUE(world.downloadsHandled(1));
    // One hour later the year has changed, so the new calendar fetches 2025 at once even though
    // the copy is only an hour old.
    world.clock.setNow(QDateTime::fromSecsSinceEpoch(beijingSeconds(2025, 1, 1, 0, 30)));
    const std::unique_ptr<JYTradeDateManage> calendar = world.makeCalendar();
    ASSERT_TRUE(world.downloadsHandled(2));
    EXPECT_EQ(world.service.requestedYears(), (QStringList{u"2024"_s, u"2025"_s}));
    EXPECT_EQ(calendar->currentYearAllTradeDateAry()->front(), u"20250101"_s);

    struct Case
    {
        qint64 age;
        bool due;
    };
    world.clock.setNow(QDateTime::fromSecsSinceEpoch(beijingSeconds(2025, 6, 2, 10, 0)));
    // An age of exactly RefreshAfterSeconds is not yet due; one second more is.
    for (const Case& c : {Case{JYTradeDateManage::RefreshAfterSeconds, false}, Case{JYTradeDateManage::RefreshAfterSeconds + 1, true}}) {
        world.keep({u"20250102"_s}, world.localNow() - c.age);
        EXPECT_EQ(calendar->isShouldRefreshDataWithWithTimestamp(world.localNow()), c.due) << c.age;
    }
    // A stamp that reads NULL counts as no stamp, so a refresh is due.
    world.defaults.setObject(u"NULL"_s, QLatin1String(JYTradeDateManage::LastRefreshKey));
    EXPECT_TRUE(calendar->isShouldRefreshDataWithWithTimestamp(world.localNow()));
}

TEST(JYTradeDateManage, ANonArrayOrEmptyReplyChangesNothing)
{
    for (const auto variant : {FakeTradeCalendarService::Variant::EmptyArray, FakeTradeCalendarService::Variant::NotArray}) {
        TradeCalendarFixture world;
        // This is one second past the refresh age, so starting the calendar downloads.
        const qint64 monthAgo = world.localNow() - JYTradeDateManage::RefreshAfterSeconds - 1;
        world.keep({u"20240301"_s}, monthAgo);
        world.service.setVariant(variant);
        const std::unique_ptr<JYTradeDateManage> calendar = world.makeCalendar();
        ASSERT_TRUE(world.downloadsHandled(1));
        EXPECT_EQ(world.client.succeeded(), 1) << "taken as JSON although served as text/plain";
        // Neither an empty array nor a reply that isn't an array replaces the kept days or the
        // stamp, so the stamp stays as old as before.
        EXPECT_EQ(calendar->currentYearAllTradeDateAry(), QStringList{u"20240301"_s});
        EXPECT_EQ(world.lastRefresh(), QString::number(monthAgo));
        EXPECT_EQ(world.makeCalendar()->currentYearAllTradeDateAry(), QStringList{u"20240301"_s});
    }
}

TEST(JYTradeDateManage, ServerTimeIsAskedOfTheActiveAccountAndAnsweredOnTheGuiThread)
{
    TradeAccountFixture accounts;
    // A logged-in account is the active one that the calendar sends through.
    const std::shared_ptr<RecordingUserModel> account = accounts.logIn(TradeAccountFixture::realAccount());
    TradeCalendarFixture world;
    world.keep({u"20240102"_s}, world.localNow());
    const std::unique_ptr<JYTradeDateManage> calendar = world.makeCalendar(&accounts.users);
    BlockCalls calls;
    struct Case
    {
        std::optional<QString> stock;  // none: no order stock
        QString asked;
    };
    // The order stock 600000 is asked for as given; no stock, the five-character 60000 and NULL
    // all fall back to 000001.
    const Case cases[] = {
        {std::nullopt, u"000001"_s}, {u"600000"_s, u"600000"_s}, {u"60000"_s, u"000001"_s}, {u"NULL"_s, u"000001"_s}};
    for (const Case& c : cases) {
        account->getCacheDataObject().setNowStockInfo(c.stock ? QVariantMap{{u"StockCode"_s, *c.stock}} : QVariantMap());
        calendar->requestQuotaDateTimeWithSucceedBlock(calls.block());
        const RecordingUserModel::SentRequest sent = account->sentRequests().back();
        EXPECT_EQ(sent.value(u"req_type"_s), u"1025"_s);
        EXPECT_EQ(sent.value(u"stockcode"_s), c.asked);
        EXPECT_EQ(sent.value(u"amount"_s), u"5"_s);
        EXPECT_EQ(sent.instanceId, calendar->getInstanceID());
        EXPECT_FALSE(sent.needPush);
        EXPECT_TRUE(sent.sentBy(*calendar));
    }
    const qint64 morning = beijingSeconds(2024, 3, 4, 9, 30);
    // One reply is delivered to the account. The block must run on the test's own thread, the GUI
    // thread here, and receive the seconds as text.
    TradeCalendarFixture::answerServerTime(*account, morning);
    ASSERT_TRUE(waitFor([&] { return !calls.taken().isEmpty(); }));
    EXPECT_EQ(calls.taken(), QStringList{QString::number(morning)});
    EXPECT_EQ(calls.threads.front(), QThread::currentThread());
    EXPECT_EQ(world.client.requested(), 0) << "the same year, and the copy is fresh";
}

TEST(JYTradeDateManage, WithoutAnActiveAccountNothingIsSentAndTheBlockNeverRuns)
{
    TradeAccountFixture accounts;
    // newAccount is not logged in, so there is no active account to send through.
    const std::shared_ptr<RecordingUserModel> account = accounts.newAccount();
    KeptCalendar k;
    const std::unique_ptr<JYTradeDateManage> calendar = k.world.makeCalendar(&accounts.users);
    BlockCalls calls;
    calendar->requestQuotaDateTimeWithSucceedBlock(calls.block());
    // Draining the main queue first lets any queued answer run before the checks, so an empty
    // result means there was no answer, not a late one.
    EXPECT_TRUE(mainQueueDrained());
    EXPECT_TRUE(account->sentRequests().empty());
    EXPECT_TRUE(TradeAccountFixture::sessionOf(*account).dataRequests().empty());
    EXPECT_TRUE(calls.taken().isEmpty());
}

TEST(JYTradeDateManage, NoServerTimeIsAnsweredEmptyAndTheYearComesFromTheQuoteClock)
{
    // Half past midnight on New Year's Day in Beijing, still 2024 in New York.
    const ScopedTimeZone newYork("America/New_York");
    // Given as the login's server time, this supplies the year when the reply carries no usable
    // time.
    const qint64 quoteNow = beijingSeconds(2025, 1, 1, 0, 30);
    const qint64 firstServerTime = JYTradeDateManage::NoServerTimeUpTo + 1;
    struct Case
    {
        std::optional<qint64> svrTime;
        QString answer;
        QStringList fetched;
        bool stampedByLocalClock;
    };
    // A server time of 0, or any time up to NoServerTimeUpTo, is answered empty. The year 2025 is
    // then taken from the quote clock, so the 2024 copy is replaced and stamped by the local
    // clock. A reply with no time answers empty and fetches nothing. The first larger time is
    // answered as is, fetches its own year and becomes the stamp.
    const Case cases[] = {
        {JYTradeDateManage::NoServerTimeUpTo, u""_s, {u"2025"_s}, true},
        {0, u""_s, {u"2025"_s}, true},
        {std::nullopt, u""_s, {}, false},
        {firstServerTime, QString::number(firstServerTime), {u"2000"_s}, false},
    };
    for (const Case& c : cases) {
        KeptCalendar k;
        const QString keptStamp = k.world.lastRefresh();
        // Moving the clock on by a minute makes a local-clock stamp differ from the kept one.
        k.world.clock.setNow(k.world.clock.now().addSecs(60));
        k.world.login.setServerTime(quoteNow);
        BlockCalls calls;
        k.calendar->requestQuotaDateTimeWithSucceedBlock(calls.block());
        k.reply(c.svrTime);
        ASSERT_TRUE(waitFor([&] { return !calls.taken().isEmpty(); }));
        SCOPED_TRACE(c.svrTime ? *c.svrTime : -1);
        EXPECT_EQ(calls.taken(), QStringList{c.answer});
        EXPECT_EQ(k.world.client.requested(), c.fetched.size());
        // Waits for exactly as many downloads as years are expected, which is none when the reply
        // carries no time.
        ASSERT_TRUE(k.world.downloadsHandled(int(c.fetched.size())));
        EXPECT_EQ(k.world.service.requestedYears(), c.fetched);
        const QString stamp = c.stampedByLocalClock ? QString::number(k.world.localNow())
                              : c.fetched.isEmpty()  ? keptStamp
                                                     : c.answer;
        EXPECT_EQ(k.world.lastRefresh(), stamp);
    }
}

TEST(JYTradeDateManage, AFailedQueryAnswersEmptyAtOnceAndAPushIsIgnored)
{
    KeptCalendar k;
    BlockCalls calls;
    k.calendar->requestQuotaDateTimeWithSucceedBlock(calls.block());
    // An error code makes the calendar answer an empty string on the sink's worker thread before
    // feed returns, without going through the GUI queue.
    EXPECT_EQ(k.reply(beijingSeconds(2024, 3, 4, 9, 30), {{"errorcode", "-7"}, {"errormsg", "refused"}}), 1);
    ASSERT_EQ(calls.taken(), QStringList{u""_s}) << "before the delivery returned";
    EXPECT_NE(calls.threads.front(), QThread::currentThread()) << "on the reply's thread";

    // Neither a push reply nor a reply of another type may call the block again.
    k.reply(beijingSeconds(2024, 3, 4, 9, 31), {{"push_reply", "1"}});
    k.sink.feed(FakeEngineSink::reply(TradeReqType::Funds, 2));
    EXPECT_TRUE(mainQueueDrained());
    EXPECT_EQ(calls.taken().size(), 1) << "neither a push nor another reply type answers";
}

TEST(JYTradeDateManage, ARepliedQueryOutlivedByNoCalendarIsDropped)
{
    BlockCalls calls;
    {
        KeptCalendar k;
        k.calendar->requestQuotaDateTimeWithSucceedBlock(calls.block());
        // The successful answer is queued for the main thread. The calendar is reset before that
        // queue runs, so the queued answer finds no calendar and is dropped.
        k.reply(beijingSeconds(2024, 3, 4, 9, 30));
        k.calendar.reset();
    }
    EXPECT_TRUE(mainQueueDrained());
    EXPECT_TRUE(calls.taken().isEmpty());
}

TEST(JYTradeDateManage, ACalendarGoneBeforeTheAccountRepliesHearsNeitherAnswer)
{
    TradeAccountFixture accounts;
    const std::shared_ptr<RecordingUserModel> account = accounts.logIn(TradeAccountFixture::realAccount());
    TradeCalendarFixture world;
    world.keep({u"20240102"_s}, world.localNow());
    std::unique_ptr<JYTradeDateManage> calendar = world.makeCalendar(&accounts.users);
    BlockCalls calls;
    calendar->requestQuotaDateTimeWithSucceedBlock(calls.block());
    // Each request gets a new context ID. Keeping both lets the test answer one with an error and
    // the other with a time.
    const unsigned int failing = TradeAccountFixture::sessionOf(*account).lastContextId();
    calendar->requestQuotaDateTimeWithSucceedBlock(calls.block());
    const unsigned int answered = TradeAccountFixture::sessionOf(*account).lastContextId();
    // Both replies arrive after the calendar is gone, so neither the immediate error path nor the
    // queued success may reach the block.
    calendar.reset();
    TradeAccountFixture::deliver(*account,
                                 TradeCalendarFixture::serverTimeReply(failing, std::nullopt, {{"errorcode", "-7"}}));
    TradeAccountFixture::deliver(*account,
                                 TradeCalendarFixture::serverTimeReply(answered, beijingSeconds(2024, 3, 4, 9, 30)));
    EXPECT_TRUE(mainQueueDrained());
    EXPECT_TRUE(calls.taken().isEmpty());
}

TEST(JYTradeDateManage, TheBlockCanBeReplacedWhileAFailedQueryCallsIt)
{
    KeptCalendar k;
    BlockCalls calls;
    k.calendar->requestQuotaDateTimeWithSucceedBlock(calls.block());
    constexpr int Rounds = 50;
    // The worker thread's 50 failed replies each call the current block while the main thread
    // replaces that block 50 times.
    std::thread replies([&] {
        for (int round = 0; round < Rounds; ++round)
            k.calendar->OnTradeRsponceNotify(
                TradeCalendarFixture::serverTimeReply(1, std::nullopt, {{"errorcode", "-1"}}).get());
    });
    for (int round = 0; round < Rounds; ++round)
        k.calendar->requestQuotaDateTimeWithSucceedBlock(calls.block());
    replies.join();
    // Every block records into the same calls, so each failed reply must answer exactly once,
    // whichever block it found.
    EXPECT_EQ(calls.taken().size(), Rounds);
}

TEST(JYTradeDateManage, TheProcessRunsOnBeijingTime)
{
    const ScopedTimeZone newYork("America/New_York");
    // setProcessTimeZone sets TZ to Asia/Shanghai, so C library local time becomes Beijing time
    // and noon there reads as hour 12 on the 12th.
    JYTradeDateManage::setProcessTimeZone();
    EXPECT_EQ(qgetenv("TZ"), "Asia/Shanghai");
    const std::time_t noonInBeijing = beijingSeconds(2024, 6, 12, 12, 0);
    std::tm local{};
    localtime_r(&noonInBeijing, &local);
    EXPECT_EQ(local.tm_hour, 12);
    EXPECT_EQ(local.tm_mday, 12);
}
