/*
 * Tests the right-top quote panel of a single stock: the requests it writes, and how it fills its
 * head labels, order book and statistics tables from snapshot, follow-up and push records. They
 * also cover its layout at several heights, its fixed look and its self-stock and forum buttons.
 * Most tests build a PanelFixture on the shared fake top-panel services, call switchTo to run the
 * container's reset-then-request sequence, inject a reply with snapshot and read the head labels
 * or the model's cells. Checks follow each injection without waiting. The last test instead runs
 * the real data service over loopback against a fake quote server and waits for each result.
 */
#include "GUI_Layer/ViewController/个股控制器/盘口数据/沪深/SingleStockRightTopViewController.h"

#include "Deep_Layer/MacDataService.h"
#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Deep_Layer/SubscribeDataPool.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerPanes.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/RightCustomViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/沪深/SingleStockRightTopModel.h"
#include "Platform/NotificationCenter.h"
#include "Public/CustomInfo.h"

#include "FakeDataService.h"
#include "Fixtures.h"
#include "NotificationSpy.h"
#include "PanelRowsProbe.h"
#include "RecordingSelfStock.h"
#include "TopPanelServices.h"
#include "TemporaryDocuments.h"
#include "WaitFor.h"
#include "quote/FakeQuoteServer.h"
#include "quote/FieldRecord.h"
#include "quote/LoopbackQuoteService.h"

#include <QApplication>
#include <QBrush>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
namespace Ids = QuoteDataTypeIds;
using Model = SingleStockRightTopModel;
using Table = SingleStockRightTopModel::Table;

namespace {

// Text colours for a rise, a fall and an unchanged or unknown value, compared by every colour
// check below.
const QColor Up(233, 51, 51);
const QColor Down(68, 169, 80);
const QColor Flat(30, 50, 65);
constexpr double NoValue = Ids::NoValue;
// Request instances under which the snapshot and the two kinds of follow-up are written, and under
// which the tests inject their replies.
constexpr long Snapshot = 10010000;
constexpr long Shares = 10011000;
constexpr long NetAssets = 10012000;
const QString TitleNotification = u"fkTitleViewDataShouldUpdateNotification"_s;

using Fields = QuoteFields;

// A snapshot of a quiet stock: previous close 10, latest 10.5, a full book and statistics.
Fields snapshotFields()
{
    // Numbers the tests derive from: previous close 10 and latest 10.5 give +0.50 and +5.00%; high
    // 10.6 and low 9.9 give an amplitude of 0.7 / 10 = 7.00%. Volume 1234567 is 12345.67 in
    // hundreds, shown as 1.23万. Active buy 600000 leaves an active sell of 634567, shown in
    // hundreds as 6346.
    Fields fields = {{55, u"浦发银行"_s}, {6, 10.0},        {10, 10.5},      {330184, 10.3}, {7, 10.1},
                     {69, 11.0},          {70, 9.0},         {8, 10.6},       {9, 9.9},       {13, 1234567.0},
                     {1771976, 1.2},      {3541450, 2.5e8},  {19, 1.5e12},    {1968584, 1.234}, {2034120, 8.5},
                     {14, 600000.0},      {461256, 12.5},    {395720, 20050.0}};
    // Each level's volume id is its price id + 1, as the loop appends. Bid levels carry 12345 at
    // 10.49 and a cent lower per level; ask levels carry 1000 at 10.5 and a cent higher per level.
    const std::uint32_t bidPrices[] = {24, 26, 28, 150, 154};
    const std::uint32_t askPrices[] = {30, 32, 34, 152, 156};
    for (int level = 0; level < 5; ++level) {
        fields.append({bidPrices[level], 10.49 - 0.01 * level});
        fields.append({bidPrices[level] + 1, 12345.0});
        fields.append({askPrices[level], 10.5 + 0.01 * level});
        fields.append({askPrices[level] + 1, 1000.0});
    }
    return fields;
}

// The panel on the shared top-panel services.
struct PanelFixture : TopPanelServices
{
    // Builds the panel on the shared services, with an optional customisation. The view gets the
    // panel's fixed width and a height of 460.
    explicit PanelFixture(const CustomInfo* info = nullptr) : panel(data(), panelServices(info))
    {
        panel.view()->resize(SingleStockRightTopViewController::Width, 460);
    }

    // The container's fixed sequence for a new stock.
    void switchTo(const QString& code, const QString& market)
    {
        // Hands the panel's clearCacheDataAndReset to the shared switchTo as the reset step it
        // runs before requesting the new stock.
        TopPanelServices::switchTo(panel, [this] { panel.clearCacheDataAndReset(); }, code, market);
    }

    void snapshot(const Fields& fields = snapshotFields(), const QString& key = u"USHA600000"_s)
    {
        // Injects one record keyed by the stock under the snapshot instance, as the data service's
        // reply to the snapshot request.
        service.injectRecords(Snapshot, {fieldRecord(key, fields)});
    }

    // Cells are read from the panel's model rather than from the views, so these checks do not
    // depend on layout.
    QString cell(Table table, int row, int column) const { return model().cell(table, row, column).text; }
    QColor color(Table table, int row, int column) const { return model().cell(table, row, column).color; }
    Model& model() const { return panel.panelModel(); }

    SingleStockRightTopViewController panel;
};

// The whole snapshot request expected for USHA600000, datatype list included, compared character
// for character.
const QString SnapshotText =
    u"id=1&instance=10010000&zipversion=3&codelist=600000&market=USHA&datatype=5,55,6,461256,395720,10,3541450,199112,"
    u"19,264648,1968584,7,6,9,8,1247689,330184,69,70,13,1771976,2034120,14,15,24,25,26,27,28,29,30,31,32,33,34,35,150,"
    u"151,152,153,154,155,156,157"_s;

} // namespace

// Switching writes only the snapshot request, with its instance, a 10-second timeout and the
// panel's requester as delegate. Afterwards an empty or missing market, or a code carrying '&',
// writes nothing and leaves the model on the previous stock.
TEST(SingleStockRightTopViewController, RequestsTheSnapshotUnderItsInstance)
{
    PanelFixture f;
    f.switchTo(u"600000"_s, u"USHA"_s);
    ASSERT_EQ(f.service.writes().size(), 1);
    EXPECT_EQ(f.service.writes()[0].text, SnapshotText);
    EXPECT_EQ(f.service.writes()[0].instance, Snapshot);
    EXPECT_EQ(f.service.writes()[0].timeoutSeconds, 10.0);
    EXPECT_EQ(f.service.writes()[0].delegate, f.panel.requester());

    // Clears the recorded writes so that the emptiness check sees only what the rejected requests
    // would write.
    f.service.clearRecords();
    f.panel.requestForStateData(u"000001"_s, QString());
    f.panel.requestForStateData(u"000001"_s, u""_s);
    f.panel.requestForStateData(u"000001&x=1"_s, u"USZA"_s);
    EXPECT_TRUE(f.service.writes().isEmpty());
    EXPECT_EQ(f.model().stockCode(), u"600000"_s);
    EXPECT_EQ(f.model().market(), u"USHA"_s);
}

TEST(SingleStockRightTopViewController, AcceptedSnapshotSendsFollowUpsThenSubscribes)
{
    PanelFixture f;
    f.switchTo(u"600000"_s, u"USHA"_s);
    f.service.clearRecords();
    f.snapshot();

    QStringList texts;
    QList<long> instances;
    for (const FakeDataServiceWrite& write : f.service.writes()) {
        texts.append(write.text);
        instances.append(write.instance);
    }
    // An accepted snapshot writes, in this order, two share requests under Shares, one request
    // under NetAssets and then the push subscription under 10001 with action=add.
    EXPECT_EQ(texts, (QStringList{
                         u"id=2&instance=10011000&zipversion=3&codelist=600000&market=USHA&datatype=5,402"_s,
                         u"id=2&instance=10011000&zipversion=3&codelist=600000&market=USHA&datatype=5,407"_s,
                         u"id=2&instance=10012000&zipversion=3&codelist=600000&market=USHA&datatype=5,1005"_s,
                         u"id=10001&instance=10001&zipversion=3&action=add&codelist=600000&market=USHA&datatype="
                         u"5,55,6,10,7,9,8,19,13,14,15,24,25,26,27,28,29,30,31,32,33,34,35,69,70,150,151,152,153,154,"
                         u"155,156,157,199112,461256,395720,264648,1968584,1247689,330184,3541450,1771976,2034120"_s,
                     }));
    EXPECT_EQ(instances, (QList<long>{Shares, Shares, NetAssets, 10001}));
}

TEST(SingleStockRightTopViewController, SnapshotOfAnotherStockIsDropped)
{
    PanelFixture f;
    f.switchTo(u"600000"_s, u"USHA"_s);
    f.service.clearRecords();
    // The same code in another market, another code and an empty reply are each refused: nothing
    // is written, and the head and tables stay empty.
    f.snapshot(snapshotFields(), u"USZA600000"_s);  // the same code in another market
    f.snapshot(snapshotFields(), u"USHA600001"_s);
    f.service.injectRecords(Snapshot, {});

    EXPECT_TRUE(f.service.writes().isEmpty());
    EXPECT_EQ(f.panel.stockNameTF()->text(), QString());
    EXPECT_EQ(f.cell(Table::State, 0, Model::FirstValue), u"--"_s);
}

TEST(SingleStockRightTopViewController, HeadShowsTheChange)
{
    struct Case
    {
        const char* name;
        double latest;
        QString price, change, percent;
        QColor color;
    };
    // Previous close is 10 in every case. 10.5 gives +0.50 and +5.00% with an up arrow in the rise
    // colour, and 9.5 gives the mirror in the fall colour. 10.0 gives no arrow and +0.00 in the
    // flat colour. With no latest price, all three labels show -- in the flat colour.
    const Case cases[] = {
        {"rise", 10.5, u"10.50↑"_s, u"+0.50"_s, u"+5.00%"_s, Up},
        {"fall", 9.5, u"9.50↓"_s, u"-0.50"_s, u"-5.00%"_s, Down},
        {"flat", 10.0, u"10.00"_s, u"+0.00"_s, u"+0.00%"_s, Flat},
        {"no latest price", NoValue, u"--"_s, u"--"_s, u"--"_s, Flat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelFixture f;
        f.switchTo(u"600000"_s, u"USHA"_s);
        f.snapshot(withFields(snapshotFields(), {{10, c.latest}}));
        EXPECT_EQ(f.panel.stockNameTF()->text(), u"浦发银行"_s);
        EXPECT_EQ(f.panel.stockCodeTF()->text(), u"600000"_s);
        EXPECT_EQ(f.panel.nowPriceTF()->text(), c.price);
        EXPECT_EQ(f.panel.zhangDieTF()->text(), c.change);
        EXPECT_EQ(f.panel.zhangFuTF()->text(), c.percent);
        for (const QLabel* field : {f.panel.nowPriceTF(), f.panel.zhangDieTF(), f.panel.zhangFuTF()})
            EXPECT_EQ(field->palette().color(QPalette::WindowText), c.color);
    }
}

TEST(SingleStockRightTopViewController, CellsFollowTheirRules)
{
    PanelFixture f;
    f.switchTo(u"600000"_s, u"USHA"_s);
    // The changes set ask 5's price to 0 and ask 4's to no value, both shown as --. They give ask
    // 5 a volume of 12345 and ask 4 one of -250, shown in hundreds as 123 and -2.
    f.snapshot(withFields(snapshotFields(), {{156, 0.0}, {152, NoValue}, {157, 12345.0}, {153, -250.0}}));
    // Prices are coloured against previous close 10: open 10.10 and bid 1 10.49 rise, while limit
    // down 9.00 and low 9.90 fall. Amounts scale to 万 or 亿, and turnover carries a sign.
    // Price-to-book stays -- until the net-assets reply arrives.
    const struct
    {
        const char* name;
        Table table;
        int row, column;
        QString text;
        QColor color;
    } cases[] = {
        {"ask 5 price 0", Table::Ask, 0, Model::Price, u"--"_s, Flat},
        {"ask 4 price no value", Table::Ask, 1, Model::Price, u"--"_s, Flat},
        {"ask 5 volume in hundreds", Table::Ask, 0, Model::Volume, u"123"_s, Flat},
        {"ask 4 negative volume", Table::Ask, 1, Model::Volume, u"-2"_s, Flat},
        {"ask 1 above previous close", Table::Ask, 4, Model::Price, u"10.50"_s, Up},
        {"bid 1 label", Table::Bid, 0, Model::Label, u"买一"_s, Flat},
        {"ask 5 label", Table::Ask, 0, Model::Label, u"卖五"_s, Flat},
        {"bid 1 price", Table::Bid, 0, Model::Price, u"10.49"_s, Up},
        {"open above previous close", Table::State, 0, Model::FirstValue, u"10.10"_s, Up},
        {"limit down", Table::State, 2, Model::FirstValue, u"9.00"_s, Down},
        {"low", Table::State, 4, Model::FirstValue, u"9.90"_s, Down},
        {"amplitude", Table::State, 6, Model::FirstValue, u"7.00%"_s, Flat},
        {"volume", Table::State, 7, Model::FirstValue, u"1.23万"_s, Flat},
        {"volume ratio", Table::State, 8, Model::FirstValue, u"1.20"_s, Flat},
        {"total market value", Table::State, 0, Model::SecondValue, u"2.50亿"_s, Flat},
        {"amount", Table::State, 1, Model::SecondValue, u"1.50万亿"_s, Flat},
        {"turnover", Table::State, 2, Model::SecondValue, u"+1.23%"_s, Flat},
        {"price-to-book before 1005", Table::State, 3, Model::SecondValue, u"--"_s, Flat},
        {"dynamic P/E", Table::State, 4, Model::SecondValue, u"8.50"_s, Flat},
        {"active buy", Table::State, 7, Model::SecondValue, u"6000"_s, Up},
        {"active sell", Table::State, 8, Model::SecondValue, u"6346"_s, Down},
        {"label column 1", Table::State, 5, Model::Label, u"均价"_s, Flat},
        {"label column 3", Table::State, 4, Model::SecondLabel, u"市盈(动)"_s, Flat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(f.cell(c.table, c.row, c.column), c.text);
        EXPECT_EQ(f.color(c.table, c.row, c.column), c.color);
    }
}

TEST(SingleStockRightTopViewController, AmountsAndRatiosAsTable)
{
    // Each case changes one snapshot field. Amounts below 10000 stay whole, and larger ones scale
    // with their sign kept. A missing or no-value P/E shows 亏损. Amplitude needs a non-zero
    // previous close and a high, and shows 0.00% when low 11 exceeds high 10.6. Active sell needs
    // both the volume and the active buy.
    const struct
    {
        const char* name;
        Fields changes;
        int row, column;
        QString text;
    } cases[] = {
        {"amount 2.5e8", {{19, 2.5e8}}, 1, Model::SecondValue, u"2.50亿"_s},
        {"amount 9999", {{19, 9999.0}}, 1, Model::SecondValue, u"9999"_s},
        {"amount -25000", {{19, -25000.0}}, 1, Model::SecondValue, u"-2.50万"_s},
        {"turnover 0", {{1968584, 0.0}}, 2, Model::SecondValue, u"0.00%"_s},
        {"P/E missing", {{2034120, QVariant()}}, 4, Model::SecondValue, u"亏损"_s},
        {"P/E no value", {{2034120, NoValue}}, 4, Model::SecondValue, u"亏损"_s},
        {"amplitude without previous close", {{6, QVariant()}}, 6, Model::FirstValue, u"--"_s},
        {"amplitude with previous close 0", {{6, 0.0}}, 6, Model::FirstValue, u"--"_s},
        {"amplitude without high", {{8, NoValue}}, 6, Model::FirstValue, u"--"_s},
        {"amplitude with low above high", {{9, 11.0}}, 6, Model::FirstValue, u"0.00%"_s},
        {"active sell without active buy", {{14, QVariant()}}, 8, Model::SecondValue, u"--"_s},
        {"active sell without volume", {{13, NoValue}}, 8, Model::SecondValue, u"--"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PanelFixture f;
        f.switchTo(u"600000"_s, u"USHA"_s);
        f.snapshot(withFields(snapshotFields(), c.changes));
        EXPECT_EQ(f.cell(Table::State, c.row, c.column), c.text);
    }
}

// Labels fit their texts and the values share the rest, so a long amount is not cut.
TEST(SingleStockRightTopViewController, StatisticsValuesGetTheRoomLabelsDoNotNeed)
{
    PanelFixture f;
    f.switchTo(u"600000"_s, u"USHA"_s);
    // An amount of 85565000 shows as 8556.50万, the widest value text in the statistics.
    f.snapshot(withFields(snapshotFields(), {{19, 85565000.0}}));
    QTableView* table = f.panel.stateTable();
    f.panel.view()->show();
    // The view is shown and events are processed so that the columns are laid out before their
    // widths are measured.
    QApplication::processEvents();
    const QString amount = f.cell(Table::State, 1, Model::SecondValue);
    ASSERT_EQ(amount, u"8556.50万"_s);
    EXPECT_GE(table->columnWidth(3), table->fontMetrics().horizontalAdvance(amount));
    // The value column must be wide enough for the amount, and the first value column wider than
    // the label column before it.
    EXPECT_GT(table->columnWidth(1), table->columnWidth(0));
}

TEST(SingleStockRightTopViewController, ExpandingTheStatisticsUncoversTheirLastRowAndLittleMore)
{
    PanelFixture f;
    QWidget* view = f.panel.view();
    const QTableView* table = f.panel.stateTable();
    const QWidget* statistics = table->parentWidget();
    // Maps a y in a child widget into the view's coordinates, so that bottoms of different widgets
    // can be compared.
    const auto yInView = [view](const QWidget* widget, int y) { return widget->mapTo(view, QPoint(0, y)).y(); };
    view->resize(SingleStockRightTopViewController::Width, RightCustomViewController::TopHeight);
    view->show();
    // Collapsed: the first rows show, the rest wait for the expansion.
    EXPECT_GE(statistics->height(), 2 * SingleStockRightTopViewController::StateRowHeight);
    // Collapsed, the statistics area is shorter than its table, which hides the rows below the
    // first ones.
    EXPECT_LT(statistics->height(), table->height());

    // Growing the view by StatisticsStep must uncover the table's last row inside the area and
    // leave less than half a row of blank before the function area.
    view->resize(SingleStockRightTopViewController::Width,
                 RightCustomViewController::TopHeight + int(PageContainerPanes::StatisticsStep));
    const int lastRowBottom = yInView(table, table->height());
    EXPECT_LE(lastRowBottom, yInView(statistics, statistics->height()));
    const int blankBelow = yInView(f.panel.functionAreaView(), 0) - lastRowBottom;
    EXPECT_GE(blankBelow, 0);
    EXPECT_LT(blankBelow, SingleStockRightTopViewController::StateRowHeight / 2);
}

// At every height the layout gives the panel (collapsed, expanded and between) the statistics
// show whole rows only: nothing of a cut row is drawn below the last whole one.
TEST(SingleStockRightTopViewController, TheStatisticsShowWholeRowsAtEveryHeight)
{
    const int collapsed = RightCustomViewController::TopHeight;
    const int expanded = collapsed + int(PageContainerPanes::StatisticsStep);
    // Collapsed, two heights between, and expanded.
    for (const int height : {collapsed, collapsed + 8, collapsed + 40, expanded}) {
        SCOPED_TRACE(height);
        PanelFixture f;
        f.switchTo(u"600000"_s, u"USHA"_s);
        f.snapshot();
        QWidget* view = f.panel.view();
        view->resize(SingleStockRightTopViewController::Width, height);
        view->show();
        QApplication::processEvents();
        QTableView* table = f.panel.stateTable();
        QWidget* area = table->parentWidget();
        const int rowHeight = SingleStockRightTopViewController::StateRowHeight;
        // shownBottom starts at the table's top, so with no shown row the ink check covers
        // everything below that.
        int shownBottom = table->y();
        int shown = 0;
        // Hidden rows are skipped. Each shown row's bottom, table offset plus row position plus
        // row height, must lie within the area.
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            if (table->isRowHidden(row))
                continue;
            ++shown;
            shownBottom = table->y() + table->rowViewportPosition(row) + rowHeight;
            EXPECT_LE(shownBottom, area->height()) << "row " << row << " is cut";
        }
        EXPECT_GE(shown, 2) << "the collapsed panel keeps two rows";
        // All rows show only at the expanded height.
        EXPECT_EQ(shown == table->model()->rowCount(), height == expanded);
        // Rendered: below the last whole row the area is blank.
        if (const QByteArray path = qgetenv("QOVAN_PANEL_SNAPSHOT"); !path.isEmpty())
            view->grab().save(QString::fromLocal8Bit(path) + QString::number(height) + u".png"_s);
        // inkBelow must find nothing drawn in the area below shownBottom, so no part of a cut row
        // is painted there.
        EXPECT_EQ(panel_rows::inkBelow(*area, shownBottom), 0) << "text below the last whole row";
    }
}

TEST(SingleStockRightTopViewController, FollowUpsFillTheirOwnCells)
{
    PanelFixture f;
    f.switchTo(u"600000"_s, u"USHA"_s);
    f.snapshot();
    // Rows of the state table's second value column that the follow-ups fill.
    const int total = 5;
    const int floating = 6;
    const int priceToBook = 3;

    // 402 fills only the total row, where 2.9e10 shows as 290.00亿. 407 then fills the floating row
    // and leaves the total as it was.
    f.service.injectRecords(Shares, {fieldRecord(u"USHA600000"_s, {{402, 2.9e10}})});
    EXPECT_EQ(f.cell(Table::State, total, Model::SecondValue), u"290.00亿"_s);
    EXPECT_EQ(f.cell(Table::State, floating, Model::SecondValue), u"--"_s);
    f.service.injectRecords(Shares, {fieldRecord(u"USHA600000"_s, {{407, 2.5e10}})});
    EXPECT_EQ(f.cell(Table::State, total, Model::SecondValue), u"290.00亿"_s);
    EXPECT_EQ(f.cell(Table::State, floating, Model::SecondValue), u"250.00亿"_s);
    // The same code in another market fills nothing.
    f.service.injectRecords(Shares, {fieldRecord(u"USZA600000"_s, {{402, 1.0}})});
    EXPECT_EQ(f.cell(Table::State, total, Model::SecondValue), u"290.00亿"_s);

    // Net assets of 0, or a record without 1005, leave price-to-book at --. -4.2 gives 10.5 / 4.2
    // = 2.50, shown without a sign.
    f.service.injectRecords(NetAssets, {fieldRecord(u"USHA600000"_s, {{1005, 0.0}})});
    EXPECT_EQ(f.cell(Table::State, priceToBook, Model::SecondValue), u"--"_s);
    f.service.injectRecords(NetAssets, {fieldRecord(u"USHA600000"_s, {{1005, -4.2}})});
    EXPECT_EQ(f.cell(Table::State, priceToBook, Model::SecondValue), u"2.50"_s);
    f.service.injectRecords(NetAssets, {fieldRecord(u"USHA600000"_s)});
    EXPECT_EQ(f.cell(Table::State, priceToBook, Model::SecondValue), u"--"_s);
}

TEST(SingleStockRightTopViewController, PriceToBookFallsBackToThePreviousClose)
{
    // Net assets are 2.1 in every case. Latest 10.5 gives 10.5 / 2.1 = 5.00. A latest price of 0
    // or no value falls back to previous close: 10 / 2.1 = 4.76. Without either price, the cell
    // shows --.
    const struct
    {
        const char* name;
        Fields changes;
        QString text;
    } cases[] = {
        {"latest price", {}, u"5.00"_s},
        {"latest price 0", {{10, 0.0}}, u"4.76"_s},
        {"latest price missing", {{10, NoValue}}, u"4.76"_s},
        {"neither known", {{10, NoValue}, {6, NoValue}}, u"--"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PanelFixture f;
        f.switchTo(u"600000"_s, u"USHA"_s);
        f.snapshot(withFields(snapshotFields(), c.changes));
        f.service.injectRecords(NetAssets, {fieldRecord(u"USHA600000"_s, {{1005, 2.1}})});
        EXPECT_EQ(f.cell(Table::State, 3, Model::SecondValue), c.text);
    }
}

TEST(SingleStockRightTopViewController, PushUpdatesFromItsFirstRecordOnly)
{
    PanelFixture f;
    NotificationSpy spy(f.center, {TitleNotification});
    f.switchTo(u"600000"_s, u"USHA"_s);
    f.snapshot();
    // Cleared after the snapshot, so that only the push's title post is counted.
    spy.clear();

    // Bids 60 each (300), asks 20 each (100); one price of no value and one of 0 keep theirs.
    Fields push = {{55, u"浦发银行"_s}, {10, 10.8}, {19, 1000000.0}, {13, 100000.0}, {24, NoValue}, {30, 0.0}};
    for (std::uint32_t id : {25u, 27u, 29u, 151u, 155u})
        push.append({id, 60.0});
    for (std::uint32_t id : {31u, 33u, 35u, 153u, 157u})
        push.append({id, 20.0});
    // Two records arrive in one call. Only the first is applied, so the second's latest price of
    // 99 never shows.
    f.panel.requester()->receiveRealTimeData({fieldRecord(u"USHA600000"_s, push), fieldRecord(u"USHA600000"_s, {{10, 99.0}})});

    // Latest 10.8 against 10 gives +0.80. Bid volumes of 300 against ask volumes of 100 give (300
    // - 100) / (300 + 100) = +50.00% and a difference of 200, shown in hundreds as +2. The average
    // becomes amount over volume: 1000000 / 100000 = 10.00. Bid 1 and ask 1 keep their prices
    // because the pushed ones are no value and 0. Bid 1's volume of 60 shows as 0 in hundreds.
    EXPECT_EQ(f.panel.nowPriceTF()->text(), u"10.80↑"_s);
    EXPECT_EQ(f.panel.zhangDieTF()->text(), u"+0.80"_s);
    EXPECT_EQ(f.panel.weiBiPercent()->text(), u"+50.00%"_s);
    EXPECT_EQ(f.panel.weiBiDifferValue()->text(), u"+2"_s);
    EXPECT_EQ(f.panel.weiBiPercent()->palette().color(QPalette::WindowText), Up);
    EXPECT_EQ(f.cell(Table::State, 5, Model::FirstValue), u"10.00"_s);
    EXPECT_EQ(f.cell(Table::Bid, 0, Model::Price), u"10.49"_s);
    EXPECT_EQ(f.cell(Table::Ask, 4, Model::Price), u"10.50"_s);
    EXPECT_EQ(f.cell(Table::Bid, 0, Model::Volume), u"0"_s);
    ASSERT_EQ(spy.count(TitleNotification), 1);
    // The title pairs name, code and kind with the latest price, the percent and change texts, and
    // 10.3.
    EXPECT_EQ(spy.lastObject(TitleNotification).toList(),
              (QVariantList{QVariantList{u"浦发银行"_s, u"600000"_s, u"SingleStock"_s},
                            QVariantList{10.8, u"8.00"_s, u"0.80"_s, 10.3}}));
}

TEST(SingleStockRightTopViewController, PushWithoutVolumesKeepsTheImbalance)
{
    PanelFixture f;
    f.switchTo(u"600000"_s, u"USHA"_s);
    f.snapshot();
    Fields zeros;
    for (std::uint32_t id : {25u, 27u, 29u, 151u, 155u, 31u, 33u, 35u, 153u, 157u})
        zeros.append({id, 0.0});
    // With all ten volumes at 0, the push keeps the imbalance the snapshot gave: 12.5 as +12.50%,
    // and 20050 in hundreds as +200.
    f.service.injectPush(10001, {fieldRecord(u"USHA600000"_s, zeros)});
    EXPECT_EQ(f.panel.weiBiPercent()->text(), u"+12.50%"_s);
    EXPECT_EQ(f.panel.weiBiDifferValue()->text(), u"+200"_s);
}

TEST(SingleStockRightTopViewController, PushRecomputesAmplitudeWithTheSharedFormula)
{
    PanelFixture f;
    f.switchTo(u"600000"_s, u"USHA"_s);
    f.snapshot();
    // High 11.0 makes the amplitude (11.0 - 9.9) / 10 = 11.00%. Volume 1300000 makes the active
    // sell 1300000 - 600000 = 700000, which is 7000 in hundreds. A previous close of 0 then leaves
    // no amplitude.
    f.service.injectPush(10001, {fieldRecord(u"USHA600000"_s, {{8, 11.0}, {13, 1300000.0}})});
    EXPECT_EQ(f.cell(Table::State, 6, Model::FirstValue), u"11.00%"_s);
    EXPECT_EQ(f.cell(Table::State, 8, Model::SecondValue), u"7000"_s);
    f.service.injectPush(10001, {fieldRecord(u"USHA600000"_s, {{6, 0.0}})});
    EXPECT_EQ(f.cell(Table::State, 6, Model::FirstValue), u"--"_s);
}

TEST(SingleStockRightTopViewController, SnapshotPostsTheTitleWithTheAveragePrice)
{
    PanelFixture f;
    NotificationSpy spy(f.center, {TitleNotification});
    f.switchTo(u"600000"_s, u"USHA"_s);
    f.snapshot();
    // One title post per snapshot, carrying latest 10.5, the unsigned texts 5.00 and 0.50, and the
    // average 10.3.
    ASSERT_EQ(spy.count(TitleNotification), 1);
    EXPECT_EQ(spy.lastObject(TitleNotification).toList(),
              (QVariantList{QVariantList{u"浦发银行"_s, u"600000"_s, u"SingleStock"_s},
                            QVariantList{10.5, u"5.00"_s, u"0.50"_s, 10.3}}));
}

TEST(SingleStockRightTopViewController, ContainerSequenceResetsAndDropsLateReplies)
{
    PanelFixture f;
    f.switchTo(u"600000"_s, u"USHA"_s);
    f.snapshot();
    f.service.clearRecords();

    // Switching to 000001 deletes the old stock's subscription under 10001, and that is the only
    // write there.
    f.switchTo(u"000001"_s, u"USZA"_s);
    const QStringList poolTexts = f.textsUnder(10001);
    ASSERT_EQ(poolTexts.size(), 1);
    EXPECT_TRUE(poolTexts[0].startsWith(u"id=10001&instance=10001&zipversion=3&action=delete&codelist=600000&market=USHA"_s));
    // Reset: empty arrays, the head keeps its texts.
    EXPECT_EQ(f.cell(Table::State, 0, Model::FirstValue), u"--"_s);
    EXPECT_EQ(f.cell(Table::Ask, 4, Model::Price), u"--"_s);
    EXPECT_EQ(f.panel.stockNameTF()->text(), u"浦发银行"_s);
    EXPECT_EQ(f.panel.nowPriceTF()->text(), u"10.50↑"_s);

    // A snapshot still keyed USHA600000 after the switch is ignored and sends no share requests.
    f.snapshot();  // late, for the previous stock
    EXPECT_EQ(f.panel.stockNameTF()->text(), u"浦发银行"_s);
    EXPECT_EQ(f.cell(Table::State, 0, Model::FirstValue), u"--"_s);
    EXPECT_EQ(f.textsUnder(Shares), QStringList());
}

TEST(SingleStockRightTopViewController, SelfStockAndForumButtons)
{
    PanelFixture f;
    f.switchTo(u"600000"_s, u"USHA"_s);
    // For a stock not in the list, the button offers adding, with Ctrl+=.
    f.panel.changeUpdateSelfStockButtonState();
    QVButton* button = f.panel.updateSelfStockBtn();
    EXPECT_EQ(f.panel.selfStockButtonImage(), u"addSelfStock.png"_s);
    EXPECT_EQ(button->toolTip(), u"加入自选股"_s);
    EXPECT_EQ(button->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Equal));
    QObject host;
    f.center.addObserver(&host, u"selfStockChangeNotification"_s,
                         [&](const Notification&) { f.panel.changeUpdateSelfStockButtonState(); });
    // Clicking records one add for USHA600000 and disables the button. It is enabled again when
    // the posted selfStockChangeNotification makes the observer refresh it. With the stock now
    // listed, the button offers removal with Ctrl+-.
    button->click();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(f.selfStock.calls(), QStringList{u"add USHA600000"_s});
    f.selfStock.setSelfStocks({u"USHA600000"_s});
    f.center.post(u"selfStockChangeNotification"_s);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->text(), u"－自选"_s);
    EXPECT_EQ(button->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Minus));

    // A maker build shows the forum button whatever the flags. A broker build hides it unless
    // HIDETVK is present and false.
    const struct
    {
        const char* name;
        bool broker;
        QVariantMap flags;
        bool hidden;
    } cases[] = {
        {"maker build", false, {{"HIDETVK", true}}, false},
        {"broker, HIDETVK true", true, {{"HIDETVK", true}}, true},
        {"broker, HIDETVK absent", true, {}, true},
        {"broker, HIDETVK false", true, {{"HIDETVK", false}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes its own customisation into fresh documents and a temporary directory
        // before building a panel on it.
        TemporaryDocuments documents;
        QTemporaryDir dir;
        const auto info = writtenCustomisation(dir.path(), c.broker, c.flags);
        PanelFixture shown(info.get());
        EXPECT_EQ(shown.panel.torvickBtn()->isHidden(), c.hidden);
    }
}

TEST(SingleStockRightTopViewController, FixedLookInBothThemes)
{
    PanelFixture f;
    const QColor panelFill(248, 249, 251);
    EXPECT_TRUE(f.panel.biaoTouView()->bottomBorder());
    EXPECT_EQ(f.panel.biaoTouView()->borderColor(), QColor(212, 221, 226));
    EXPECT_EQ(f.panel.functionAreaView()->backgroundColor(), QColor(226, 233, 239));
    for (QVBaseView* area : f.panel.areaViews()) {
        EXPECT_TRUE(area->bottomBorder());
        EXPECT_EQ(area->borderColor(), QColor(229, 229, 229));
    }
    // Both theme resets must leave the same fixed colours, which are checked after each one.
    for (auto theme : {&SingleStockRightTopViewController::resetThemeToBlack,
                       &SingleStockRightTopViewController::resetThemeToWhite}) {
        (f.panel.*theme)();
        EXPECT_EQ(f.panel.biaoTouView()->backgroundColor(), panelFill);
        EXPECT_EQ(f.panel.weiBiView()->backgroundColor(), panelFill);
        EXPECT_EQ(f.panel.stateTable()->viewport()->palette().color(QPalette::Base), panelFill);
        EXPECT_EQ(f.panel.weiBiLbl()->palette().color(QPalette::WindowText), Flat);
    }
    EXPECT_EQ(f.panel.stateTable()->viewport()->cursor().shape(), Qt::PointingHandCursor);
    // Nine statistics rows and five per book side, with rows 17 and 18 high.
    EXPECT_EQ(f.panel.stateTable()->model()->rowCount(), 9);
    EXPECT_EQ(f.panel.saleFiveItemsTable()->model()->rowCount(), 5);
    EXPECT_EQ(f.panel.stateTable()->verticalHeader()->defaultSectionSize(), 17);
    EXPECT_EQ(f.panel.buyFiveItemsTable()->verticalHeader()->defaultSectionSize(), 18);
}

TEST(SingleStockRightTopViewController, TableModelsGiveTheCellsByIdentifier)
{
    PanelFixture f;
    f.switchTo(u"600000"_s, u"USHA"_s);
    f.snapshot();
    const QAbstractItemModel* state = f.panel.stateTable()->model();
    QStringList identifiers;
    for (int column = 0; column < state->columnCount(); ++column)
        identifiers.append(state->headerData(column, Qt::Horizontal, Qt::UserRole + 0x4944).toString());
    EXPECT_EQ(identifiers, (QStringList{u"1"_s, u"11"_s, u"2"_s, u"22"_s}));
    EXPECT_EQ(state->index(7, 3).data().toString(), u"6000"_s);
    EXPECT_EQ(state->index(7, 3).data(Qt::ForegroundRole).value<QBrush>().color(), Up);
}

// Through the real data service over loopback: the fake quote server's snapshot, follow-ups
// and one pushed trade.
TEST(SingleStockRightTopViewController, FillsFromTheQuoteServerAndFollowsItsPushes)
{
    FakeQuoteServer server;
    ASSERT_TRUE(server.listen());
    // A push period of one hour keeps the server from pushing on its own, so the only push is the
    // one pushQuotes sends.
    server.setQuotePushPeriod(60 * 60 * 1000);
    LoopbackQuoteService loopback(server.port());
    auto& [timers, center, service, delegate] = loopback;
    SubscribeDataPool pool(&service);
    RecordingSelfStock selfStock;
    TemporaryDocuments documents;
    QTemporaryDir dir;
    const auto info = writtenCustomisation(dir.path(), false);
    // The panel runs on the loopback's real service, a pool on that service and its centre, with a
    // recording self-stock store and a maker customisation.
    SingleStockRightTopViewController panel({&service, &pool, &center}, {&selfStock, info.get()});
    panel.view()->resize(SingleStockRightTopViewController::Width, 460);
    panel.view()->show();

    panel.clearCacheDataAndReset();
    panel.requestForStateData(u"600000"_s, u"USHA"_s);
    const Model& model = panel.panelModel();
    // Waits until both follow-up cells are filled, floating shares in row 6 and price-to-book in
    // row 3. These follow-ups are sent only after an accepted snapshot, so the head and book are
    // filled by then.
    ASSERT_TRUE(waitFor([&] { return model.cell(Table::State, 6, Model::SecondValue).text != u"--"_s
                                  && model.cell(Table::State, 3, Model::SecondValue).text != u"--"_s; }));
    EXPECT_EQ(panel.stockNameTF()->text(), u"示例银行"_s);
    EXPECT_EQ(panel.nowPriceTF()->text(), u"7.12↑"_s);
    EXPECT_EQ(model.cell(Table::Ask, 4, Model::Price).text, u"7.13"_s);
    EXPECT_EQ(model.cell(Table::Bid, 0, Model::Price).text, u"7.11"_s);
    EXPECT_NE(model.cell(Table::State, 5, Model::SecondValue).text, u"--"_s);
    // The subscription is written after the follow-ups, so the test waits until the server lists
    // exactly this stock.
    ASSERT_TRUE(waitFor([&] { return server.quoteSubscriptions() == QStringList{u"USHA600000"_s}; }));

    server.pushQuotes();
    ASSERT_TRUE(waitFor([&] { return panel.nowPriceTF()->text() == u"7.13↑"_s; }));
    EXPECT_EQ(model.cell(Table::Ask, 4, Model::Price).text, u"7.14"_s);

    // deleteOrder withdraws the subscription, which the server sees as an empty subscription list.
    panel.deleteOrder();
    ASSERT_TRUE(waitFor([&] { return server.quoteSubscriptions().isEmpty(); }));
}
