#include "Deep_Layer/MacDataService.h"
#include "Deep_Layer/MacDataServiceSocketTransport.h"
#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/QuoteRecord.h"
#include "Deep_Layer/SubscribeDataPool.h"
#include "Public/QueryQuotaDataModule.h"

#include "FakeDataService.h"
#include "FakeTimerFactory.h"
#include "RecordingQuotaDelegate.h"
#include "WaitFor.h"
#include "quote/FakeQuoteServer.h"
#include "quote/PriceRow.h"

#include <gtest/gtest.h>

namespace {
using Records = QHash<QString, QuoteRecord>;

QList<QuoteRecord> keys(const QStringList& stockKeys)
{
    QList<QuoteRecord> rows;
    for (const QString& key : stockKeys) {
        QuoteRecord record;
        record.set(5, QuoteValue(key));
        rows.append(record);
    }
    return rows;
}

QString dataRequest(long instance, const QString& codes, const QString& market)
{
    return QStringLiteral("id=1&instance=%1&zipversion=3&codelist=").arg(instance) + codes + "&market=" + market
        + "&datatype=5,10";
}

struct QuotaQueryFixture
{
    explicit QuotaQueryFixture(bool handlesPushes = true) : delegate(handlesPushes) { module.setDelegate(&delegate); }

    void query(const QStringList& codes, bool subscribe = false) { module.queryDataItems({5, 10}, codes, subscribe); }
    void answerLookup(const QStringList& stockKeys) { service.injectRecords(module.instanceQueryMarket(), keys(stockKeys)); }
    // The query of 600000 (USHA) and 000001 (USZA), looked up.
    void queryTwoMarkets(bool subscribe = false)
    {
        query({"600000", "000001"}, subscribe);
        answerLookup({"USHA600000", "USZA000001"});
    }

    FakeDataService service;
    SubscribeDataPool pool{&service};
    RecordingQuotaDelegate delegate;
    QueryQuotaDataModule module{&service, &pool};
};
}

TEST(QueryQuotaDataModule, AsksPerMarketUnderConsecutiveIdsAndAnswersOnceAllAreBack)
{
    enum Step { AnswerFirst, AnswerSecond, FailFirst, FailSecond };
    const QList<std::pair<Step, Step>> orders = {
        {AnswerFirst, AnswerSecond}, {AnswerSecond, AnswerFirst}, {FailFirst, AnswerSecond}, {FailSecond, AnswerFirst}};
    for (const auto& [one, two] : orders) {
        SCOPED_TRACE(testing::Message() << one << " then " << two);
        QuotaQueryFixture f;
        f.queryTwoMarkets();
        const long begin = f.module.instanceBegin();
        const long lookup = f.module.instanceQueryMarket();
        EXPECT_TRUE(lookup < begin || lookup >= begin + 2);
        EXPECT_EQ(f.module.instance(), begin + 2);
        EXPECT_EQ(f.service.writtenTexts(),
                  QStringList({QStringLiteral("id=9&instance=%1&zipversion=3&codelist=600000,000001").arg(lookup),
                               dataRequest(begin, "600000", "USHA"), dataRequest(begin + 1, "000001", "USZA")}));
        for (const FakeDataServiceWrite& write : f.service.writes())
            EXPECT_EQ(write.timeoutSeconds, 10.0);

        const auto run = [&](Step step) {
            switch (step) {
            case AnswerFirst: f.service.injectRecords(begin, {priceRow("USHA600000", 7.12)}); break;
            case AnswerSecond: f.service.injectRecords(begin + 1, {priceRow("USZA000001", 10.45)}); break;
            case FailFirst: f.service.injectFailure(begin); break;
            case FailSecond: f.service.injectFailure(begin + 1); break;
            }
        };
        run(one);
        EXPECT_TRUE(f.delegate.answers.isEmpty());
        run(two);
        Records expected;
        if (one != FailFirst)
            expected.insert("600000", priceRow("USHA600000", 7.12));
        if (one != FailSecond)
            expected.insert("000001", priceRow("USZA000001", 10.45));
        EXPECT_EQ(f.delegate.answers, QList<Records>({expected}));
    }
}

TEST(QueryQuotaDataModule, GivesNoAnswerWithoutADataRequest)
{
    QuotaQueryFixture failed;
    failed.query({"600000"});
    failed.service.injectFailure(failed.module.instanceQueryMarket());

    QuotaQueryFixture outside;
    outside.query({"00700", "1A0001"});
    outside.answerLookup({"UHKM00700", "UIFF1A0001"});

    for (QuotaQueryFixture* f : {&failed, &outside}) {
        EXPECT_EQ(f->service.writes().size(), 1);
        EXPECT_TRUE(f->delegate.answers.isEmpty());
        EXPECT_EQ(f->module.instance(), f->module.instanceBegin());
    }
}

TEST(QueryQuotaDataModule, DoesNotCountADataAnswerThatIsNotARecordTable)
{
    QuotaQueryFixture f;
    f.query({"600000"});
    f.answerLookup({"USHA600000"});
    f.service.injectText(f.module.instanceBegin(), "pricedecimal=2&");
    EXPECT_TRUE(f.delegate.answers.isEmpty());

    f.service.injectRecords(f.module.instanceBegin(), {priceRow("USHA600000", 7.12)});
    EXPECT_EQ(f.delegate.answers.size(), 1);
}

TEST(QueryQuotaDataModule, HandsTheLatestPushedRecordOfEveryCode)
{
    QuotaQueryFixture f;
    f.queryTwoMarkets(true);
    f.service.injectRecords(f.module.instanceBegin(), {});
    f.service.injectRecords(f.module.instanceBegin() + 1, {});
    f.service.injectPush(10001, {priceRow("USHA600000", 7.1)});
    f.service.injectPush(10001, {priceRow("USZA000001", 10.4)});
    f.service.injectPush(10001, {priceRow("USHA600000", 7.3)});

    ASSERT_EQ(f.delegate.pushes.size(), 3);
    EXPECT_EQ(f.delegate.pushes[2], Records({{"600000", priceRow("USHA600000", 7.3)}, {"000001", priceRow("USZA000001", 10.4)}}));
}

TEST(QueryQuotaDataModule, SubscribesItsCodesPerMarketOnceAnsweredAndCancelsThemOnRequest)
{
    QuotaQueryFixture f;
    f.queryTwoMarkets(true);
    f.service.clearRecords();
    f.service.injectRecords(f.module.instanceBegin(), {});
    f.service.injectRecords(f.module.instanceBegin() + 1, {});
    const QString add = QStringLiteral("id=10001&instance=10001&zipversion=3&action=add&codelist=");
    const QString remove = QStringLiteral("id=10001&instance=10001&zipversion=3&action=delete&codelist=");
    EXPECT_EQ(f.service.writtenTexts(),
              QStringList({add + "600000&market=USHA&datatype=5,10", add + "000001&market=USZA&datatype=5,10"}));

    f.service.clearRecords();
    f.module.disSubscribe();
    EXPECT_EQ(f.service.writtenTexts(), QStringList({remove + "600000&market=USHA", remove + "000001&market=USZA"}));
    EXPECT_EQ(f.pool.entryCount(), 0);
}

TEST(QueryQuotaDataModule, DestroyedModuleLeavesThePoolAndTheService)
{
    FakeDataService service;
    SubscribeDataPool pool(&service);
    auto module = std::make_unique<QueryQuotaDataModule>(&service, &pool);
    module->queryDataItems({5, 10}, {"600000"}, true);
    service.injectRecords(module->instanceQueryMarket(), keys({"USHA600000"}));
    service.injectRecords(module->instanceBegin(), {});
    service.clearRecords();

    module.reset();
    EXPECT_EQ(service.writtenTexts(),
              QStringList({QStringLiteral("id=10001&instance=10001&zipversion=3&action=delete&codelist=600000&market=USHA")}));
    EXPECT_TRUE(service.mapTable().keys() == QList<long>({10001}));
}

TEST(QueryQuotaDataModule, IgnoresAnswersToThePreviousQuery)
{
    QuotaQueryFixture f;
    f.query({"600000"});
    f.answerLookup({"USHA600000"});
    const long oldData = f.module.instanceBegin();
    const long oldLookup = f.module.instanceQueryMarket();

    f.query({"000001"});
    EXPECT_FALSE(f.service.mapTable().contains(oldData));
    // Also handed over directly, past the data service: the module itself drops them.
    const auto oldAnswer = f.service.injectRecords(oldData, {priceRow("USHA600000", 7.12)});
    const auto oldLookupAnswer = f.service.injectRecords(oldLookup, keys({"USHA600000"}));
    f.module.receiveStuffData(oldAnswer);
    f.module.receiveStuffData(oldLookupAnswer);
    f.module.failToReceiveStuffData(oldData);
    EXPECT_TRUE(f.delegate.answers.isEmpty());
    EXPECT_EQ(f.service.writes().size(), 3);

    f.answerLookup({"USZA000001"});
    f.service.injectRecords(f.module.instanceBegin(), {priceRow("USZA000001", 10.45)});
    EXPECT_EQ(f.delegate.answers, QList<Records>({{{"000001", priceRow("USZA000001", 10.45)}}}));
}

TEST(QueryQuotaDataModule, CountsEachDataIdOfTheQueryOnce)
{
    QuotaQueryFixture f;
    f.queryTwoMarkets();
    f.service.injectRecords(f.module.instanceBegin(), {priceRow("USHA600000", 7.12)});
    f.service.injectRecords(f.module.instanceBegin(), {priceRow("USHA600000", 7.13)});
    f.service.injectFailure(f.module.instanceBegin());
    EXPECT_TRUE(f.delegate.answers.isEmpty());
}

// A page that leaves while its query is open sends nothing more: answers that come later, by the
// data service or handed over directly, neither ask on nor subscribe nor reach the delegate.
TEST(QueryQuotaDataModule, AnswersAfterDisSubscribeAskAndSubscribeNothing)
{
    for (const bool lookedUp : {false, true}) {
        SCOPED_TRACE(lookedUp);
        QuotaQueryFixture f;
        f.query({"600000"}, true);
        if (lookedUp)
            f.answerLookup({"USHA600000"});
        const long lookup = f.module.instanceQueryMarket();
        const long data = f.module.instanceBegin();
        f.module.disSubscribe();
        f.service.clearRecords();

        const auto lookupAnswer = f.service.injectRecords(lookup, keys({"USHA600000"}));
        const auto dataAnswer = f.service.injectRecords(data, {priceRow("USHA600000", 7.12)});
        f.module.receiveStuffData(lookupAnswer);
        f.module.receiveStuffData(dataAnswer);
        EXPECT_TRUE(f.service.writes().isEmpty());
        EXPECT_TRUE(f.delegate.answers.isEmpty());
        EXPECT_EQ(f.pool.entryCount(), 0);
    }
}

TEST(QueryQuotaDataModule, DisSubscribeWithoutSubscriptionSendsNothing)
{
    QuotaQueryFixture never;
    never.module.disSubscribe();

    QuotaQueryFixture plain;
    plain.queryTwoMarkets();
    plain.service.clearRecords();
    plain.module.disSubscribe();

    EXPECT_TRUE(never.service.writes().isEmpty());
    EXPECT_TRUE(plain.service.writes().isEmpty());
}

TEST(QueryQuotaDataModule, KeepsTheFirstMarketOfACodeFoundTwice)
{
    QuotaQueryFixture f;
    f.query({"000001"}, true);
    f.answerLookup({"USHA000001", "USZA000001"});
    EXPECT_EQ(f.service.writtenTexts().mid(1), QStringList({dataRequest(f.module.instanceBegin(), "000001", "USHA")}));
    EXPECT_EQ(f.module.codesTable(), QList<QVariantMap>({{{"StockCode", "000001"}, {"Market", "USHA"}}}));

    f.service.injectRecords(f.module.instanceBegin(), {priceRow("USHA000001", 3051.2), priceRow("USZA000001", 10.45)});
    EXPECT_EQ(f.delegate.answers, QList<Records>({{{"000001", priceRow("USHA000001", 3051.2)}}}));
    EXPECT_TRUE(f.pool.entry("USHA", "000001"));
    EXPECT_FALSE(f.pool.entry("USZA", "000001"));

    f.module.receiveRealTimeData({priceRow("USZA000001", 10.5)});
    f.service.injectPush(10001, {priceRow("USHA000001", 3052)});
    ASSERT_EQ(f.delegate.pushes.size(), 2);
    EXPECT_TRUE(f.delegate.pushes[0].isEmpty());
    EXPECT_EQ(f.delegate.pushes[1], Records({{"000001", priceRow("USHA000001", 3052)}}));
}

TEST(QueryQuotaDataModule, LeavesRefusedCodesOutOfTheLookup)
{
    QuotaQueryFixture some;
    some.query({"600000", "60&0", "", "1,2"});
    QuotaQueryFixture none;
    none.query({"a=b", " "});

    EXPECT_EQ(some.service.writtenTexts(),
              QStringList({QStringLiteral("id=9&instance=%1&zipversion=3&codelist=600000").arg(some.module.instanceQueryMarket())}));
    EXPECT_TRUE(none.service.writes().isEmpty());
}

TEST(QueryQuotaDataModule, SkipsTheOptionalPushesAndForgetsADestroyedDelegate)
{
    QuotaQueryFixture f(false);
    f.queryTwoMarkets(true);
    f.service.injectRecords(f.module.instanceBegin(), {});
    f.service.injectRecords(f.module.instanceBegin() + 1, {});
    f.service.injectPush(10001, {priceRow("USHA600000", 7.1)});
    EXPECT_EQ(f.delegate.answers.size(), 1);
    EXPECT_TRUE(f.delegate.pushes.isEmpty());
    EXPECT_EQ(f.module.pushData().size(), 1);

    auto gone = std::make_unique<RecordingQuotaDelegate>(true);
    f.module.setDelegate(gone.get());
    gone.reset();
    EXPECT_EQ(f.module.delegate(), nullptr);
    f.service.injectPush(10001, {priceRow("USHA600000", 7.2)});
    EXPECT_EQ(f.module.pushData().value("600000"), priceRow("USHA600000", 7.2));
}

TEST(QueryQuotaDataModule, QueriesThroughTheQuoteServer)
{
    FakeTimerFactory timers;
    FakeQuoteServer server;
    ASSERT_TRUE(server.listen());
    MacDataService service{std::make_unique<MacDataServiceSocketTransport>(&timers)};
    SubscribeDataPool pool(&service);
    RecordingQuotaDelegate delegate;
    QueryQuotaDataModule module(&service, &pool);
    module.setDelegate(&delegate);
    service.connect(QStringLiteral("127.0.0.1"), server.port(), 5.0, nullptr, "login");
    module.queryDataItems({5, 10}, {"600000", "000001", "999999"});

    ASSERT_TRUE(waitFor([&] { return delegate.answers.size() == 1; }));
    EXPECT_EQ(server.requests().size(), 3);
    const Records& answer = delegate.answers[0];
    EXPECT_EQ(answer.keys().size(), 2);
    EXPECT_DOUBLE_EQ(answer.value("600000").get(10)->toDouble(), 7.12);
    EXPECT_EQ(answer.value("000001").get(5)->toText(), QStringLiteral("USZA000001"));
}
