#include "Deep_Layer/MacDataService.h"
#include "Deep_Layer/MacDataServiceSocketTransport.h"
#include "Deep_Layer/PCXMLDataModel.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/ViewController/个股控制器/个股/RelativeNewsRequestModule.h"
#include "Platform/Endpoints.h"
#include "Platform/NetworkHttpClient.h"
#include "Platform/PropertyList.h"

#include "CountingHttpClient.h"
#include "FakeDataService.h"
#include "FakeHttpServer.h"
#include "FakeNewsFeedServer.h"
#include "FakeTimerFactory.h"
#include "NewsColumnBuilder.h"
#include "NewsTreeBuilder.h"
#include "RecordingNewsReceiver.h"
#include "WaitFor.h"
#include "quote/FakeQuoteServer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// A module over the fake data service, with the feed of a loopback news host.
struct NewsModuleFixture
{
    NewsModuleFixture()
    {
        feedServer.listen();
        const QString path = dir.filePath(QStringLiteral("endpoints.plist"));
        PropertyList::write(QVariantMap{{QStringLiteral("NewsHost"), feedServer.baseAddress()}}, path);
        endpoints = Endpoints::load(path);
        module = makeModule("USHA", "600000");
    }

    std::unique_ptr<RelativeNewsRequestModule> makeModule(const QString& market, const QString& code)
    {
        auto made = std::make_unique<RelativeNewsRequestModule>(&service, &http, &endpoints);
        made->setMarket(market);
        made->setStockCode(code);
        made->setNewsDelegate(&receiver);
        return made;
    }

    // Asks the Hong Kong feed and waits until its answer has been dealt with.
    bool fetchFeed()
    {
        module->setMarket("UHKM");
        module->requestForRelativeNewsWithTextID(1);
        return waitFor([this] { return http.finished() == http.requested(); });
    }

    void deliverTree(const QByteArray& body)
    {
        service.injectModel(QuoteInstanceIds::NewsTree, std::make_shared<PCXMLDataModel>(body));
    }

    QTemporaryDir dir;
    FakeHttpServer feedServer;
    FakeNewsFeedServer feed{feedServer};
    Endpoints endpoints = Endpoints::load(QString());
    NetworkHttpClient network;
    CountingHttpClient http{network};
    FakeDataService service;
    RecordingNewsReceiver receiver;
    std::unique_ptr<RelativeNewsRequestModule> module;
};
}

TEST(RelativeNewsRequestModule, SendsTheColumnOfAMarketPositionOrNothing)
{
    struct Case
    {
        QString market;
        QString code;
        int position;
        QString text;  // empty: nothing sent
    };
    const QList<Case> cases = {
        {"USHA", "600000", 1, "id=1001&instance=14340&textid=14340&LastTextTime=0&summary=1&code=600000&market=USHA"},
        {"USHA", "600000", 0, "id=1001&instance=14339&textid=14339&LastTextTime=0&summary=1&code=600000&market=USHA"},
        {"UIFF", "IF2412", 0, "id=1001&instance=14349&textid=14349&LastTextTime=0&summary=1&code=IF2412&market=UIFF"},
        {"UIFF", "IF2412", 1, {}},
        {"USHI", "1A0001", 1, "id=1001&instance=14356&textid=14356&LastTextTime=0&summary=1&code=1A0001&market=USHI"},
        {"UNQS", "AAPL", 1, "id=1001&instance=14341&textid=14341&LastTextTime=0&summary=1&code=AAPL&market=UNQS"},
        {"UHKM", "00700", 0, "id=1001&instance=14339&textid=14339&LastTextTime=0&summary=1&code=00700&market=UHKM"},
        {"USHA", "600000", 2, {}},
        {"USHA", "600000", -1, {}},
        {"", "600000", 0, {}},
        {"USHA", "600000&market=UHKM", 0, {}},
        {"USHA", "", 0, {}},
    };
    NewsModuleFixture f;
    for (const Case& c : cases) {
        f.service.clearRecords();
        auto module = f.makeModule(c.market, c.code);
        module->requestForRelativeNewsWithTextID(c.position);
        const std::string label = (c.market + "/" + c.code + "/" + QString::number(c.position)).toStdString();
        if (c.text.isEmpty()) {
            EXPECT_TRUE(f.service.writes().isEmpty()) << label;
            continue;
        }
        ASSERT_EQ(f.service.writes().size(), 1) << label;
        const FakeDataServiceWrite& write = f.service.writes().front();
        EXPECT_EQ(write.text, c.text) << label;
        EXPECT_EQ(write.instance, c.text.section('&', 1, 1).section('=', 1).toLong()) << label;
        EXPECT_EQ(write.timeoutSeconds, 10.0);
        EXPECT_EQ(write.delegate, module.get());
    }
    EXPECT_EQ(f.http.requested(), 0);
}

TEST(RelativeNewsRequestModule, AsksTheFeedForTheSecondHongKongColumn)
{
    NewsModuleFixture f;
    ASSERT_TRUE(f.fetchFeed());
    EXPECT_TRUE(f.service.writes().isEmpty());
    ASSERT_EQ(f.feedServer.requestCount(), 1);
    EXPECT_EQ(f.feedServer.requests()[0].method, "GET");
    EXPECT_EQ(f.feedServer.requests()[0].path, FakeNewsFeedServer::Path);
}

TEST(RelativeNewsRequestModule, SendsTheTreeRequestUnderItsFixedInstance)
{
    NewsModuleFixture f;
    f.module->requestForRelativeNewsTree();
    ASSERT_EQ(f.service.writes().size(), 1);
    EXPECT_EQ(f.service.writes()[0].text, "id=1000&instance=10101010&lastmodify=0");
    EXPECT_EQ(f.service.writes()[0].instance, 10101010);
    EXPECT_EQ(f.service.writes()[0].timeoutSeconds, 10.0);
    for (long id : {10101010L, 14339L, 14340L, 14341L, 14349L, 14355L, 14356L})
        EXPECT_TRUE(std::binary_search(QuoteInstanceIds::Fixed.begin(), QuoteInstanceIds::Fixed.end(), id)) << id;
}

TEST(RelativeNewsRequestModule, DeliversTheTreeAlsoWhenEmpty)
{
    NewsModuleFixture f;
    f.module->requestForRelativeNewsTree();
    f.deliverTree(NewsTreeBuilder().build());
    f.deliverTree(NewsTreeBuilder().addNode(14339, QStringLiteral("个股资讯http://n.example/%3/{guid}.html?x=1")).build());
    ASSERT_EQ(f.receiver.trees.size(), 2);
    EXPECT_TRUE(f.receiver.trees[0].isEmpty());
    ASSERT_EQ(f.receiver.trees[1].size(), 1);
    EXPECT_EQ(f.receiver.trees[1][0],
              (NewsTreeItem{QStringLiteral("个股资讯"), 14339, QStringLiteral("http://n.example/%3/{guid}.html")}));
}

TEST(RelativeNewsRequestModule, DeliversAColumnToTheTableOfTheTextIdInsideTheReply)
{
    NewsModuleFixture f;
    f.module->requestForRelativeNewsWithTextID(0);
    // Heard under the stock-news instance, but the reply is the industry column.
    f.service.injectText(14339, NewsColumnBuilder().setInfoId(14340).addItem(5, "t", "1").build());
    f.service.injectText(14339, NewsColumnBuilder().setInfoId(std::nullopt).addItem(6, "u", "2").build());
    ASSERT_EQ(f.receiver.news.size(), 2);
    EXPECT_EQ(f.receiver.news[0].tableFlag, 1);
    EXPECT_EQ(f.receiver.news[0].items[0].infoId, 14340);
    EXPECT_EQ(f.receiver.news[1].tableFlag, 0);
    EXPECT_EQ(f.receiver.news[1].items[0].infoId, 14339);
}

TEST(RelativeNewsRequestModule, DropsAColumnNamingAnotherStock)
{
    NewsModuleFixture f;
    f.module->requestForRelativeNewsWithTextID(0);
    f.service.injectText(14339, NewsColumnBuilder().setStock(QStringLiteral("600519")).addItem(5, "old", "1").build());
    EXPECT_TRUE(f.receiver.news.isEmpty());
    f.service.injectText(14339, NewsColumnBuilder().setStock(QStringLiteral("600000")).addItem(5, "own", "2").build());
    f.service.injectText(14339, NewsColumnBuilder().setInfoId(14355).addItem(6, "market", "3").build());
    ASSERT_EQ(f.receiver.news.size(), 2);
    EXPECT_EQ(f.receiver.news[0].items[0].title, "own");
    EXPECT_EQ(f.receiver.news[1].items[0].title, "market");
}

TEST(RelativeNewsRequestModule, IgnoresOtherModels)
{
    NewsModuleFixture f;
    f.module->requestForRelativeNewsWithTextID(0);
    f.service.injectRecords(14339, {});
    f.service.injectText(14339, NewsColumnBuilder().addTime(1).build());
    EXPECT_EQ(f.receiver.callCount(), 0);
}

TEST(RelativeNewsRequestModule, ClearsTheTableOfAFailedColumnButNotForAFailedTree)
{
    NewsModuleFixture f;
    f.module->requestForRelativeNewsTree();
    f.module->requestForRelativeNewsWithTextID(0);
    f.module->requestForRelativeNewsWithTextID(1);
    f.service.injectFailure(QuoteInstanceIds::NewsTree);
    EXPECT_EQ(f.receiver.callCount(), 0);
    f.service.injectFailure(14340);
    f.service.injectFailure(14339);
    EXPECT_EQ(f.receiver.failures, (QList<int>{1, 0}));
}

TEST(RelativeNewsRequestModule, AReceiverGoneHearsNothing)
{
    NewsModuleFixture f;
    auto receiver = std::make_unique<RecordingNewsReceiver>();
    f.module->setNewsDelegate(receiver.get());
    f.module->requestForRelativeNewsWithTextID(0);
    receiver.reset();
    EXPECT_EQ(f.module->newsDelegate(), nullptr);
    f.service.injectText(14339, NewsColumnBuilder().addItem(5, "t", "1").build());
    f.service.injectFailure(14339);
}

TEST(RelativeNewsRequestModule, ParsesTheFeedInGbkAndUtf8)
{
    for (FakeNewsFeedServer::Variant variant :
         {FakeNewsFeedServer::Variant::Gbk, FakeNewsFeedServer::Variant::Utf8, FakeNewsFeedServer::Variant::Undeclared}) {
        NewsModuleFixture f;
        f.feed.setVariant(variant);
        ASSERT_TRUE(f.fetchFeed());
        ASSERT_EQ(f.receiver.news.size(), 1) << int(variant);
        EXPECT_EQ(f.receiver.news[0].tableFlag, 1);
        const QList<NewsItem>& items = f.receiver.news[0].items;
        ASSERT_EQ(items.size(), 2);
        EXPECT_EQ(items[0].title, QStringLiteral("恒指收涨百点"));
        EXPECT_EQ(items[1].title, QStringLiteral("港股早盘高开"));
        EXPECT_EQ(items[1].newsURL, "http://127.0.0.1/hks/1.html");
        EXPECT_TRUE(items[1].isHttpRequest);
    }
}

TEST(RelativeNewsRequestModule, AFailedFeedDeliversNothing)
{
    NewsModuleFixture f;
    f.feed.setVariant(FakeNewsFeedServer::Variant::ServerError);
    ASSERT_TRUE(f.fetchFeed());
    EXPECT_EQ(f.http.failed(), 1);
    EXPECT_EQ(f.receiver.callCount(), 0);
}

TEST(RelativeNewsRequestModule, AModuleDestroyedDuringItsFeedHearsNothing)
{
    NewsModuleFixture f;
    f.module->setMarket("UHKM");
    f.module->requestForRelativeNewsWithTextID(1);
    f.module.reset();
    RecordingNewsReceiver later;
    auto survivor = f.makeModule("UHKM", "00700");
    survivor->setNewsDelegate(&later);
    survivor->requestForRelativeNewsWithTextID(1);
    ASSERT_TRUE(waitFor([&] { return !later.news.isEmpty(); }));
    EXPECT_EQ(f.receiver.callCount(), 0);
}

TEST(RelativeNewsRequestModule, ReadsTheTreeAndAColumnOfTheLoopbackQuoteServer)
{
    FakeTimerFactory timers;
    FakeQuoteServer server;
    ASSERT_TRUE(server.listen());
    MacDataService service{std::make_unique<MacDataServiceSocketTransport>(&timers)};
    service.connect(QStringLiteral("127.0.0.1"), server.port(), 5.0, nullptr, "login");
    RecordingNewsReceiver receiver;
    RelativeNewsRequestModule module(&service);
    module.setNewsDelegate(&receiver);
    module.setMarket("USHA");
    module.setStockCode("600000");
    module.requestForRelativeNewsTree();
    module.requestForRelativeNewsWithTextID(1);
    ASSERT_TRUE(waitFor([&] { return receiver.callCount() == 2; }));
    ASSERT_EQ(receiver.trees.size(), 1);
    ASSERT_EQ(receiver.trees[0].size(), 6);
    EXPECT_EQ(receiver.trees[0][1].ID, 14340);
    EXPECT_EQ(receiver.trees[0][1].name, QStringLiteral("行业资讯"));
    EXPECT_EQ(receiver.trees[0][1].URL, "http://127.0.0.1:18601/news/%3/{guid}.html");
    ASSERT_EQ(receiver.news.size(), 1);
    EXPECT_EQ(receiver.news[0].tableFlag, 1);
    ASSERT_EQ(receiver.news[0].items.size(), 5);
    EXPECT_EQ(receiver.news[0].items[0].infoId, 14340);
    EXPECT_EQ(receiver.news[0].items[0].stockCode, "600000");
}
