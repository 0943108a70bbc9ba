#include "GUI_Layer/ViewController/IndexStockRightBottomViewController.h"

#include "GUI_Layer/AppKit/AppKitSubClass/QVBaseTableView.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/指数/IndexStockRightTopViewController.h"

#include "Public/AppNotifications.h"

#include "NotificationSpy.h"
#include "QuoteListFixture.h"
#include "WaitFor.h"
#include "quote/FakeCodeTable.h"
#include "quote/FakeQuoteServer.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
const QStringList AllNames = {AppNotification::theSelectRowDidChangedNotification,
                              AppNotification::JumpToGeGuController,
                              AppNotification::DeliverQuotationTableDataNotification,
                              AppNotification::FocusDidChangedBetweenViews};

using Fixture = QuoteListFixture<IndexStockRightBottomViewController>;

QPoint rowPoint(const Fixture& f, int row)
{
    return {10, row * f.table()->rowHeight() + 5};
}

// Whether every row of the page holds the server's change percentage and change of its stock.
bool holdsTheServersChanges(const IndexStockRightBottomViewController& list, const FakeQuoteServer& server)
{
    for (const QuoteRecord& record : list.page()) {
        const std::optional<FakeQuoteServer::Row> row = server.row(list.stockKeyOf(record));
        for (quint32 id : {199112u, 264648u}) {
            const QuoteValue* value = record.get(id);
            if (!row || !value || std::abs(value->toDouble() - row->value(id).toDouble()) > 1e-9)
                return false;
        }
    }
    return !list.page().isEmpty();
}

// A table showing the Shanghai A shares USHA600000... .
struct ShownFixture : Fixture
{
    ShownFixture()
    {
        show();
        list.requestWithMarket(u"USHI"_s);
        serve(listRows(5), 5);
    }
};
}

TEST(IndexStockRightBottomViewController, SetsItsParametersAndWaitsForAMarket)
{
    Fixture f;
    EXPECT_EQ(f.list.dataTypes(), QList<int>({5, 55, 199112, 48, 264648, 10, 6}));
    EXPECT_EQ(f.list.tableID(), 12);
    EXPECT_EQ(f.list.blockID(), -1);
    EXPECT_EQ(f.list.sortID(), 199112);
    EXPECT_EQ(f.list.sortOrder(), u"D"_s);
    EXPECT_FALSE(f.list.beFirstResponderWhenAppear());
    EXPECT_FALSE(f.list.selectedRowIndexs().has_value());
    EXPECT_TRUE(f.list.market().isEmpty());
    f.show();
    f.timers.advance(std::chrono::milliseconds(16500));
    EXPECT_EQ(f.requestCount(7), 0);
}

TEST(IndexStockRightBottomViewController, EachIndexMarketAsksForItsBlockOnce)
{
    const struct
    {
        QString market;
        QString block;
    } cases[] = {{u"USHI"_s, u"15"_s}, {u"USZI"_s, u"1B"_s}, {u"URFI"_s, u"F026"_s}}; // 21, 27, 61478
    Fixture f;
    f.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.market.toStdString());
        const int before = f.requestCount(7);
        f.list.requestWithMarket(c.market);
        EXPECT_EQ(f.requestCount(7), before + 1);
        const FakeQuoteRequest request = f.lastRequest(7);
        EXPECT_EQ(request.value(u"blockid"_s), c.block);
        EXPECT_EQ(request.value(u"sortid"_s), u"199112"_s);
        EXPECT_EQ(request.value(u"sortorder"_s), u"D"_s);
        f.serve(listRows(2), 2);
        EXPECT_EQ(f.lastRequest(1).list(u"datatype"_s),
                  QStringList({u"5"_s, u"55"_s, u"199112"_s, u"48"_s, u"264648"_s, u"10"_s, u"6"_s}));

        // The same market again, or none, sends nothing.
        f.list.requestWithMarket(c.market);
        f.list.requestWithMarket(QString());
        EXPECT_EQ(f.requestCount(7), before + 1);
    }

    // A market without a block holds every request.
    const int before = f.requestCount(7);
    f.list.requestWithMarket(u"UHKI"_s);
    EXPECT_EQ(f.list.blockID(), -1);
    f.timers.advance(std::chrono::milliseconds(16500));
    EXPECT_EQ(f.requestCount(7), before);
}

// Through a real data service to the fake quote server, whose replies and pushes carry only the
// asked fields: the index's A-share block by change from the highest down, each row with its
// change, kept current by pushed trades.
TEST(IndexStockRightBottomViewController, ListsTheIndexMarketsAShareBlockWithTheChangeOfEveryRow)
{
    const struct
    {
        QString market;
        QString members;
    } cases[] = {{u"USHI"_s, u"USHA"_s}, {u"USZI"_s, u"USZA"_s}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.market.toStdString());
        FakeQuoteServer server;
        server.setQuotePushPeriod(60 * 60 * 1000);
        server.setRows(FakeQuoteServer::rowsOf(FakeCodeTable::entries()));
        ASSERT_TRUE(server.listen());
        LoopbackListServices fakes;
        IndexStockRightBottomViewController list(fakes.services());
        fakes.connect(server.port());
        list.view()->resize(IndexStockRightTopViewController::Width, 300);
        list.view()->show();
        list.requestWithMarket(c.market);

        ASSERT_TRUE(waitFor([&] { return holdsTheServersChanges(list, server); }));
        for (int column : {199112, 264648})
            EXPECT_NE(list.tableViewCell(0, column).text, u"--"_s) << column;
        double previous = std::numeric_limits<double>::infinity();
        for (const QuoteRecord& record : list.page()) {
            const QString key = list.stockKeyOf(record);
            EXPECT_TRUE(key.startsWith(c.members)) << key.toStdString();
            const double change = record.get(199112)->toDouble();
            EXPECT_LE(change, previous) << key.toStdString();
            previous = change;
        }

        ASSERT_TRUE(waitFor([&] { return server.quoteSubscriptions().size() == list.page().size(); }));
        const QString first = list.stockKeyOf(list.page().first());
        const double before = server.row(first)->value(264648).toDouble();
        server.pushQuotes();
        ASSERT_NE(server.row(first)->value(264648).toDouble(), before);
        EXPECT_TRUE(waitFor([&] { return holdsTheServersChanges(list, server); }));
    }
}

TEST(IndexStockRightBottomViewController, ADoubleClickOpensTheStockAsRecentlyViewed)
{
    ShownFixture f;
    NotificationSpy spy(f.center, AllNames);
    f.table()->selectRowIndexes({1});
    f.list.myTableIsDoubleClicked(f.list.myTable());
    EXPECT_EQ(f.selfStocks.calls(), QStringList({u"recent 600001 USHA toBegin"_s}));
    EXPECT_EQ(spy.names(), QStringList({AppNotification::JumpToGeGuController,
                                        AppNotification::DeliverQuotationTableDataNotification}));
    expectRecentlyViewedContext(spy.lastObject(AppNotification::DeliverQuotationTableDataNotification), u"USHA600001"_s);

    // Beyond the stored rows nothing opens.
    spy.clear();
    f.table()->selectRowIndexes({7});
    f.list.myTableIsDoubleClicked(f.list.myTable());
    EXPECT_TRUE(spy.names().isEmpty());
    EXPECT_EQ(f.selfStocks.calls().size(), 1);
}

TEST(IndexStockRightBottomViewController, ASelectionRecordsTheMenuStockAndTellsNobody)
{
    ShownFixture f;
    NotificationSpy spy(f.center, AllNames);
    f.table()->selectRowIndexes({2});
    EXPECT_EQ(f.list.selectedCode(), u"USHA600002"_s);
    const std::unique_ptr<QMenu> menu = f.table()->contextMenuAt(rowPoint(f, 2));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().value(0)->text(), u"加入自选"_s);
    menu->actions()[0]->trigger();
    EXPECT_EQ(f.selfStocks.calls(), QStringList({u"add USHA600002"_s}));

    // A selection change to nothing keeps the stock.
    f.table()->clearSelection();
    EXPECT_EQ(f.list.selectedCode(), u"USHA600002"_s);
    EXPECT_TRUE(spy.names().isEmpty());

    // A click announces the focus under the table's own name.
    f.list.myTableIsSelected(f.list.myTable());
    EXPECT_EQ(spy.names(), QStringList({AppNotification::FocusDidChangedBetweenViews}));
    EXPECT_EQ(spy.lastObject(AppNotification::FocusDidChangedBetweenViews).toString(),
              u"IndexStockRightBottomViewController"_s);
}

TEST(IndexStockRightBottomViewController, APushForTheSameCodeInAnotherMarketLeavesTheRowAlone)
{
    ShownFixture f;
    const QuoteRecord before = f.list.page().value(0);
    f.list.dealWithPushData({listRow(u"USZA600000"_s, {}, {{10, 99.0}, {48, 7.0}})});
    EXPECT_EQ(f.list.page().value(0), before);
    f.list.dealWithPushData({listRow(u"USHA600000"_s, {}, {{48, 7.0}})});
    ASSERT_NE(f.list.page().value(0).get(48), nullptr);
    EXPECT_EQ(f.list.page().value(0).get(48)->toDouble(), 7.0);
}

// In the right column, beside its vertical scroll bar, every column shows whole.
TEST(IndexStockRightBottomViewController, ItsColumnsFitTheRightColumnBesideTheScrollBar)
{
    ShownFixture f;
    f.list.view()->resize(IndexStockRightTopViewController::Width, f.list.view()->height());
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(f.table()->verticalScrollBar()->isVisible());
    EXPECT_LE(f.table()->horizontalHeader()->length(), f.table()->viewport()->width());
}
