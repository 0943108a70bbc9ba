/*
 * Tests RightChartColumn in its stock-and-reference arrangement. The upper intraday chart follows
 * the selected stock, and the lower one follows a reference index that testReference picks from
 * the record's market. The ReferenceColumn fixture builds the column over the fake data service
 * from FakeContainerParts and records every title list the column reports. The tests check the
 * built layout and the subscriptions written when a stock is chosen or the column is left. They
 * also check how the list widens when the right column is toggled, and that the theme reset
 * reaches only direct children.
 */
#include "GUI_Layer/ViewController/RightChartColumn.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/Drawing/IndexTitleView.h"
#include "GUI_Layer/Drawing/TitleTextField.h"
#include "GUI_Layer/ViewController/RightCustomViewForFKController.h"
#include "Platform/FrameConversion.h"

#include "FakeContainerParts.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A reference rule: Shenzhen stocks follow the Shenzhen index, Shanghai ones the Shanghai index;
// other markets match nothing.
std::optional<RightChartColumn::Reference> testReference(const QString& market, const QString&)
{
    // Only the market decides the reference. The code argument is ignored, so every USZA stock
    // gets 399001 under USZI.
    if (market == u"USZA"_s)
        return RightChartColumn::Reference{u"399001"_s, u"USZI"_s, u"深证成指"_s};
    if (market == u"USHA"_s)
        return RightChartColumn::Reference{u"1A0001"_s, u"USHI"_s, u"上证指数"_s};
    // With no reference, the UHKM case later shows that the lower chart and the caption keep what
    // they showed before.
    return std::nullopt;
}

// A column in the stock-and-reference arrangement in a host of a list area and a column area,
// built and shown offscreen.
struct ReferenceColumn
{
    ReferenceColumn()
        : column({RightChartColumn::Arrangement::StockAndReference, 111, 112, {}, testReference}, parts)
    {
        // The width 800 equals list 500 plus right 300. The widening test expects exactly these
        // sums.
        host.resize(800, 500);
        FrameConversion::place(list, QRectF(0, 0, 500, 500));
        FrameConversion::place(right, QRectF(500, 0, 300, 500));
        // The block is installed before building, so the placeholder title sent during the build
        // is caught in titles. The build test expects exactly one such entry.
        column.setReloadFSTitleBlock([this](const QVariantList& title) { titles.append(QVariant(title)); });
        // These four calls run in the order the tests rely on: the objects first, then the right
        // view, then the upper and lower chart areas.
        column.initObjects(list, right);
        column.setViewForRightView();
        column.setRightTopView();
        column.setRightBottomView();
        host.show();
    }

    // This reads the index title's name field. It shows "--" until a stock with a reference is
    // chosen, and then the reference index name.
    QString caption() { return column.indexTitleView()->indexNameAndStockTF()->text(); }

    // Declaration order matters. column is built last, after parts and the two views it is handed.
    // It is destroyed first, before host deletes list and right.
    FakeContainerParts parts;
    QWidget host;
    QVBaseView* list = new QVBaseView(&host);
    QVBaseView* right = new QVBaseView(&host);
    QVariantList titles;
    RightChartColumn column;
};

// Builds a four-entry record: code, market, a kind, and a name list holding the code. The
// three-entry record in the selection test shows that a shorter record changes nothing.
QVariantList record(const QString& code, const QString& market)
{
    return {code, market, u"SingleStock"_s, QVariantList{u"name"_s, code}};
}

} // namespace

TEST(RightCustomViewForFKController, TopContentViewCarriesATopBorder)
{
    // A default RightCustomViewForFKController is enough: its top content view carries a 1-wide
    // top border only, and the three areas hang directly under it.
    RightCustomViewForFKController column;
    QVBaseView* top = column.topContentView();
    EXPECT_TRUE(top->topBorder());
    EXPECT_FALSE(top->bottomBorder());
    EXPECT_DOUBLE_EQ(top->borderWidth(), 1.0);
    EXPECT_EQ(top->borderColor(), QColor(212, 221, 226));
    for (QVBaseView* area : {column.rightTopViewForF(), column.indexTitleView(), column.rightBottomViewForK()})
        EXPECT_EQ(area->parentWidget(), top);
}

TEST(RightChartColumn, StockAndReferenceBuildKeepsTheStripLegendsAndPlacesTwoIntradayCharts)
{
    ReferenceColumn c;
    // deltaX equals the width of the right area placed at x=500, that is 300.
    EXPECT_DOUBLE_EQ(c.column.deltaX(), 300);
    EXPECT_TRUE(c.right->leftBorder());
    EXPECT_EQ(c.right->borderColor(), QColor(204, 211, 217));
    // Building reports one title of five dashes before any stock is chosen.
    EXPECT_EQ(c.titles, QVariantList{QVariant(QVariantList(5, u"-"_s))});
    EXPECT_EQ(c.caption(), u"--"_s);
    EXPECT_FALSE(c.column.indexTitleView()->newestIdentifierTF()->isHidden());
    EXPECT_FALSE(c.column.indexTitleView()->averageLineTypeTF()->isHidden());
    // This arrangement places two intraday charts and no K-line chart, so kLineView stays null.
    EXPECT_EQ(c.column.kLineView(), nullptr);
    EXPECT_EQ(c.column.fenShiView()->parentWidget(), c.column.rightCustomViewForFKVC()->rightTopViewForF());
    EXPECT_EQ(c.column.lowerFenShiView()->parentWidget(), c.column.rightCustomViewForFKVC()->rightBottomViewForK());
    EXPECT_EQ(c.column.fenShiView()->size(), c.column.rightCustomViewForFKVC()->rightTopViewForF()->size());
    EXPECT_EQ(c.column.lowerFenShiView()->instanceId(), 112);
    // Building alone subscribes nothing with the fake service.
    EXPECT_TRUE(c.parts.service.writes().isEmpty());
}

TEST(RightChartColumn, SelectedStockAboveItsReferenceIndexAndUnmatchedMarketsKeepTheReference)
{
    ReferenceColumn c;
    c.column.requestAllFenShiView(record(u"000001"_s, u"USZA"_s));
    EXPECT_EQ(c.column.fenShiView()->stockCode(), u"000001"_s);
    EXPECT_EQ(c.column.lowerFenShiView()->stockCode(), u"399001"_s);
    EXPECT_EQ(c.column.lowerFenShiView()->market(), u"USZI"_s);
    EXPECT_EQ(c.caption(), u"深证成指"_s);
    // The reported title is the record's name list, completed for the header with three numeric
    // entries and the record's market at the end.
    EXPECT_EQ(c.titles.last().toList(),
              (QVariantList{u"name"_s, u"000001"_s, 4294967295.0, 4294967295.0, 4294967295.0, u"USZA"_s}))
        << "completed for the header";
    // Writes whose text contains action= are skipped. The rest are subscriptions in send order:
    // 222, the upper chart 111, 224, then the lower chart 112.
    QList<long> instances;
    for (const FakeDataServiceWrite& write : c.parts.service.writes())
        if (!write.text.contains(u"action="_s))
            instances.append(write.instance);
    EXPECT_EQ(instances, (QList<long>{222, 111, 224, 112}));

    // UHKM has no reference, so only the upper chart switches. The lower chart and the caption
    // stay on 399001.
    c.column.requestAllFenShiView(record(u"00700"_s, u"UHKM"_s));
    EXPECT_EQ(c.column.fenShiView()->stockCode(), u"00700"_s);
    EXPECT_EQ(c.column.lowerFenShiView()->stockCode(), u"399001"_s);
    EXPECT_EQ(c.caption(), u"深证成指"_s);

    c.parts.service.clearRecords();
    // A record without its name list is ignored entirely, so nothing is written after
    // clearRecords.
    c.column.requestAllFenShiView({u"600000"_s, u"USHA"_s, u"SingleStock"_s});
    EXPECT_TRUE(c.parts.service.writes().isEmpty()) << "three entries change nothing";
}

TEST(RightChartColumn, LeavingTakesTheReferenceChartOffToo)
{
    ReferenceColumn c;
    c.column.requestAllFenShiView(record(u"600000"_s, u"USHA"_s));
    c.parts.service.clearRecords();
    c.column.deleteOrderForRightView();
    QStringList cancelled;
    for (const FakeDataServiceWrite& write : c.parts.service.writes())
        cancelled.append(write.text.section(u'&', 4, 4));
    EXPECT_EQ(cancelled, (QStringList{u"codelist=600000"_s, u"codelist=1A0001"_s}));
    // Leaving also drops every requester from the service's map table.
    EXPECT_TRUE(c.parts.service.mapTable().isEmpty());
}

TEST(RightChartColumn, AlsoWidenedViewsFollowTheList)
{
    ReferenceColumn c;
    auto* bar = new QVBaseView(&c.host);
    FrameConversion::place(bar, QRectF(0, 480, 500, 20));
    c.column.setAlsoWidenedViews({bar});
    // Hiding the right column grows the list and every extra view by the right area's 300, from
    // 500 to 800. The right area moves to x=800, outside the host.
    c.column.showAndHideRightView();
    EXPECT_EQ(bar->width(), 800);
    EXPECT_EQ(c.list->width(), 800);
    EXPECT_EQ(c.right->x(), 800);
    QCoreApplication::processEvents();
    // Toggling again restores the widths and puts the right area back at x=500.
    c.column.showAndHideRightView();
    EXPECT_EQ(bar->width(), 500);
    EXPECT_EQ(c.right->x(), 500);
}

TEST(RightChartColumn, ViewsThemeWhitensOnlyTheDirectSubviews)
{
    QWidget container;
    auto* area = new QVBaseView(&container);
    area->setBackgroundColor(Qt::black);
    auto* inner = new QVBaseView(area);
    inner->setBackgroundColor(Qt::black);
    // Only views whose parent is container are whitened to 255,255,255. The grandchild inner keeps
    // its black background.
    RightChartColumn::resetViewsTheme(&container);
    EXPECT_EQ(area->backgroundColor(), QColor(255, 255, 255));
    EXPECT_EQ(inner->backgroundColor(), QColor(Qt::black));
}
