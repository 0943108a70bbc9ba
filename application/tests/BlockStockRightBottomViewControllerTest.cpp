#include "GUI_Layer/ViewController/BlockStockRightBottomViewController.h"

#include "GUI_Layer/AppKit/AppKitSubClass/QVBaseTableView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/Drawing/CapitalPieChartView.h"

#include "Platform/FrameConversion.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"

#include "QuoteListFixture.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
using Fixture = QuoteListFixture<BlockStockRightBottomViewController>;

// The sector page's sequence: the pie learns the sector index, then the table the link code.
void showSector(Fixture& f, const QString& market, const QString& code, const QString& name)
{
    f.list.capitalPieView()->setMarket(market);
    f.list.capitalPieView()->setStockCode(code);
    f.list.requestForBanKuaiGeGuBottomViewWithLinkCode(market + code, name);
}

// The frame of a view as the program gives it: origin bottom-left of its parent.
QRectF frameOf(const QWidget* view)
{
    return FrameConversion::fromQt(QRectF(view->geometry()), view->parentWidget()->height());
}

QStringList pieWritesSince(const Fixture& f, qsizetype from)
{
    QStringList texts;
    for (const FakeDataServiceWrite& write : f.service.writes().mid(from)) {
        const int id = FakeQuoteRequest::parse(0, write.text).id();
        if (id == 30 || id == 10200)
            texts.append(write.text.section(u'&', 0, 0) + u' ' +
                         write.text.section(u"action="_s, 1).section(u'&', 0, 0));
    }
    return texts;
}

// A shown table with the members of USHI880301 on its page.
struct SectorFixture : Fixture
{
    explicit SectorFixture(int visibleRows = 10) : Fixture(visibleRows)
    {
        show();
        showSector(*this, u"USHI"_s, u"880301"_s, u"银行"_s);
        serve(listRows(5), 5);
    }
};
}

TEST(BlockStockRightBottomViewController, StartsOnTheMembersWithItsDataTypes)
{
    Fixture f;
    EXPECT_EQ(f.list.dataTypes(), QList<int>({5, 55, 199112, 48}));
    EXPECT_EQ(f.list.tableID(), 12);
    EXPECT_FALSE(f.list.selectedRowIndexs().has_value());
    EXPECT_TRUE(f.list.topTenTableBtn()->isSelected());
    EXPECT_FALSE(f.list.capitalBtn()->isSelected());
    f.show();
    EXPECT_TRUE(f.list.topTenScrollView()->isVisible());
    EXPECT_FALSE(f.list.capitalScrollView()->isVisible());

    showSector(f, u"USHI"_s, u"880301"_s, u"银行"_s);
    const FakeQuoteRequest request = f.lastRequest(7);
    EXPECT_EQ(request.value(u"linkcode"_s), u"USHI880301"_s);
    f.serve(listRows(2), 2);
    EXPECT_EQ(f.lastRequest(1).list(u"datatype"_s), QStringList({u"5"_s, u"55"_s, u"199112"_s, u"48"_s}));
}

// Each switch button fills its half of the bar, below the bar's border, so a click on it lands.
TEST(BlockStockRightBottomViewController, TheSwitchButtonsFillTheBarAndTakeClicks)
{
    SectorFixture f;
    QCoreApplication::processEvents();
    for (QVButton* button : {f.list.topTenTableBtn(), f.list.capitalBtn()}) {
        EXPECT_EQ(button->height(), BlockStockRightBottomViewController::SwitchBarHeight - 1);
        EXPECT_EQ(button->width(), f.list.detailAndCapitalSwitchView()->width() / 2);
    }
    QTest::mouseClick(f.list.capitalBtn(), Qt::LeftButton, {}, f.list.capitalBtn()->rect().center());
    EXPECT_TRUE(f.list.capitalBtn()->isSelected());
    QTest::mouseClick(f.list.topTenTableBtn(), Qt::LeftButton, {}, f.list.topTenTableBtn()->rect().center());
    EXPECT_TRUE(f.list.topTenTableBtn()->isSelected());
}

TEST(BlockStockRightBottomViewController, TheCapitalButtonRequestsThePieAndTheMembersButtonCancelsIt)
{
    SectorFixture f;
    const QList<QuoteRecord> shown = f.list.page();
    qsizetype from = f.service.writes().size();
    f.list.capitalBtn()->click();
    EXPECT_TRUE(f.list.capitalBtn()->isSelected());
    EXPECT_FALSE(f.list.topTenTableBtn()->isSelected());
    EXPECT_TRUE(f.list.capitalScrollView()->isVisible());
    EXPECT_FALSE(f.list.topTenScrollView()->isVisible());
    EXPECT_EQ(pieWritesSince(f, from), QStringList({u"id=10200 delete"_s, u"id=30 "_s, u"id=10200 add"_s}));
    EXPECT_NE(f.service.writes().last().text.indexOf("market=USHI"), -1);

    from = f.service.writes().size();
    f.list.topTenTableBtn()->click();
    EXPECT_EQ(pieWritesSince(f, from), QStringList({u"id=10200 delete"_s}));
    EXPECT_TRUE(f.list.topTenScrollView()->isVisible());
    EXPECT_FALSE(f.list.capitalScrollView()->isVisible());
    EXPECT_EQ(f.list.page(), shown);
}

TEST(BlockStockRightBottomViewController, ASectorRequestWhileThePieShowsRequestsOnlyThePie)
{
    SectorFixture f;
    f.list.capitalBtn()->click();
    const int pages = f.requestCount(7);
    const qsizetype from = f.service.writes().size();
    showSector(f, u"USHI"_s, u"880472"_s, u"券商"_s);
    EXPECT_EQ(f.requestCount(7), pages);
    EXPECT_EQ(pieWritesSince(f, from), QStringList({u"id=10200 delete"_s, u"id=30 "_s, u"id=10200 add"_s}));
    EXPECT_NE(f.service.writes().last().text.indexOf("codelist=880472"), -1);
    EXPECT_EQ(f.list.linkCode(), u"USHI880301"_s);

    // Back on the members, the next sector request moves them.
    f.list.topTenTableBtn()->click();
    showSector(f, u"USHI"_s, u"880472"_s, u"券商"_s);
    EXPECT_EQ(f.lastRequest(7).value(u"linkcode"_s), u"USHI880472"_s);
}

TEST(BlockStockRightBottomViewController, ThePieIsLaidOutOnEachTablesFirstLayout)
{
    const struct
    {
        int height;
        bool scroller;
        QRectF container;
        double pieY;
    } cases[] = {{300, true, {0, -60, 0, 360}, 0}, {500, false, {0, 0, 0, 500}, 150}};
    // Each case is a new table in the same process: each lays its own pie out.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        Fixture f;
        f.show();
        f.list.view()->resize(400, c.height + BlockStockRightBottomViewController::SwitchBarHeight);
        f.list.capitalBtn()->click();
        QScrollArea* scroll = f.list.capitalScrollView();
        ASSERT_EQ(scroll->height(), c.height);
        const int width = scroll->width();
        EXPECT_EQ(scroll->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, c.scroller);
        EXPECT_EQ(frameOf(f.list.viewForCapital()), c.container.adjusted(0, 0, width, 0));
        const QRectF pie(0, c.pieY, width, 350);
        EXPECT_EQ(frameOf(f.list.capitalPieView()), pie);

        // Later layouts move the container but leave the pie.
        f.list.view()->resize(400, 700);
        EXPECT_EQ(f.list.viewForCapital()->height(), 700 - BlockStockRightBottomViewController::SwitchBarHeight);
        EXPECT_EQ(f.list.capitalPieView()->geometry().size(), pie.size().toSize());
    }
}

// A content area taller than the pie shows no bare band under it: the chart's white goes on.
TEST(BlockStockRightBottomViewController, UnderThePieTheAreaStaysTheChartsWhite)
{
    Fixture f;
    f.show();
    f.list.view()->resize(260, 600 + BlockStockRightBottomViewController::SwitchBarHeight);
    f.list.capitalBtn()->click();
    QScrollArea* scroll = f.list.capitalScrollView();
    const int pieBottom = f.list.capitalPieView()->geometry().bottom();
    ASSERT_LT(pieBottom, scroll->height() - 20);
    const QImage drawn = scroll->grab().toImage();
    for (const int y : {pieBottom + 10, scroll->height() - 10})
        EXPECT_EQ(drawn.pixelColor(scroll->width() / 2, y), QColor(Qt::white)) << "row " << y;
}

TEST(BlockStockRightBottomViewController, OnlyAnotherViewsFocusClearsTheSelection)
{
    SectorFixture f;
    f.table()->selectRowIndexes({2});
    f.center.post(AppNotification::FocusDidChangedBetweenViews, u"BlockStockRightBottomViewController"_s);
    EXPECT_EQ(f.table()->selectedRow(), 2);
    EXPECT_TRUE(f.list.selectedRowIndexs().has_value());
    f.center.post(AppNotification::FocusDidChangedBetweenViews, u"IndexStockRightBottomViewController"_s);
    EXPECT_EQ(f.table()->selectedRow(), -1);
    EXPECT_FALSE(f.list.selectedRowIndexs().has_value());
}

TEST(BlockStockRightBottomViewController, ScrollingOneStepAsksAgain)
{
    Fixture f(5);
    f.show();
    showSector(f, u"USHI"_s, u"880301"_s, u"银行"_s);
    f.serve(listRows(7), 40);
    // A resize lays the table's scroll range out for the new row count (and asks again).
    f.list.view()->resize(f.list.view()->width(), f.list.view()->height() + 1);
    const int pages = f.requestCount(7);
    ASSERT_GT(f.table()->verticalScrollBar()->maximum(), 0);
    f.table()->verticalScrollBar()->setValue(f.table()->verticalScrollBar()->value() + 1);
    EXPECT_EQ(f.requestCount(7), pages + 1);
}

TEST(BlockStockRightBottomViewController, APushForTheSameCodeInAnotherMarketLeavesTheRowAlone)
{
    SectorFixture f;
    const QuoteRecord before = f.list.page().value(0);
    f.list.dealWithPushData({listRow(u"USZA600000"_s, {}, {{10, 99.0}, {48, 7.0}})});
    EXPECT_EQ(f.list.page().value(0), before);
}
