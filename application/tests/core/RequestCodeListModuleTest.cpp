/*
 * Drives RequestCodeListModule against a FakeDataService and a RecordingCodeListDelegate. Each
 * test makes the module write a request, injects records under the instance that write used, then
 * checks what reached the delegate and the module's all-codes cache. Block-page requests go out
 * under 300000 and all-codes requests under 300001. The all-codes reply is cached for one market
 * at a time: a repeat request for the cached market is answered without a write, while an empty
 * reply caches nothing. The later tests pin down refused inputs and the lifetime rules between
 * module, service and delegate.
 */
#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "Deep_Layer/QuoteRecord.h"
#include "GUI_Layer/ViewController/个股控制器/RequestCodeListModule.h"

#include "FakeDataService.h"
#include "RecordingCodeListDelegate.h"
#include "quote/PriceRow.h"

#include <gtest/gtest.h>

namespace {
using CodePairs = QList<QVariantMap>;

// The instance every block-page request is written under. Like the one below, it is checked
// against QuoteInstanceIds::Fixed.
constexpr long BlockListId = 300000;
constexpr long AllCodesListId = 300001;
// Exact text of the USHA all-codes request. Later tests compare against it to prove that a second
// request really went out once the cache no longer covered USHA.
const QString UshaAllCodesText =
    QStringLiteral("id=6&instance=300001&zipversion=3&sortbegin=0&sortcount=0&sortorder=A&sortid=5&market=USHA");

// One price row per stock key, in the order given. As the expectations below show, the module
// reports USHA600000 as code 600000 in market USHA.
QList<QuoteRecord> codeListRows(const QStringList& stockKeys)
{
    QList<QuoteRecord> records;
    for (const QString& key : stockKeys)
        records.append(priceRow(key));
    return records;
}

// The map the module reports for each stock, keyed StockCode and Market. Building it here lets
// whole lists be compared with QVariantMap equality.
QVariantMap codePair(const QString& code, const QString& market)
{
    return {{"StockCode", code}, {"Market", market}};
}

// Member order matters. The service and delegate are built before the module and destroyed after
// it, so the module's destructor can still reach the service it registered with.
struct CodeListFixture
{
    CodeListFixture() { module->setDispatchCodeListDelegate(&delegate); }

    FakeDataService service;
    RecordingCodeListDelegate delegate;
    std::unique_ptr<RequestCodeListModule> module = std::make_unique<RequestCodeListModule>(&service);
};
}

TEST(RequestCodeListModule, SendsTheBlockPageUnderItsFixedInstance)
{
    CodeListFixture f;
    // Block 61437, sort field 199112, order D, start 0 and count 20 appear in the text in that
    // order. The write uses instance 300000, a ten-second timeout and the module as the reply
    // delegate.
    f.module->requestForCodeListWithBlockId(61437, 199112, "D", 0, 20);

    ASSERT_EQ(f.service.writes().size(), 1);
    const FakeDataServiceWrite& write = f.service.writes().front();
    EXPECT_EQ(write.text, "id=7&instance=300000&zipversion=3&sortbegin=0&sortcount=20&sortorder=D&sortid=199112"
                          "&blockid=61437");
    EXPECT_EQ(write.instance, BlockListId);
    EXPECT_EQ(write.timeoutSeconds, 10.0);
    EXPECT_EQ(write.delegate, f.module.get());
    // Sending alone tells the delegate nothing; only an injected reply does.
    EXPECT_TRUE(f.delegate.codeLists.isEmpty());
}

TEST(RequestCodeListModule, SendsTheAllCodesRequestUnderItsFixedInstance)
{
    CodeListFixture f;
    f.module->requestForAllCodeWithMarket("USHA");

    ASSERT_EQ(f.service.writes().size(), 1);
    const FakeDataServiceWrite& write = f.service.writes().front();
    EXPECT_EQ(write.text, UshaAllCodesText);
    EXPECT_EQ(write.instance, AllCodesListId);
    EXPECT_EQ(write.timeoutSeconds, 10.0);
    EXPECT_EQ(write.delegate, f.module.get());
    // The module records the requested market as soon as it sends, before any reply arrives.
    EXPECT_EQ(f.module->market(), "USHA");
}

TEST(RequestCodeListModule, UsesInstancesThatFreshIdsNeverTake)
{
    // std::binary_search needs QuoteInstanceIds::Fixed to be sorted. Finding both instances in it
    // is what keeps freshly handed-out ids off them.
    for (long id : {BlockListId, AllCodesListId})
        EXPECT_TRUE(std::binary_search(QuoteInstanceIds::Fixed.begin(), QuoteInstanceIds::Fixed.end(), id)) << id;
}

TEST(RequestCodeListModule, AnswersTheSameMarketFromTheCacheAndAnotherByRequest)
{
    CodeListFixture f;
    f.module->requestForAllCodeWithMarket("USHA");
    // The first reply fills both the delegate's all-code lists and the cache, in record order.
    f.service.injectRecords(AllCodesListId, codeListRows({"USHA600000", "USHA600004"}));
    const CodePairs usha = {codePair("600000", "USHA"), codePair("600004", "USHA")};
    EXPECT_EQ(f.delegate.allCodeLists, QList<CodePairs>({usha}));
    EXPECT_EQ(f.module->allCodeList(), usha);

    // Clearing the recorded writes lets the next check show whether anything new was sent.
    f.service.clearRecords();
    // Same market with a non-empty cache: the delegate hears the cached list a second time and no
    // write goes out.
    f.module->requestForAllCodeWithMarket("USHA");
    EXPECT_TRUE(f.service.writes().isEmpty());
    EXPECT_EQ(f.delegate.allCodeLists, QList<CodePairs>({usha, usha}));

    // A different market is sent for. The delegate count stays at two until that reply arrives.
    f.module->requestForAllCodeWithMarket("USZA");
    EXPECT_EQ(f.service.writtenTexts(),
              QStringList({"id=6&instance=300001&zipversion=3&sortbegin=0&sortcount=0&sortorder=A&sortid=5"
                           "&market=USZA"}));
    EXPECT_EQ(f.delegate.allCodeLists.size(), 2);
    // The USZA reply replaces the cache rather than adding to it.
    f.service.injectRecords(AllCodesListId, codeListRows({"USZA000001"}));
    EXPECT_EQ(f.module->allCodeList(), CodePairs({codePair("000001", "USZA")}));
    EXPECT_EQ(f.delegate.allCodeLists.last(), CodePairs({codePair("000001", "USZA")}));

    // The cache now belongs to USZA: USHA asks again.
    f.service.clearRecords();
    f.module->requestForAllCodeWithMarket("USHA");
    EXPECT_EQ(f.service.writtenTexts(), QStringList({UshaAllCodesText}));
}

TEST(RequestCodeListModule, ParsesPairsInRecordOrderUpToTheFirstRecordWithoutAKey)
{
    // This record has only field 10, so it lacks field 5 entirely; the second case has field 5
    // present but empty. In both cases parsing stops at this third record, and the well-formed
    // USHA601398 after it is dropped.
    QuoteRecord withoutKey;
    withoutKey.set(10, QuoteValue(3.2));
    const struct
    {
        const char* name;
        QuoteRecord third;
    } cases[] = {{"no field 5", withoutKey}, {"empty field 5", priceRow("")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QuoteRecord> records = codeListRows({"USZA000002", "USHA600519"});
        records.append(c.third);
        records.append(priceRow("USHA601398"));
        EXPECT_EQ(RequestCodeListModule::parseCodeList(records),
                  CodePairs({codePair("000002", "USZA"), codePair("600519", "USHA")}));
    }
}

// Before the block reply arrives, the cache holds USHA600000. The block reply reaches only the
// delegate's code lists: the all-codes count stays at one and the cache keeps its USHA entry.
TEST(RequestCodeListModule, BlockReplyReachesOnlyReceiveCodeListAndLeavesTheCache)
{
    CodeListFixture f;
    f.module->requestForAllCodeWithMarket("USHA");
    f.service.injectRecords(AllCodesListId, codeListRows({"USHA600000"}));
    f.module->requestForCodeListWithBlockId(61437, 199112, "D", 0, 20);
    f.service.injectRecords(BlockListId, codeListRows({"USZA000001", "USHA600036"}));

    EXPECT_EQ(f.delegate.codeLists, QList<CodePairs>({{codePair("000001", "USZA"), codePair("600036", "USHA")}}));
    EXPECT_EQ(f.delegate.allCodeLists.size(), 1);
    EXPECT_EQ(f.module->allCodeList(), CodePairs({codePair("600000", "USHA")}));
}

TEST(RequestCodeListModule, EmptyAllCodesReplyLeavesTheCacheEmptySoTheNextRequestIsSent)
{
    CodeListFixture f;
    f.module->requestForAllCodeWithMarket("USHA");
    // An empty record list still reaches the delegate, as one empty list. Nothing is cached, so
    // the repeat request at the end goes out as a full write.
    f.service.injectRecords(AllCodesListId, {});
    EXPECT_EQ(f.delegate.allCodeLists, QList<CodePairs>({CodePairs()}));
    EXPECT_TRUE(f.module->allCodeList().isEmpty());

    f.service.clearRecords();
    f.module->requestForAllCodeWithMarket("USHA");
    EXPECT_EQ(f.service.writtenTexts(), QStringList({UshaAllCodesText}));
}

TEST(RequestCodeListModule, IgnoresRepliesThatAreNotRecordTablesOrUnderAnotherInstance)
{
    CodeListFixture f;
    f.module->requestForCodeListWithBlockId(1, 5, "A", 0, 10);
    f.module->requestForAllCodeWithMarket("USHA");
    f.service.injectText(BlockListId, "USHA600000");
    f.service.injectText(AllCodesListId, "USHA600000");
    // Text replies under both instances are dropped. This record table is handed straight to
    // receiveStuffData under AllCodesListId + 1, so the module itself must reject it by its
    // instance.
    auto other = std::make_shared<PCDBFileDataModel>();
    other->setInstanceId(AllCodesListId + 1);
    other->setArrBody(codeListRows({"USHA600000"}));
    f.module->receiveStuffData(other);

    EXPECT_TRUE(f.delegate.codeLists.isEmpty());
    EXPECT_TRUE(f.delegate.allCodeLists.isEmpty());
    EXPECT_TRUE(f.module->allCodeList().isEmpty());
}

TEST(RequestCodeListModule, SendsNothingForAMarketOrSortOrderThatCannotStandInARequest)
{
    // Each value is either empty or holds &, =, a space or a newline. The same value is used as
    // the market of one request and the sort order of the other; both must refuse it, register
    // nothing with the service and leave market() empty.
    const QStringList refused = {"", "USHA&market=USZA", "D&blockid=1", "US HA", "A=1", "D\n"};
    for (const QString& value : refused) {
        SCOPED_TRACE(value.toStdString());
        CodeListFixture f;
        f.module->requestForAllCodeWithMarket(value);
        f.module->requestForCodeListWithBlockId(61437, 199112, value, 0, 20);
        EXPECT_TRUE(f.service.writes().isEmpty());
        EXPECT_TRUE(f.service.mapTable().isEmpty());
        EXPECT_TRUE(f.module->market().isEmpty());
    }
}

TEST(RequestCodeListModule, DestroyedModuleLeavesTheServiceAndHearsNoReply)
{
    CodeListFixture f;
    f.module->requestForCodeListWithBlockId(61437, 199112, "D", 0, 20);
    f.module->requestForAllCodeWithMarket("USHA");
    // Resetting the module must take both instances out of the service's map table, so replies
    // injected afterwards reach no one.
    f.module.reset();

    EXPECT_FALSE(f.service.mapTable().contains(BlockListId));
    EXPECT_FALSE(f.service.mapTable().contains(AllCodesListId));
    f.service.injectRecords(BlockListId, codeListRows({"USHA600000"}));
    f.service.injectRecords(AllCodesListId, codeListRows({"USHA600000"}));
    EXPECT_TRUE(f.delegate.codeLists.isEmpty());
    EXPECT_TRUE(f.delegate.allCodeLists.isEmpty());
}

TEST(RequestCodeListModule, DestroyedDelegateHearsNothing)
{
    FakeDataService service;
    RequestCodeListModule module(&service);
    auto delegate = std::make_unique<RecordingCodeListDelegate>();
    module.setDispatchCodeListDelegate(delegate.get());
    module.requestForAllCodeWithMarket("USHA");
    // Destroying the delegate must clear the module's pointer to it. The reply is still parsed
    // into the cache, just not dispatched.
    delegate.reset();

    EXPECT_EQ(module.dispatchCodeListDelegate(), nullptr);
    service.injectRecords(AllCodesListId, codeListRows({"USHA600000"}));
    EXPECT_EQ(module.allCodeList(), CodePairs({codePair("600000", "USHA")}));
}

TEST(RequestCodeListModule, DelegateMayDestroyTheModuleWhileItHears)
{
    CodeListFixture f;
    // The delegate destroys the module from inside its own callback. The test passes only if the
    // module makes no further use of itself after dispatching. The list still arrived once, and
    // the instance is gone from the map table.
    f.delegate.onReceive = [&f] { f.module.reset(); };
    f.module->requestForAllCodeWithMarket("USHA");
    f.service.injectRecords(AllCodesListId, codeListRows({"USHA600000"}));

    EXPECT_EQ(f.module, nullptr);
    EXPECT_EQ(f.delegate.allCodeLists.size(), 1);
    EXPECT_FALSE(f.service.mapTable().contains(AllCodesListId));
}
