/*
 * Tests that a fake self-stock server keeps its list in a storage file across a restart, and that
 * a storage path it cannot read leaves the list unchanged. Each SelfStockService binds a
 * FakeSelfStockServer to its own FakeHttpServer and to Table. ask builds the request the way the
 * client does: it GB18030-encodes the fields, encodes them with ExSafeBase64 over Table, and
 * percent-encodes the result into the param query.
 */
#include "FakeHttpServer.h"
#include "FakeSelfStockServer.h"
#include "LoopbackGet.h"

#include "Platform/Gb18030Codec.h"
#include "Public/ExSafeBase64.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace {
// ask's encoder and the server are both given this alphabet, so the server can decode what ask
// sends.
const QString Table = QStringLiteral("ZYXWVUTSRQPONMLKJIHGFEDCBAzyxwvutsrqponmlkjihgfedcba9876543210+/");

// A self-stock service as the run starts it: its own HTTP server and the list's file.
struct SelfStockService
{
    explicit SelfStockService(const QString& storage)
    {
        EXPECT_TRUE(selfStocks.setStorage(storage));
        EXPECT_TRUE(http.listen());
    }

    // The body of the answer to the request's fields, as the client sends them.
    QByteArray ask(const QString& fields)
    {
        const QString param = ExSafeBase64(Table).stringByEXSafeEncodeingData(Gb18030Codec::encode(fields), true);
        return answerBody(loopbackGet(http.port(), "/my_stock.php?param=" + QUrl::toPercentEncoding(param)));
    }

    // C++ builds members in declaration order, so http must stay above selfStocks, which is given
    // it at construction.
    FakeHttpServer http;
    FakeSelfStockServer selfStocks{http, Table};
};
}

TEST(FakeSelfStockServer, TheListSurvivesARestartOfTheService)
{
    QTemporaryDir data;
    const QString storage = data.filePath(QStringLiteral("self-stocks.txt"));
    auto first = std::make_unique<SelfStockService>(storage);
    EXPECT_EQ(first->ask(QStringLiteral("do=put&account=alice&passwd=pw&selfstock=USHA600000|UHKM00700|")), "ok");
    // Destroying the first service before the second one is built stands for a restart, so the
    // restarted service can only learn the list from the file.
    first.reset();

    SelfStockService restarted(storage);
    EXPECT_EQ(restarted.selfStocks.serverList(), (QStringList{QStringLiteral("USHA600000"), QStringLiteral("UHKM00700")}));
    // The expected body comes from the server's own encodeReply, so this compares the reply format
    // with itself and not with fixed bytes.
    EXPECT_EQ(restarted.ask(QStringLiteral("do=get&account=alice&passwd=pw")),
              restarted.selfStocks.encodeReply({QStringLiteral("USHA600000"), QStringLiteral("UHKM00700")}));
}

TEST(FakeSelfStockServer, AStorageThatCannotBeReadLeavesTheListAsItWas)
{
    QTemporaryDir data;
    // A folder where the file should be.
    ASSERT_TRUE(QDir(data.path()).mkdir(QStringLiteral("self-stocks.txt")));
    FakeHttpServer http;
    FakeSelfStockServer selfStocks(http, Table);
    selfStocks.setServerList({QStringLiteral("USZA000001")});
    EXPECT_FALSE(selfStocks.setStorage(data.filePath(QStringLiteral("self-stocks.txt"))));
    // The list set before the failed setStorage is still the same.
    EXPECT_EQ(selfStocks.serverList(), QStringList{QStringLiteral("USZA000001")});
}
