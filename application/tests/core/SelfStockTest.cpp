/*
 * Tests of SelfStock's local behaviour: the notifications each list operation posts, the 600-entry
 * cap on the watch list, the market records kept beside the keys, the recently viewed list, and
 * the market lookup sent through the fake data service. They also cover the save file that a
 * fixture built with "dingzhi-broker.plist" reads and writes. fileText and writeFile decode and
 * encode that file's base64, so the tests can check and plant its plain "Version=n|key|...|" text.
 * A fixture built without a config name is expected never to touch the file.
 */
#include "SelfStockFixture.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>

namespace {

// Notification names, compared against spy.names() in the order they were posted.
const QString Mine = QStringLiteral("MySelfStocksUpdatedNotification");
const QString Change = QStringLiteral("selfStockChangeNotification");
const QString Beyond = QStringLiteral("SelfStockBeyond600Notification");
const QString Recent = QStringLiteral("RecentlyScanStocksUpdatedNotification");
// A key whose market the store keeps out of its market records, while still holding the key
// itself.
const QString Refused = QStringLiteral("ZZZZ0001");

// The shape of one record in getSelfStockWithMarket() and in the recent list: code and market kept
// apart.
QVariantMap entry(const QString& code, const QString& market)
{
    return {{QStringLiteral("StockCode"), code}, {QStringLiteral("Market"), market}};
}

QString fileText(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened yields an empty text, so a missing file compares as "".
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(QByteArray::fromBase64(file.readAll())) : QString();
}

void writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    // Fails the test if the file cannot be created; the text is written as base64 of its UTF-8.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8().toBase64());
}

} // namespace

// Each action runs on a store seeded with two watched stocks and one recent stock, and must post
// exactly the listed notifications in that order. An accepted add posts Mine then Change, a
// refused market only Change, a delete Change then Mine. An add of a present key, a delete of an
// absent one, a reorder, an empty code and an already recent stock post nothing.
TEST(SelfStock, ListOperationsPostTheirNotifications)
{
    struct Case
    {
        const char* name;
        std::function<void(SelfStock&)> act;
        QStringList posted;
    };
    const QList<Case> cases{
        {"add accepted", [](SelfStock& s) { s.addSelfStockToServer("USZA000002"); }, {Mine, Change}},
        {"add refused", [](SelfStock& s) { s.addSelfStockToServer(Refused); }, {Change}},
        {"add present", [](SelfStock& s) { s.addSelfStockToServer("USHA600000"); }, {}},
        {"delete", [](SelfStock& s) { s.deleteSelfStockToServer("USHA600000"); }, {Change, Mine}},
        {"delete absent", [](SelfStock& s) { s.deleteSelfStockToServer("USHA688888"); }, {}},
        {"batch delete", [](SelfStock& s) { s.batchDeleteSelfStocksToServer({"USHA600000", "USZA000001", "X"}); }, {Change, Mine}},
        {"batch delete absent", [](SelfStock& s) { s.batchDeleteSelfStocksToServer({"X"}); }, {}},
        {"reorder", [](SelfStock& s) { s.changeSelfStockOrderToServer({"USZA000001"}); }, {}},
        {"recent new", [](SelfStock& s) { s.addRecentlyScanStock("600000", "USHA", false); }, {Recent}},
        {"recent existing", [](SelfStock& s) { s.addRecentlyScanStock("000001", "USZA", true); }, {}},
        {"recent empty", [](SelfStock& s) { s.addRecentlyScanStock("", "USZA", true); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelfStockFixture f;
        f.store->addSelfStockToServer("USHA600000");
        f.store->addSelfStockToServer("USZA000001");
        f.store->addRecentlyScanStock("000001", "USZA", false);
        // Clearing after the seeding leaves only the action's own notifications to compare.
        f.spy.clear();
        c.act(*f.store);
        EXPECT_EQ(f.spy.names(), c.posted);
        // Every notification is posted without a sender object.
        for (const Notification& n : f.spy.posts())
            EXPECT_FALSE(n.object.isValid());
    }
}

TEST(SelfStock, WatchListStopsAtSixHundred)
{
    SelfStockFixture f;
    // 599 keys plus USZA000001 fill the list to exactly 600.
    for (int i = 0; i < 599; ++i)
        f.store->addSelfStockToServer(QStringLiteral("USHA%1").arg(600000 + i));
    f.store->addSelfStockToServer("USZA000001");
    EXPECT_EQ(f.store->getSelfStock().size(), 600);
    f.spy.clear();
    // The 601st add is refused with the Beyond notification alone, and the key is not kept.
    f.store->addSelfStockToServer("USZA000002");
    EXPECT_EQ(f.spy.names(), QStringList{Beyond});
    EXPECT_EQ(f.store->getSelfStock().size(), 600);
    EXPECT_FALSE(f.store->isSelfStock("USZA000002"));
}

// The refused key counts as watched but has no record until a reorder rebuilds the records.
TEST(SelfStock, RefusedMarketsStayOutOfTheRecordsUntilAReorder)
{
    SelfStockFixture f;
    f.store->addSelfStockToServer("USHA600000");
    f.store->addSelfStockToServer(Refused);
    f.store->addSelfStockToServer("USZA000001");
    f.store->addSelfStockToServer("USZA000002");
    EXPECT_TRUE(f.store->isSelfStock(Refused));
    EXPECT_FALSE(f.store->getSelfStockWithMarket().contains(entry("0001", "ZZZZ")));

    // The reorder puts the given keys first, even USHA688001, which was never added, then the rest
    // in their old order. The result is USZA000001, USHA688001, USHA600000, Refused, USZA000002,
    // with five records including the refused one.
    f.store->changeSelfStockOrderToServer({"USZA000001", "USHA688001"});
    EXPECT_EQ(f.store->getSelfStock(), (QStringList{"USZA000001", "USHA688001", "USHA600000", Refused, "USZA000002"}));
    EXPECT_TRUE(f.store->getSelfStockWithMarket().contains(entry("0001", "ZZZZ")));
    EXPECT_EQ(f.store->getSelfStockWithMarket().size(), 5);
}

// Every stock the user adds is listed in the self-stock table, US stocks included; only keys
// of markets the program knows nothing of stay out.
TEST(SelfStock, EveryAddedStockOfAKnownMarketIsListed)
{
    // The record splits each key after its four-letter market prefix; "UNQSAAPL", for example,
    // becomes code "AAPL" and market "UNQS".
    const struct
    {
        const char* key;
        const char* code;
        const char* market;
        bool listed;
    } cases[] = {
        {"USHA600000", "600000", "USHA", true}, {"UHKM00700", "00700", "UHKM", true},
        {"UNQSAAPL", "AAPL", "UNQS", true},     {"UNYNIBM", "IBM", "UNYN", true},
        {"UNQQTSLA", "TSLA", "UNQQ", true},     {"UNYABRK", "BRK", "UNYA", true},
        {"ZZZZ0001", "0001", "ZZZZ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        SelfStockFixture f;
        f.store->addSelfStockToServer(c.key);
        EXPECT_TRUE(f.store->isSelfStock(c.key));
        EXPECT_EQ(f.store->getSelfStockWithMarket().contains(entry(c.code, c.market)), c.listed);
    }
}

TEST(SelfStock, GettersHandOutCopies)
{
    SelfStockFixture f;
    f.store->addSelfStockToServer("USHA600000");
    // The list handed out is a copy: appending to it leaves the store at one key.
    QStringList copy = f.store->getSelfStock();
    copy.append("USZA000001");
    EXPECT_EQ(f.store->getSelfStock().size(), 1);
    EXPECT_TRUE(f.store->isSelfStock("USHA600000"));
    EXPECT_FALSE(f.store->isSelfStock(""));
}

// 101 adds of 600000 to 600100 keep 100 entries, newest first, so 600100 leads and 600000 has
// dropped off the end.
TEST(SelfStock, RecentlyViewedKeepsAHundredNewestFirst)
{
    SelfStockFixture f;
    for (int i = 0; i < 101; ++i)
        f.store->addRecentlyScanStock(QString::number(600000 + i), "USHA", false);
    auto recent = f.store->getRecentlyScanStockWithMarket();
    ASSERT_EQ(recent.size(), 100);
    EXPECT_EQ(recent.first(), entry("600100", "USHA"));
    EXPECT_EQ(recent.last(), entry("600001", "USHA"));

    // Re-adding a present code with false leaves the order alone; with true it moves to the front
    // and the size stays 100.
    f.store->addRecentlyScanStock("600050", "USHA", false);
    EXPECT_EQ(f.store->getRecentlyScanStockWithMarket(), recent);
    f.store->addRecentlyScanStock("600050", "USHA", true);
    EXPECT_EQ(f.store->getRecentlyScanStockWithMarket().first(), entry("600050", "USHA"));
    EXPECT_EQ(f.store->getRecentlyScanStockWithMarket().size(), 100);
}

TEST(SelfStock, MarketLookupAsksOnceWithSafeCodesAndTakesItsAnswer)
{
    SelfStockFixture f;
    // The code holding '&' is dropped, so the one write sent carries codelist=600000,000001.
    f.store->requestForSelfStockMarket("600000,00&1,000001");
    ASSERT_EQ(f.dataService.writes().size(), 1);
    const FakeDataServiceWrite write = f.dataService.writes().first();
    EXPECT_EQ(write.text, "id=9&instance=10087&zipversion=3&codelist=600000,000001");
    EXPECT_EQ(write.instance, 10087);
    EXPECT_EQ(write.timeoutSeconds, 10.0);
    EXPECT_EQ(write.delegate, f.store.get());

    f.spy.clear();
    // Records injected under another instance number are not taken as the answer; the list stays
    // empty.
    f.dataService.injectRecords(4242, SelfStockFixture::keyRows({"USHA600000"}));
    EXPECT_TRUE(f.store->getSelfStock().isEmpty());
    // The answer's keys are added in order, the refused market is dropped, and Mine is posted
    // once.
    f.answerLookup({"USHA600000", Refused, "USZA000001"});
    EXPECT_EQ(f.store->getSelfStock(), (QStringList{"USHA600000", "USZA000001"}));
    EXPECT_EQ(f.store->getSelfStockWithMarket(), (QList<QVariantMap>{entry("600000", "USHA"), entry("000001", "USZA")}));
    EXPECT_EQ(f.spy.names(), QStringList{Mine});

    // An empty request clears the records and sends no further write.
    f.store->requestForSelfStockMarket("");
    EXPECT_TRUE(f.store->getSelfStockWithMarket().isEmpty());
    EXPECT_EQ(f.dataService.writes().size(), 1);
}

TEST(SelfStock, LookupAnswerAddsNoDuplicates)
{
    SelfStockFixture f;
    f.store->addSelfStockToServer("USHA600000");
    f.store->addSelfStockToServer("USZA000001");
    // Keys already held, and a key repeated within the answer, are not added again.
    f.answerLookup({"USHA600000", "USZA000001", "USHA600000"});
    EXPECT_EQ(f.store->getSelfStock(), (QStringList{"USHA600000", "USZA000001"}));
    EXPECT_EQ(f.store->getSelfStockWithMarket().size(), 2);
}

TEST(SelfStock, ToCodeListAndClearLocalCache)
{
    // Each key is followed by '|', so an empty list gives just "|".
    EXPECT_EQ(SelfStock::toCodeList({}), "|");
    EXPECT_EQ(SelfStock::toCodeList({"USHA600000", "USZA000001"}), "USHA600000|USZA000001|");
    SelfStockFixture f;
    f.store->addSelfStockToServer("USHA600000");
    f.store->addRecentlyScanStock("600000", "USHA", false);
    f.spy.clear();
    // Clearing empties the keys and records but keeps the recent list, leaves a change pending and
    // posts nothing.
    f.store->clearLocalCache();
    EXPECT_TRUE(f.store->getSelfStock().isEmpty());
    EXPECT_TRUE(f.store->getSelfStockWithMarket().isEmpty());
    EXPECT_EQ(f.store->getRecentlyScanStockWithMarket().size(), 1);
    EXPECT_TRUE(f.store->didLocalSelfStocksChanged());
    EXPECT_TRUE(f.spy.names().isEmpty());
}

// In the broker fixture each add saves at once, so no change stays pending, and the file reads
// "Version=v|USHA600000|USZA000001|" with v nonzero. Deleting both keys leaves "Version=v"
// followed by the empty list "|", that is "Version=v||".
TEST(SelfStock, BrokerBuildSavesEachChangeAsVersionedBase64)
{
    SelfStockFixture f(QStringLiteral("dingzhi-broker.plist"));
    const QString path = f.store->getSelfStockPath();
    EXPECT_EQ(path, f.documents.path() + "/LMZQ/selfstock.sav");
    f.store->addSelfStockToServer("USHA600000");
    f.store->addSelfStockToServer("USZA000001");
    EXPECT_FALSE(f.store->didLocalSelfStocksChanged());
    EXPECT_NE(f.store->version(), 0);
    EXPECT_EQ(fileText(path), QStringLiteral("Version=%1|USHA600000|USZA000001|").arg(f.store->version()));

    SelfStockFixture reader(QStringLiteral("dingzhi-broker.plist"));
    QFile::copy(path, reader.store->getSelfStockPath());
    // A second fixture loads the copied file: both keys come back with Mine posted twice, and no
    // lookup is sent.
    reader.store->loadLocalSelfStock();
    EXPECT_EQ(reader.store->getSelfStock(), (QStringList{"USHA600000", "USZA000001"}));
    EXPECT_EQ(reader.spy.count(Mine), 2);
    EXPECT_TRUE(reader.dataService.writes().isEmpty());

    f.store->batchDeleteSelfStocksToServer({"USHA600000", "USZA000001"});
    EXPECT_EQ(fileText(path), QStringLiteral("Version=%1||").arg(f.store->version()));
}

TEST(SelfStock, OlderFileIsUpgradedThroughTheLookup)
{
    SelfStockFixture f(QStringLiteral("dingzhi-broker.plist"));
    // A version-0 file holding bare codes is loaded by sending a lookup for those codes. The list
    // stays empty until the answer, which then saves the keys under a new nonzero version.
    writeFile(f.store->getSelfStockPath(), "Version=0|600000|000001|");
    f.store->loadLocalSelfStock();
    EXPECT_EQ(f.lookupTexts(), QStringList{"id=9&instance=10087&zipversion=3&codelist=600000,000001"});
    EXPECT_TRUE(f.store->getSelfStock().isEmpty());
    f.answerLookup({"USHA600000", "USZA000001"});
    EXPECT_EQ(f.store->getSelfStock(), (QStringList{"USHA600000", "USZA000001"}));
    EXPECT_NE(f.store->version(), 0);
    EXPECT_EQ(fileText(f.store->getSelfStockPath()), QStringLiteral("Version=%1|USHA600000|USZA000001|").arg(f.store->version()));
}

TEST(SelfStock, VersionAloneOrMissingFileLoadsNothing)
{
    SelfStockFixture f(QStringLiteral("dingzhi-broker.plist"));
    // Loading with no file present, then loading a file holding only "Version=5", leaves no keys
    // and sends no lookup, though the version 5 is still read.
    f.store->loadLocalSelfStock();
    writeFile(f.store->getSelfStockPath(), "Version=5");
    f.store->loadLocalSelfStock();
    EXPECT_TRUE(f.store->getSelfStock().isEmpty());
    EXPECT_TRUE(f.dataService.writes().isEmpty());
    EXPECT_EQ(f.store->version(), 5);
}

TEST(SelfStock, WrittenVersionIsNeverZeroAndAlwaysNew)
{
    SelfStockFixture f(QStringLiteral("dingzhi-broker.plist"));
    qint64 last = 0;
    // Each save must give a version above the one before, starting above zero.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(f.store->saveToLocalFile());
        EXPECT_GT(f.store->version(), last);
        last = f.store->version();
    }
}

TEST(SelfStock, MakerBuildNeverReadsTheFile)
{
    SelfStockFixture f;
    // With the default fixture, an add leaves a change pending and the planted file unchanged.
    writeFile(f.store->getSelfStockPath(), "Version=5|USHA600000|");
    f.store->addSelfStockToServer("USZA000001");
    EXPECT_TRUE(f.store->didLocalSelfStocksChanged());
    EXPECT_EQ(fileText(f.store->getSelfStockPath()), "Version=5|USHA600000|");
}

TEST(SelfStock, HttpDecodeAndUnusedOperations)
{
    // "%41" becomes "A", "%%b" comes out as "%b" and "%4g", not a hex pair, stays. With 3 and -1,
    // only "%42" of "%41%42" is decoded, to "B".
    EXPECT_EQ(SelfStock::httpDecode("a%41%%b%4g"), "aA%b%4g");
    EXPECT_EQ(SelfStock::httpDecode("%41%42", 3, -1), "B");
    EXPECT_EQ(SelfStock::unzip("xyz"), QByteArray("xyz"));
    EXPECT_TRUE(SelfStock::isSelfStockSaveLocal());
}
