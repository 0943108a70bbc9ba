/*
 * Tests the fund quote panel shown beside a stock: the requests it sends on a switch, and the way
 * it fills its head, order-book and statistics tables from injected records. Each test builds a
 * FundPanelFixture and switches it to 510050 in USHJ, which sends a snapshot request. It then
 * injects a snapshot on the fund snapshot instance, so the panel takes the record and answers with
 * one subscription. Pushes on instance 10001 then update the tables. Checks read the panel's model
 * cells, labels and notifications, never the painted pixels.
 */
#include "GUI_Layer/ViewController/个股控制器/盘口数据/基金/FundRightTopViewController.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/基金/FundRightTopModel.h"

#include "NotificationSpy.h"
#include "ShownTitle.h"
#include "TopPanelServices.h"
#include "quote/FieldRecord.h"
#include "QuoteColors.h"

#include <QLabel>
#include <QTableView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using FundTable = SingleStockRightTopModel::Table;

namespace {

// Market prefix followed by the code, the same pair the tests pass to switchTo; snapshot records
// under any other key are ignored (see TakesOnlyItsOwnStock).
const QString FundKey = u"USHJ510050"_s;

// A fund at 1.234 over 1.200 with a full book and statistics.
QuoteFields fundSnapshotFields()
{
    // The head values in the tests come from this set. 1.234 against 1.2 gives a change of +0.034
    // and 0.034 / 1.2 = 2.83%. 6.1e8 shows as 6.10亿, and 500000 and 300000 show in the statistics
    // as 5000 and 3000.
    return QuoteFields{{55, u"50ETF"_s}, {6, 1.2},      {10, 1.234}, {330184, 1.23}, {7, 1.21},
                        {69, 1.32},       {70, 1.08},    {8, 1.24},   {9, 1.2},       {13, 500000.0},
                        {14, 300000.0},   {15, 1.0},     {19, 6.1e8}, {1968584, 1.5}, {2722266, 1.2345},
                        {1771976, 0.9}} +
           fiveLevels(1.233, 1.234, 0.001, 10000, 20000);
}

// The fund panel in a broker build that hides the forum elsewhere, driven in the fund page's
// order for a new stock.
struct FundPanelFixture : TopPanelServices
{
    // Builds the panel from the service fakes that the TopPanelServices base owns, so the base
    // must be built before the panel member is.
    FundPanelFixture() : TopPanelServices(true, {{u"HIDETVK"_s, true}}), panel(data(), panelServices())
    {
        // Sizes the view to the shared panel width so that layout-dependent code runs as it would
        // on screen; the height of 420 is only a test choice.
        panel.view()->resize(SingleStockRightTopViewController::Width, 420);
    }

    void switchTo(const QString& code, const QString& market)
    {
        // The reset lambda is handed to the shared switch helper, so the panel's cache is cleared
        // as one step of the switch rather than by the test.
        TopPanelServices::switchTo(panel, [this] { panel.clearCacheDataAndReset(); }, code, market);
    }

    void snapshot(const QuoteFields& fields, const QString& key = FundKey)
    {
        // Records reach the panel only through the fund snapshot instance; a record for the same
        // key on another instance is ignored (see TakesOnlyItsOwnStock).
        service.injectRecords(QuoteInstanceIds::FundTopSnapshot, {fieldRecord(key, fields)});
    }

    // Reads the model behind the views, so checks do not depend on painting or column widths.
    SingleStockRightTopModel::Cell cell(FundTable table, int row, int column) const
    {
        return panel.panelModel().cell(table, row, column);
    }

    FundRightTopViewController panel;
};

// Takes the fields by value and returns the filtered copy, so the shared snapshot set is never
// changed; ids that are not present are simply skipped.
QuoteFields without(QuoteFields fields, std::initializer_list<std::uint32_t> ids)
{
    fields.removeIf([&](const auto& field) { return std::find(ids.begin(), ids.end(), field.first) != ids.end(); });
    return fields;
}

} // namespace

TEST(FundRightTopViewController, SendsItsSnapshotThenSubscribesWithoutFollowUps)
{
    FundPanelFixture f;
    f.switchTo(u"510050"_s, u"USHJ"_s);
    // Switching sends only the snapshot request; nothing else goes out until a snapshot arrives.
    ASSERT_EQ(f.service.writes().size(), 1);
    EXPECT_EQ(f.service.writes()[0].text,
              u"id=1&instance=20010000&zipversion=3&[20010000]&codelist=510050&market=USHJ&datatype=5,55,6,461256,"
              u"395720,10,199112,19,264648,1968584,7,6,9,8,1247689,330184,69,70,13,1771976,14,15,24,25,26,27,28,29,30,"
              u"31,32,33,34,35,150,151,152,153,154,155,156,157,2722266,330184,2820564"_s);
    EXPECT_EQ(f.service.writes()[0].instance, 20010000);

    // The push list is the set of ids the subscription will carry. It has 44 entries, and 330184
    // appears twice in it, as it does in the request text above.
    const QList<int> pushIds = f.panel.panelModel().facts().pushDataTypes;
    EXPECT_EQ(pushIds.size(), 44);
    EXPECT_EQ(pushIds.mid(0, 11), (QList<int>{5, 55, 6, 10, 7, 9, 8, 19, 13, 14, 15}));
    EXPECT_EQ(pushIds.mid(33), (QList<int>{199112, 461256, 395720, 264648, 1968584, 1247689, 330184, 1771976,
                                          2722266, 330184, 2820564}));
    // Clears what was written so far, so that the single write expected next can only be the
    // subscription that the snapshot triggers.
    f.service.clearRecords();
    f.snapshot(fundSnapshotFields());
    ASSERT_EQ(f.service.writes().size(), 1);
    // The subscription starts with the first push ids in the same order as pushDataTypes, not in
    // the snapshot request's order.
    EXPECT_TRUE(f.service.writes()[0].text.startsWith(u"id=10001&instance=10001&zipversion=3&action=add&codelist="
                                                      u"510050&market=USHJ&datatype=5,55,6,10,7,9,8,19,13,14,15,24,"_s));
}

TEST(FundRightTopViewController, ShowsTheHeadWithThreeDecimalsAndPostsThreeValues)
{
    FundPanelFixture f;
    NotificationSpy spy(f.center, {u"fkTitleViewDataShouldUpdateNotification"_s});
    f.switchTo(u"510050"_s, u"USHJ"_s);
    f.snapshot(fundSnapshotFields());
    // The price is rising against the previous close, so all three head labels take the rise
    // colour and the price gets an arrow.
    EXPECT_EQ(ShownTitle::of(f.panel.nowPriceTF(), f.panel.zhangDieTF(), f.panel.zhangFuTF()),
              (ShownTitle{u"1.234↑"_s, u"+0.034"_s, u"+2.83%"_s, QuoteColors::Rise}));
    // The posted value's second element holds the price as a number, then the percent and the
    // change as unsigned text.
    EXPECT_EQ(spy.lastObject(u"fkTitleViewDataShouldUpdateNotification"_s).toList().value(1).toList(),
              (QVariantList{1.234, u"2.83"_s, u"0.034"_s}));
    EXPECT_EQ(f.cell(FundTable::State, 0, SingleStockRightTopModel::FirstValue).text, u"1.210"_s);
    // Ask row 4 holds the best ask, so the lowest ask price sits at the bottom of the ask table.
    EXPECT_EQ(f.cell(FundTable::Ask, 4, SingleStockRightTopModel::Price).text, u"1.234"_s);
}

TEST(FundRightTopViewController, KeepsLevelPricesOfZero)
{
    FundPanelFixture f;
    f.switchTo(u"510050"_s, u"USHJ"_s);
    // Removes ids 30 and 24 before appending them with 0, so each id occurs once with the new
    // value.
    QuoteFields fields = without(fundSnapshotFields(), {30, 24});
    fields.append({30, 0.0});
    fields.append({24, 0.0});
    f.snapshot(fields);
    const auto ask = f.cell(FundTable::Ask, 4, SingleStockRightTopModel::Price);
    EXPECT_EQ(ask.text, u"0.000"_s);
    EXPECT_EQ(ask.color, QuoteColors::Neutral);
    // A zero bid at row 0 shows as dashes, while the zero ask above shows as 0.000 in the neutral
    // colour.
    EXPECT_EQ(f.cell(FundTable::Bid, 0, SingleStockRightTopModel::Price).text, u"--"_s);

    // A push may set a price of 0 too; the no-value mark keeps the price.
    f.service.injectPush(10001, {fieldRecord(FundKey, {{32, 0.0}, {26, 4294967295.0}})});
    EXPECT_EQ(f.cell(FundTable::Ask, 3, SingleStockRightTopModel::Price).text, u"0.000"_s);
    // Bid row 1 keeps the snapshot's 1.232 because the pushed value was the no-value mark.
    EXPECT_EQ(f.cell(FundTable::Bid, 1, SingleStockRightTopModel::Price).text, u"1.232"_s);
}

TEST(FundRightTopViewController, StatisticsShowSevenRowsAndNoValueAsDashes)
{
    FundPanelFixture f;
    f.switchTo(u"510050"_s, u"USHJ"_s);
    f.snapshot(fundSnapshotFields());
    // Values are traced from fundSnapshotFields: 6.1e8 gives 6.10亿, 1.5 gives +1.50%, 300000 gives
    // 3000 and 500000 gives 5000.
    const QStringList full = {u"6.10亿"_s, u"+1.50%"_s, u"1.234"_s, u"3000"_s, u"2000"_s, u"5000"_s, u"0.90"_s};
    const QStringList labels = {u"成交额"_s, u"换手率"_s, u"净值"_s, u"外盘"_s, u"内盘"_s, u"总量"_s, u"量比"_s};
    for (int row = 0; row < 7; ++row) {
        EXPECT_EQ(f.cell(FundTable::State, row, SingleStockRightTopModel::SecondValue).text, full[row]) << row;
        EXPECT_EQ(f.cell(FundTable::State, row, SingleStockRightTopModel::SecondLabel).text, labels[row]) << row;
    }
    EXPECT_EQ(f.cell(FundTable::State, 6, SingleStockRightTopModel::FirstValue).text, u"3.33%"_s);
    EXPECT_EQ(f.cell(FundTable::State, 3, SingleStockRightTopModel::SecondValue).color, QuoteColors::Rise);
    EXPECT_EQ(f.cell(FundTable::State, 4, SingleStockRightTopModel::SecondValue).color, QuoteColors::Fall);
    // The view's own model agrees with the panel model on seven statistics rows.
    EXPECT_EQ(f.panel.stateTable()->model()->rowCount(), 7);

    // With these ids removed, every second-column value falls back to dashes except row 4.
    f.snapshot(without(fundSnapshotFields(), {19, 1968584, 2722266, 14, 13, 1771976}));
    for (int row = 0; row < 7; ++row)
        EXPECT_EQ(f.cell(FundTable::State, row, SingleStockRightTopModel::SecondValue).text,
                  row == 4 ? u"0"_s : u"--"_s)
            << row;  // active sell falls back to id 15
}

TEST(FundRightTopViewController, TakesOnlyItsOwnStock)
{
    FundPanelFixture f;
    f.switchTo(u"510050"_s, u"USHJ"_s);
    f.service.clearRecords();
    // A snapshot under another market's key and a record on the A-share instance are both ignored,
    // so no subscription is written and the name label stays empty.
    f.snapshot(fundSnapshotFields(), u"USZJ510050"_s);
    f.service.injectRecords(QuoteInstanceIds::AShareTopSnapshot, {fieldRecord(FundKey, fundSnapshotFields())});
    EXPECT_TRUE(f.service.writes().isEmpty());
    EXPECT_EQ(f.panel.stockNameTF()->text(), QString());
}

TEST(FundRightTopViewController, ShowsTheForumButtonInEveryBuild)
{
    FundPanelFixture f;
    // The fixture's configuration hides the forum, yet the fund panel still shows the button.
    ASSERT_NE(f.panel.torvickBtn(), nullptr);
    EXPECT_FALSE(f.panel.torvickBtn()->isHidden());
}
