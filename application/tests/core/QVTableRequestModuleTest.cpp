#include "GUI_Layer/ViewController/公共组件/表格控制器/行情列表数据请求模块/BlockIdLinkCodeRequest.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/行情列表数据请求模块/CodesAndMarketRequest.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/行情列表数据请求模块/QVTableRequestModule.h"

#include "Deep_Layer/InstanceIdAllocator.h"
#include "Deep_Layer/MacDataService.h"
#include "Deep_Layer/MacDataServiceSocketTransport.h"
#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "Deep_Layer/SubscribeDataPool.h"

#include "FakeDataService.h"
#include "FakeTimerFactory.h"
#include "RecordingRequester.h"
#include "WaitFor.h"
#include "quote/FakeQuoteServer.h"
#include "quote/PriceRow.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
QList<QuoteRecord> rows(const QStringList& stockKeys)
{
    QList<QuoteRecord> records;
    for (const QString& key : stockKeys)
        records.append(priceRow(key));
    return records;
}

QVariantMap pair(const QString& market, const QString& code)
{
    return {{QStringLiteral("StockCode"), code}, {QStringLiteral("Market"), market}};
}

QStringList stockKeys(const QList<QuoteRecord>& records)
{
    QStringList keys;
    for (const QuoteRecord& record : records)
        keys.append(record.get(5) ? record.get(5)->toText() : QStringLiteral("<none>"));
    return keys;
}

QuoteRecord totalRows(int count)
{
    QuoteRecord extension;
    extension.set(34056, QuoteValue(count));
    return extension;
}

std::shared_ptr<PCDBFileDataModel> table(long instance, const QList<QuoteRecord>& records)
{
    auto model = std::make_shared<PCDBFileDataModel>();
    model->setArrBody(records);
    ReplyPacketHead head;
    head.setInstanceId(quint32(instance));
    model->setHead(head);
    return model;
}

QVariantMap blockParams(int blockId = 61437)
{
    return {{"sortbegin", 0}, {"sortcount", 20}, {"sortid", 199112}, {"blockid", blockId},
            {"datatype", QVariant::fromValue(QList<int>{5, 10})}};
}

QVariantMap codesParams(const QVariantList& pairs, const QList<int>& dataTypes = {5, 10})
{
    return {{"StockCodesAndMarket", pairs}, {"datatype", QVariant::fromValue(dataTypes)}};
}

struct Result
{
    QList<QuoteRecord> records;
    QuoteRecord extension;
};

struct TableRequestFixture
{
    TableRequestFixture() { module.request(0, {}, [this](const auto& records, const auto& ext) { results.append({records, ext}); }); }

    void requestBlock(long instance, const QVariantMap& params = blockParams())
    {
        InstanceIdAllocator::sharedInstance().setNextBase(instance);
        module.request(QVTableRequestModule::BlockServerPage, params);
    }
    void requestCodes(long instance, const QVariantList& pairs, const QList<int>& dataTypes = {5, 10})
    {
        InstanceIdAllocator::sharedInstance().setNextBase(instance);
        module.request(QVTableRequestModule::CodesData, codesParams(pairs, dataTypes));
    }
    // A page of a Shanghai and a Shenzhen stock under 3000.
    void requestTwoMarketPage()
    {
        requestBlock(3000);
        service.injectRecords(3000, rows({"USHA600000", "USZA000001", "USHA600519"}), totalRows(3000));
    }
    QList<long> writtenInstances() const
    {
        QList<long> instances;
        for (const FakeDataServiceWrite& write : service.writes())
            instances.append(write.instance);
        return instances;
    }
    int registrationsOfModule() const
    {
        int count = 0;
        for (const auto& requesters : service.mapTable())
            count += int(requesters.count(const_cast<QVTableRequestModule*>(&module)));
        return count;
    }

    FakeDataService service;
    SubscribeDataPool pool{&service};
    QVTableRequestModule module{&service, &pool};
    QList<Result> results;
};
}

TEST(QVTableRequestModule, SendsThePageTextsOfBlocksAndLinkedCodes)
{
    const QString page = "id=7&instance=123&zipversion=3&sortbegin=0&sortcount=20&sortorder=D&sortid=199112";
    const QVariantMap linked{{"sortbegin", 0}, {"sortcount", 20}, {"sortid", 199112}, {"linkcode", "BK0475"},
                             {"datatype", QVariantList{5, 10}}};
    QVariantMap ascending = blockParams();
    ascending.insert("sortorder", "A");
    const struct
    {
        const char* name;
        quint64 type;
        QVariantMap params;
        QString text;
    } cases[] = {
        {"BlockType1", 1, blockParams(), page + "&blockid=EFFD&reqflag=blockserver"},
        {"BlockType5", 5, blockParams(), page + "&blockid=EFFD&reqflag=blockserver"},
        {"Block54149", 5, blockParams(54149), page + "&blockid=D385&reqflag=blockserver"},
        {"Block4", 1, blockParams(4), page + "&blockid=4&reqflag=blockserver"},
        {"LowSixteenBits", 1, blockParams(0x3EFFD), page + "&blockid=EFFD&reqflag=blockserver"},
        {"Ascending", 5, ascending,
         QString(page).replace("sortorder=D", "sortorder=A") + "&blockid=EFFD&reqflag=blockserver"},
        {"Linked", 2, linked, page + "&linkcode=BK0475"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TableRequestFixture f;
        InstanceIdAllocator::sharedInstance().setNextBase(123);
        f.module.request(c.type, c.params);
        ASSERT_EQ(f.service.writes().size(), 1);
        EXPECT_EQ(f.service.writes()[0].text, c.text);
        EXPECT_EQ(f.service.writes()[0].instance, 123);
        EXPECT_EQ(f.service.writes()[0].timeoutSeconds, 10.0);
        EXPECT_EQ(f.service.writes()[0].delegate, &f.module);
    }
}

TEST(QVTableRequestModule, SendsNothingWithoutItsParametersOrForAnUnknownType)
{
    QVariantMap noDataTypes = blockParams();
    noDataTypes.remove("datatype");
    QVariantMap textDataTypes = blockParams();
    textDataTypes.insert("datatype", "5,10");
    QVariantMap numberLinkCode = blockParams();
    numberLinkCode.insert("linkcode", 475);
    const struct
    {
        const char* name;
        quint64 type;
        QVariantMap params;
    } cases[] = {
        {"NoDataTypes", 5, noDataTypes},       {"DataTypesAsText", 1, textDataTypes},
        {"NoLinkCode", 2, blockParams()},      {"LinkCodeNotText", 2, numberLinkCode},
        {"NoCodes", 4, blockParams()},         {"Type3", 3, blockParams()},
        {"Type6", 6, blockParams()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TableRequestFixture f;
        f.module.request(c.type, c.params);
        EXPECT_TRUE(f.service.writes().isEmpty());
        EXPECT_EQ(f.module.currentRequestType(), c.type);
    }
}

TEST(QVTableRequestModule, LeavesSixtySixOutOfEveryMarketButIndexFutures)
{
    TableRequestFixture f;
    f.requestCodes(2000, {pair("UIFF", "IF2612"), pair("USHA", "600000")}, {5, 10, 66});
    EXPECT_EQ(f.service.writtenTexts(),
              QStringList({"id=1&instance=2002&zipversion=3&codelist=IF2612&market=UIFF&datatype=5,10,66",
                           "id=1&instance=2002&zipversion=3&codelist=600000&market=USHA&datatype=5,10"}));
    EXPECT_EQ(f.module.codesAndMarketRequest()->dataTypes(), QList<int>({5, 10, 66}));
}

TEST(QVTableRequestModule, AsksForThePageDataPerMarketUnderOneDataInstance)
{
    TableRequestFixture f;
    f.requestTwoMarketPage();
    EXPECT_EQ(f.service.writtenTexts().mid(1),
              QStringList({"id=1&instance=3002&zipversion=3&codelist=600000,600519&market=USHA&datatype=5,10",
                           "id=1&instance=3002&zipversion=3&codelist=000001&market=USZA&datatype=5,10"}));
    EXPECT_EQ(f.writtenInstances(), QList<long>({3000, 3002, 3002}));

    f.module.receiveStuffData(table(3003, rows({"USHA600000"})));
    EXPECT_TRUE(f.results.isEmpty());
    f.module.receiveStuffData(table(3001, rows({"USZA000001"})));
    EXPECT_TRUE(f.results.isEmpty());
    f.service.injectRecords(3002, rows({"USHA600519", "USHA600000"}));
    ASSERT_EQ(f.results.size(), 1);
    EXPECT_EQ(stockKeys(f.results[0].records), QStringList({"USHA600000", "USZA000001", "USHA600519"}));
    EXPECT_EQ(f.results[0].extension, totalRows(3000));
}

TEST(QVTableRequestModule, ASecondRequestDropsTheRepliesOfTheFirst)
{
    TableRequestFixture f;
    f.requestTwoMarketPage();
    f.requestBlock(5000);
    f.service.injectRecords(3002, rows({"USHA600000", "USHA600519"}));
    f.module.receiveStuffData(table(3002, rows({"USZA000001"})));
    f.module.receiveStuffData(table(3000, rows({"USHA600000", "USZA000001"})));
    EXPECT_EQ(f.service.writes().size(), 4);
    EXPECT_TRUE(f.results.isEmpty());

    f.service.injectRecords(5000, rows({"USZA000001", "USHA600000"}), totalRows(2));
    f.service.injectRecords(5002, rows({"USHA600000"}));
    f.service.injectRecords(5002, rows({"USZA000001"}));
    ASSERT_EQ(f.results.size(), 1);
    EXPECT_EQ(stockKeys(f.results[0].records), QStringList({"USZA000001", "USHA600000"}));
}

TEST(QVTableRequestModule, ReadsThePageUpToTheFirstRecordWithoutATextKey)
{
    QuoteRecord noKey;
    noKey.set(10, QuoteValue(1.0));
    QuoteRecord numberKey;
    numberKey.set(5, QuoteValue(600000));
    const struct
    {
        const char* name;
        QuoteRecord third;
    } cases[] = {{"Missing", noKey}, {"NotText", numberKey}, {"Empty", priceRow("")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TableRequestFixture f;
        f.requestBlock(3000);
        f.service.injectRecords(3000, {priceRow("USHA600000"), priceRow("USZA000001"), c.third, priceRow("USHA600519")});
        EXPECT_EQ(f.module.blockIdOrLinkCodeRequest()->codesAndMarket(),
                  QVariantList({pair("USHA", "600000"), pair("USZA", "000001")}));
        EXPECT_EQ(f.service.writes().size(), 3);
    }
}

TEST(QVTableRequestModule, PutsRecordsInListOrder)
{
    const QVariantList sh{pair("USHA", "600000")}, sz{pair("USZA", "000001")};
    const struct
    {
        const char* name;
        QStringList records;
        QVariantList pairs;
        QStringList expected;
    } cases[] = {
        {"PageOrder", {"USZA000001", "USHA600519", "USHA600000"},
         {pair("USHA", "600000"), pair("USZA", "000001"), pair("USHA", "600519")},
         {"USHA600000", "USZA000001", "USHA600519"}},
        {"RecordMatchingNoPairDropped", {"USHA600000", "USHA601398", "USZA000001"}, sh + sz,
         {"USHA600000", "USZA000001"}},
        {"SameCodeOtherMarketDropped", {"USZA600000"}, sh, {}},
        {"PairWithoutRecordSkipped", {"USZA000001"}, sh + sz, {"USZA000001"}},
        {"PairTwiceYieldsItsRecordTwice", {"USHA600000", "USZA000001"}, sh + sz + sh,
         {"USHA600000", "USZA000001", "USHA600000"}},
        {"FirstOfEqualRecords", {"USHA600000", "USHA600000"}, sh, {"USHA600000"}},
        {"ItemThatIsNoPairSkipped", {"USHA600000"}, QVariantList{"USHA600000"} + sh, {"USHA600000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stockKeys(DataTypeRequest::inListOrder(rows(c.records), c.pairs)), c.expected);
    }
    QuoteRecord noKey;
    noKey.set(10, QuoteValue(1.0));
    EXPECT_TRUE(DataTypeRequest::inListOrder({noKey}, sh).isEmpty());
}

TEST(QVTableRequestModule, CountsAFailedMarketAsAnEmptyReply)
{
    TableRequestFixture f;
    f.requestTwoMarketPage();
    f.service.injectFailure(3002);
    EXPECT_TRUE(f.results.isEmpty());
    f.service.injectRecords(3002, rows({"USHA600519", "USHA600000"}));
    ASSERT_EQ(f.results.size(), 1);
    EXPECT_EQ(stockKeys(f.results[0].records), QStringList({"USHA600000", "USHA600519"}));
    EXPECT_EQ(f.results[0].extension, totalRows(3000));
}

TEST(QVTableRequestModule, AFailedOrEmptyPageAsksForNothing)
{
    for (bool fail : {true, false}) {
        SCOPED_TRACE(fail ? "failed page" : "empty page");
        TableRequestFixture f;
        f.requestBlock(3000);
        if (fail)
            f.service.injectFailure(3000);
        else
            f.service.injectRecords(3000, {}, totalRows(0));
        EXPECT_EQ(f.service.writes().size(), 1);
        f.module.failToReceiveStuffData(3001);
        EXPECT_TRUE(f.results.isEmpty());
    }
}

TEST(QVTableRequestModule, GivesTheDataOfCodesInTheGivenOrder)
{
    TableRequestFixture f;
    f.requestCodes(3000, {pair("USZA", "000001"), pair("USHA", "600000"), pair("USHA", "600519")});
    EXPECT_EQ(f.writtenInstances(), QList<long>({3002, 3002}));
    f.service.injectRecords(3002, rows({"USHA600000"}), totalRows(99));
    f.service.injectRecords(3002, rows({"USZA000001"}));
    ASSERT_EQ(f.results.size(), 1);
    EXPECT_EQ(stockKeys(f.results[0].records), QStringList({"USZA000001", "USHA600000"}));
    EXPECT_TRUE(f.results[0].extension.isEmpty());

    f.requestCodes(4000, {});
    EXPECT_EQ(f.service.writes().size(), 2);
}

TEST(QVTableRequestModule, ACodesRequestTakesOverFromAPendingPage)
{
    TableRequestFixture f;
    f.requestBlock(3000);
    f.requestCodes(3000, {pair("USHA", "600000")});
    f.module.receiveStuffData(table(3000, rows({"USHA600000", "USZA000001"})));
    f.service.injectRecords(3000, rows({"USHA600000", "USZA000001"}));
    EXPECT_EQ(f.service.writes().size(), 2);
    f.service.injectRecords(3001, rows({"USHA600000"}));
    ASSERT_EQ(f.results.size(), 1);
    EXPECT_EQ(stockKeys(f.results[0].records), QStringList({"USHA600000"}));
}

TEST(QVTableRequestModule, SubscribesPerMarketAndHandsPushesOnUnchanged)
{
    TableRequestFixture f;
    const QVariantList codes{pair("USHA", "600000"), pair("USZA", "000001"), pair("USHA", "600519")};
    f.module.subscribe(codes, {5, 10}, {});
    EXPECT_EQ(f.pool.entryCount(), 0);
    EXPECT_TRUE(f.service.writes().isEmpty());

    QList<QList<QuoteRecord>> pushes;
    f.module.subscribe(codes, {5, 10}, [&](const QList<QuoteRecord>& records) { pushes.append(records); });
    EXPECT_EQ(f.pool.entryCount(), 3);
    EXPECT_EQ(f.service.writes().size(), 2);
    const QList<QuoteRecord> pushed = {priceRow("USZA000001", 10.5), priceRow("USHA600000", 7.2)};
    f.service.injectPush(10001, pushed);
    ASSERT_EQ(pushes.size(), 1);
    EXPECT_EQ(pushes[0], pushed);

    f.service.clearRecords();
    f.module.dissubscribe(codes);
    EXPECT_EQ(f.pool.entryCount(), 0);
    ASSERT_EQ(f.service.writes().size(), 2);
    for (const QString& text : f.service.writtenTexts())
        EXPECT_TRUE(text.contains("action=delete")) << text.toStdString();
}

TEST(QVTableRequestModule, NeverSendsUnderAFixedIdOrAnIdHeldByAnotherRequester)
{
    for (long fixed : QuoteInstanceIds::Fixed) {
        for (long seed : {fixed - 64, fixed - 3, fixed - 2, fixed}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed);
            TableRequestFixture f;
            RecordingRequester other;
            f.service.writeTextData("held", 10, &other, seed + 70);
            f.service.clearRecords();
            f.requestCodes(seed, {pair("USHA", "600000"), pair("USZA", "000001")});
            const long base = f.module.codesAndMarketRequest()->instance();
            ASSERT_GT(base, 0);
            for (long id = base; id < base + InstanceIdAllocator::BlockSize; ++id) {
                EXPECT_FALSE(std::binary_search(QuoteInstanceIds::Fixed.begin(), QuoteInstanceIds::Fixed.end(), id));
                EXPECT_NE(id, seed + 70);
            }
            EXPECT_EQ(f.writtenInstances(), QList<long>({base + 2, base + 2}));
        }
    }
}

TEST(QVTableRequestModule, TwoModulesNeverShareADataInstance)
{
    TableRequestFixture one, two;
    InstanceIdAllocator::sharedInstance().setNextBase(7000);
    for (TableRequestFixture* f : {&one, &two})
        f->module.request(4, codesParams({pair("USHA", "600000"), pair("USZA", "000001")}));
    const long first = one.writtenInstances().value(0);
    const long second = two.writtenInstances().value(0);
    EXPECT_NE(first, second);
    EXPECT_GE(std::abs(one.module.codesAndMarketRequest()->instance() - two.module.codesAndMarketRequest()->instance()),
              InstanceIdAllocator::BlockSize);
}

TEST(QVTableRequestModule, KeepsOnlyTheCurrentRequestsRegistrations)
{
    TableRequestFixture f;
    for (int reload = 0; reload < 10; ++reload) {
        f.requestBlock(3000 + 100 * reload);
        f.service.injectRecords(3000 + 100 * reload, rows({"USHA600000", "USZA000001"}));
        EXPECT_LE(f.registrationsOfModule(), 2);
    }
    EXPECT_EQ(f.registrationsOfModule(), 2);
    EXPECT_EQ(f.service.mapTable().size(), 2);
}

TEST(QVTableRequestModule, AReplyAfterTheModuleIsGoneReachesNothing)
{
    FakeDataService service;
    SubscribeDataPool pool(&service);
    int calls = 0;
    auto module = std::make_unique<QVTableRequestModule>(&service, &pool);
    module->request(5, blockParams(), [&](const auto&, const auto&) { ++calls; });
    const long page = module->blockIdOrLinkCodeRequest()->instance();
    service.injectRecords(page, rows({"USHA600000"}));
    module->subscribe({pair("USHA", "600000")}, {5, 10}, [&](const auto&) { ++calls; });
    const ReceiveDispatchData* gone = module.get();
    module.reset();
    for (const auto& requesters : service.mapTable())
        EXPECT_FALSE(requesters.contains(gone));
    service.injectRecords(page + 1, rows({"USHA600000"}));
    service.injectFailure(page + 1);
    service.injectPush(10001, rows({"USHA600000"}));
    EXPECT_EQ(calls, 0);
}

TEST(QVTableRequestModule, NeverPutsARefusedValueIntoARequest)
{
    {
        TableRequestFixture f;
        QVariantMap params = blockParams();
        params.insert("linkcode", "BK0475&blockid=1");
        f.module.request(2, params);
        params.insert("linkcode", "BK0475");
        params.insert("sortorder", "D&sortid=5");
        f.module.request(2, params);
        EXPECT_TRUE(f.service.writes().isEmpty());
    }
    {
        TableRequestFixture f;
        f.requestBlock(3000);
        f.service.injectRecords(3000, rows({"USHA600000", "USHA600&id=9", "USZA00,001", "US=A000002", "USZA000001"}));
        EXPECT_EQ(f.service.writtenTexts().mid(1),
                  QStringList({"id=1&instance=3002&zipversion=3&codelist=600000&market=USHA&datatype=5,10",
                               "id=1&instance=3002&zipversion=3&codelist=000001&market=USZA&datatype=5,10"}));
    }
    {
        TableRequestFixture f;
        f.requestCodes(3000, {pair("USHA", "600 000"), pair("U&HA", "600000")});
        EXPECT_TRUE(f.service.writes().isEmpty());
    }
}

TEST(QVTableRequestModule, SendsNothingForMoreMarketsThanItsBlockHolds)
{
    QVariantList pairs;
    for (int market = 0; market < InstanceIdAllocator::BlockSize; ++market)
        pairs.append(pair(QStringLiteral("M%1").arg(market, 3, 10, QLatin1Char('0')), "600000"));
    TableRequestFixture f;
    f.requestCodes(3000, pairs);
    EXPECT_TRUE(f.service.writes().isEmpty());
    f.requestCodes(3000, pairs.mid(1));
    EXPECT_EQ(f.service.writes().size(), 63);
    EXPECT_EQ(f.writtenInstances().value(0), 3063);
}

TEST(QVTableRequestModule, LoadsABlockPageThroughTheQuoteServer)
{
    FakeTimerFactory timers;
    FakeQuoteServer server;
    ASSERT_TRUE(server.listen());
    MacDataService service{std::make_unique<MacDataServiceSocketTransport>(&timers)};
    SubscribeDataPool pool(&service);
    QVTableRequestModule module(&service, &pool);
    QList<Result> results;
    service.connect(QStringLiteral("127.0.0.1"), server.port(), 5.0, nullptr, "login");
    QVariantMap params = blockParams();
    params.insert("sortbegin", 1);
    params.insert("sortcount", 4);
    module.request(5, params, [&](const auto& records, const auto& ext) { results.append({records, ext}); });

    ASSERT_TRUE(waitFor([&] { return results.size() == 1; }));
    // By change percentage, descending, from the second row: +0.37, +0.25, 0, -0.40.
    EXPECT_EQ(stockKeys(results[0].records), QStringList({"USHI1A0001", "USZI399006", "USZA000001", "USZI399001"}));
    EXPECT_DOUBLE_EQ(results[0].records[0].get(10)->toDouble(), 3051.27);
    ASSERT_NE(results[0].extension.get(34056), nullptr);
    EXPECT_EQ(results[0].extension.get(34056)->toDouble(), 6);
    EXPECT_EQ(server.requests().size(), 4);
}
