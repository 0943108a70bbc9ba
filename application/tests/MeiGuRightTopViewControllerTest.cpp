/*
 * Tests for the US-stock top quote panel, run on a fake data service through the fixture below:
 * requests sent on a stock switch, follow-ups after the snapshot reply, and values worked out from
 * replies and pushes. They also cover title and book colours, dropping replies for a previous
 * stock, label widths, theme fills and placement in the container's top slot. Each test builds a
 * fresh fixture and calls switchTo before replying, since replies are matched against the stock
 * the panel was switched to. Replies use the key MeiGuKey unless a test names another.
 */
#include "GUI_Layer/ViewController/个股控制器/盘口数据/美股/MeiGuRightTopViewController.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/MeiGuPanKouContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/RightColumnPlacement.h"

#include "NotificationSpy.h"
#include "PanelRowsProbe.h"
#include "ShownTitle.h"
#include "TopPanelServices.h"
#include "quote/FieldRecord.h"
#include "QuoteColors.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using MeiGuField = MeiGuRightTopModel::Field;

namespace {

// The record key a reply must carry to count as AAPL's, the market followed by the code.
const QString MeiGuKey = u"UNQQAAPL"_s;

// A quiet day: previous close 12, latest 12.5, a full book and statistics.
QuoteFields meiGuSnapshotFields()
{
    // Ids 6, 8 and 9 are the previous close, high and low, as the amplitude test edits them. 10 is
    // the latest price, 13 the volume shown as 9999, 24 and 30 the buy and sell prices, and 31 the
    // sell size shown as 200.
    return {{55, u"苹果"_s}, {6, 12.0},   {10, 12.5},        {24, 12.49},       {25, 300.0},   {30, 12.51},
            {31, 200.0},      {7, 12.1},   {8, 12.9},         {9, 11.9},         {13, 9999.0},  {95, 15.0},
            {96, 9.0},        {3541450, 2.0e11}, {2034120, 25.5}, {1149395, 6.2}, {1968584, 0.8}};
}

// The panel on a fake data service with a real pool over it and a centre of its own, driven in
// the container's order for a new stock.
struct MeiGuPanelFixture : TopPanelServices
{
    // The panel takes the fake service and the shared services, so every write it makes lands in
    // service for the tests to read.
    MeiGuPanelFixture() : panel(data(), panelServices())
    {
        // The panel gets its fixed width so that relayout and label clamping run as they do in the
        // page.
        panel.view()->resize(MeiGuRightTopViewController::Width, 300);
    }

    void switchTo(const QString& code, const QString& market)
    {
        // Each switch passes resetPankouItem as the reset step, so the record is back to its "--"
        // values before the new stock's requests go out.
        TopPanelServices::switchTo(panel, [this] { panel.resetPankouItem(); }, code, market);
    }

    // Wraps the fields in one record under key and injects it as the reply on that instance.
    // Net-profit, share and net-asset replies pass an empty key.
    void reply(long instance, const QuoteFields& fields, const QString& key = MeiGuKey)
    {
        service.injectRecords(instance, {fieldRecord(key, fields)});
    }

    // Reads the price, change and percent labels together with the colour the title shows.
    ShownTitle title() const { return ShownTitle::of(panel.nowPriceTF(), panel.zhangDieTF(), panel.zhangFuTF()); }
    QString text(MeiGuField field) const { return panel.fieldTF(field)->text(); }
    QColor color(MeiGuField field) const { return panel.fieldTF(field)->palette().color(QPalette::WindowText); }
    const PankouDataItem& item() const { return panel.panelModel().pankouDataItem(); }

    MeiGuRightTopViewController panel;
};

// Builds the request text the panel must write, always with id 1 and market UNQQ. Only the
// instance, code and data types vary.
QString meiGuRequest(long instance, const QString& dataTypes, const QString& code = u"AAPL"_s)
{
    return u"id=1&instance=%1&zipversion=3&codelist=%2&market=UNQQ&datatype=%3"_s.arg(instance).arg(code, dataTypes);
}

// The snapshot's data types as the panel sends them on a switch.
const QString MeiGuSnapshotTypes =
    u"5,55,24,25,30,31,7,6,8,9,10,199112,264648,13,95,96,3541450,2034120,1149395,1968584,330184"_s;
// The push subscription on instance 10001. Its list differs from the snapshot's: 3541450 is
// replaced by 1566, and 19 is added at the end.
const QString MeiGuSubscription =
    u"id=10001&instance=10001&zipversion=3&action=add&codelist=AAPL&market=UNQQ&datatype="
    u"5,55,24,25,30,31,7,6,8,9,10,199112,264648,13,95,96,1566,2034120,1149395,1968584,330184,19"_s;

} // namespace

// Every text field starts at "--" except shiYingDong, which starts at "亏损". setPankouItem must put
// the same state back after fields have been set.
TEST(PankouDataItem, StartsAndResetsWithNoValuesButALoss)
{
    PankouDataItem item;
    const auto expectFresh = [&item] {
        for (const QString* field : {&item.stockName, &item.stockCode, &item.nowPrice, &item.zhangDie, &item.zhangFu,
                                     &item.solePrice, &item.buyPrice, &item.soleNum, &item.buyNum, &item.kaiPan,
                                     &item.zuoShou, &item.zuiGao, &item.zuiDi, &item.zhenFu, &item.zongLiang,
                                     &item.chengJiaoE, &item.zongShiZhi, &item.jingLiRun, &item.huanShouLv,
                                     &item.shiJingLv, &item.zhouZuiGao, &item.zhouZuiDi, &item.guBen, &item.meiGuJZC})
            EXPECT_EQ(*field, u"--"_s);
        EXPECT_EQ(item.shiYingDong, u"亏损"_s);
    };
    expectFresh();
    item.nowPrice = u"12.5"_s;
    item.meiGuJZC = u"2.5"_s;
    item.shiYingDong = u"25"_s;
    item.setPankouItem();
    expectFresh();
}

// A switch writes two requests on MeiGuTop1, each with a 10-second timeout. Only the snapshot
// reply triggers the share, net-asset and subscription writes.
TEST(MeiGuRightTopViewController, SendsTheSnapshotAndNetProfitThenFollowUpsAfterEachReply)
{
    MeiGuPanelFixture f;
    f.switchTo(u"AAPL"_s, u"UNQQ"_s);
    EXPECT_EQ(f.service.writtenTexts(),
              (QStringList{meiGuRequest(QuoteInstanceIds::MeiGuTop1, MeiGuSnapshotTypes), meiGuRequest(QuoteInstanceIds::MeiGuTop1, u"1566"_s)}));
    for (const FakeDataServiceWrite& write : f.service.writes()) {
        EXPECT_EQ(write.instance, QuoteInstanceIds::MeiGuTop1);
        EXPECT_EQ(write.timeoutSeconds, 10.0);
    }

    // 402 goes on MeiGuTop2 and 1005 on MeiGuTop3. They are only written once a snapshot for the
    // current stock has arrived.
    const QStringList followUps{meiGuRequest(QuoteInstanceIds::MeiGuTop2, u"402"_s), meiGuRequest(QuoteInstanceIds::MeiGuTop3, u"1005"_s)};
    f.service.clearRecords();
    f.reply(QuoteInstanceIds::MeiGuTop1, meiGuSnapshotFields());
    EXPECT_EQ(f.service.writtenTexts(), followUps + QStringList{MeiGuSubscription});
    f.service.clearRecords();
    // The keyless net-profit reply writes nothing new, and it still fills JingLiRun: -1.5e8
    // divided by 1e8 shows as -1.50亿.
    f.reply(QuoteInstanceIds::MeiGuTop1, {{1566, -1.5e8}}, QString());  // the net-profit reply carries no key
    EXPECT_EQ(f.service.writtenTexts(), followUps + QStringList{MeiGuSubscription});
    EXPECT_EQ(f.text(MeiGuField::JingLiRun), u"-1.50亿"_s);
}

// Each pair has an empty code or market, or a character (& or a space) that would alter the
// key=value request text. No write is made, and the model keeps the stock it already had.
TEST(MeiGuRightTopViewController, SendsNothingWithoutAStockItCanName)
{
    MeiGuPanelFixture f;
    f.switchTo(u"AAPL"_s, u"UNQQ"_s);
    f.service.clearRecords();
    for (const auto& [code, market] : {std::pair{u""_s, u"UNQQ"_s}, std::pair{u"AAPL"_s, QString()},
                                       std::pair{u"AAPL&x=1"_s, u"UNQQ"_s}, std::pair{u"AAPL"_s, u"UN QQ"_s}})
        f.panel.requestForStateData(code, market);
    EXPECT_TRUE(f.service.writes().isEmpty());
    EXPECT_EQ(f.panel.panelModel().stockCode(), u"AAPL"_s);
    EXPECT_EQ(f.panel.panelModel().market(), u"UNQQ"_s);
}

TEST(MeiGuRightTopViewController, ThePagesResetPutsTheRecordBackAndRedrawsNothing)
{
    MeiGuPanelFixture f;
    f.switchTo(u"AAPL"_s, u"UNQQ"_s);
    f.reply(QuoteInstanceIds::MeiGuTop1, meiGuSnapshotFields());
    ASSERT_NE(f.item().nowPrice, u"--"_s);
    const QString shownPrice = f.panel.nowPriceTF()->text();

    // The reset is called through the PageTopPanel base, as the page does it. The record goes back
    // to its fresh values, but no label is redrawn.
    static_cast<PageTopPanel&>(f.panel).clearCacheDataAndReset();
    EXPECT_EQ(f.item().nowPrice, u"--"_s);
    EXPECT_EQ(f.item().stockName, u"--"_s);
    EXPECT_EQ(f.item().shiYingDong, u"亏损"_s);
    EXPECT_EQ(f.panel.stockNameTF()->text(), u"苹果"_s) << "the fields keep the previous stock until a reply";
    EXPECT_EQ(f.panel.nowPriceTF()->text(), shownPrice);
}

TEST(MeiGuRightTopViewController, MergeWorksOutValuesFromTheRecord)
{
    MeiGuPanelFixture f;
    f.switchTo(u"AAPL"_s, u"UNQQ"_s);
    f.reply(QuoteInstanceIds::MeiGuTop1, meiGuSnapshotFields());
    f.reply(QuoteInstanceIds::MeiGuTop2, {{402, 2.0e6}}, QString());
    f.reply(QuoteInstanceIds::MeiGuTop3, {{1005, 2.5}}, QString());
    // Shares and net assets act from the next priced row.
    EXPECT_EQ(f.text(MeiGuField::ZongShiZhi), u"2000.00亿"_s);
    f.service.injectPush(10001, {fieldRecord(MeiGuKey, {{10, 12.5}})});

    // After the push: 2.0e6 shares × 12.5 = 2.5e7, shown as 2500.00万. The price-to-book ratio is
    // 12.5 / 2.5 net assets = 5.00.
    EXPECT_EQ(f.text(MeiGuField::ZongShiZhi), u"2500.00万"_s);
    EXPECT_EQ(f.text(MeiGuField::ShiJingLv), u"5.00"_s);
    EXPECT_EQ(f.item().zhangDie, u"0.5"_s);
    // The amplitude is (12.9 − 11.9) / 12 × 100 = 8.333…, shown to the hundredth. The record keeps
    // the full value.
    EXPECT_EQ(f.text(MeiGuField::ZhenFu), u"8.33%"_s);
    EXPECT_NEAR(f.item().zhenFu.toDouble(), 100.0 / 12, 1e-9);
    EXPECT_EQ(f.text(MeiGuField::ZongLiang), u"9999"_s);
    // The turnover is volume × latest, 9999 × 12.5 = 124987.5. The record holds it rounded to
    // 124988, and the label shows it as 12.50万.
    EXPECT_EQ(f.item().chengJiaoE, u"124988"_s);
    EXPECT_EQ(f.text(MeiGuField::ChengJiaoE), u"12.50万"_s);
    EXPECT_EQ(f.text(MeiGuField::ShiYingDong), u"25.50"_s);
    EXPECT_EQ(f.text(MeiGuField::HuanShouLv), u"0.80%"_s);
    EXPECT_EQ(f.text(MeiGuField::SoleNum), u"200"_s);

    // High equal to low keeps the amplitude; a no-value P/E reads as a loss.
    f.service.injectPush(10001, {fieldRecord(MeiGuKey, {{8, 12.0}, {9, 12.0}, {2034120, QuoteDataTypeIds::NoValue}})});
    EXPECT_NEAR(f.item().zhenFu.toDouble(), 100.0 / 12, 1e-9);
    EXPECT_EQ(f.text(MeiGuField::ShiYingDong), u"亏损"_s);
}

// The amplitude the panel shows is the one its own high, low and previous close give, to the
// hundredth, as in the lists.
TEST(MeiGuRightTopViewController, TheAmplitudeAgreesWithTheShownHighLowAndPreviousClose)
{
    // Each case sets the high, low and previous close in the snapshot and gives the amplitude
    // label it must show.
    struct Case
    {
        double high, low, previousClose;
        QString shown;
    };
    // Worked values: (193.95 − 189.66) / 190.44 = 2.2527% gives 2.25%. 0.57 / 10 gives 5.70%. 1.0
    // / 12 gives 8.33%.
    for (const Case& c : {Case{193.95, 189.66, 190.44, u"2.25%"_s}, Case{10.57, 10.0, 10.0, u"5.70%"_s},
                          Case{12.9, 11.9, 12.0, u"8.33%"_s}}) {
        SCOPED_TRACE(c.shown.toStdString());
        MeiGuPanelFixture f;
        f.switchTo(u"AAPL"_s, u"UNQQ"_s);
        QuoteFields fields = meiGuSnapshotFields();
        for (auto& [id, value] : fields) {
            if (id == 8)
                value = c.high;
            else if (id == 9)
                value = c.low;
            else if (id == 6)
                value = c.previousClose;
        }
        f.reply(QuoteInstanceIds::MeiGuTop1, fields);
        EXPECT_EQ(f.text(MeiGuField::ZhenFu), c.shown);
    }
}

TEST(MeiGuRightTopViewController, PriceToBookStaysWithoutNetAssets)
{
    // Net assets of zero and the no-value marker must both leave the ratio at "--", not a division
    // result.
    for (const double netAssets : {0.0, QuoteDataTypeIds::NoValue}) {
        SCOPED_TRACE(netAssets);
        MeiGuPanelFixture f;
        f.switchTo(u"AAPL"_s, u"UNQQ"_s);
        QuoteFields fields = meiGuSnapshotFields();
        // With the 1149395 entry removed from the snapshot, the check rests on the net-assets
        // reply alone.
        fields.removeIf([](const auto& field) { return field.first == 1149395; });
        f.reply(QuoteInstanceIds::MeiGuTop1, fields);
        f.reply(QuoteInstanceIds::MeiGuTop3, {{1005, netAssets}}, QString());
        f.service.injectPush(10001, {fieldRecord(MeiGuKey, {{10, 12.5}})});
        EXPECT_EQ(f.text(MeiGuField::ShiJingLv), u"--"_s);
    }
}

TEST(MeiGuRightTopViewController, TitleFollowsTheChange)
{
    // The previous close is 12. A latest of 12.5 gives +0.500 and 0.5 / 12 = +4.17%, with an up
    // arrow and the rise colour. 11.5 mirrors that, and an equal price is neutral.
    const std::pair<double, ShownTitle> cases[] = {
        {12.5, {u"12.500↑"_s, u"+0.500"_s, u"+4.17%"_s, QuoteColors::Rise}},
        {11.5, {u"11.500↓"_s, u"-0.500"_s, u"-4.17%"_s, QuoteColors::Fall}},
        {12.0, {u"12.000"_s, u"0.000"_s, u"0.00%"_s, QuoteColors::Neutral}},  // no arrow, no plus
    };
    for (const auto& [latest, shown] : cases) {
        MeiGuPanelFixture f;
        f.switchTo(u"AAPL"_s, u"UNQQ"_s);
        QuoteFields fields = meiGuSnapshotFields();
        // The appended pair repeats id 10 with the case's latest price after the snapshot's 12.5.
        // The panel is expected to show that later value.
        fields.append({10, latest});
        f.reply(QuoteInstanceIds::MeiGuTop1, fields);
        EXPECT_EQ(f.panel.stockNameTF()->text(), u"苹果"_s);
        EXPECT_EQ(f.panel.stockCodeTF()->text(), u"AAPL"_s);
        EXPECT_EQ(f.title(), shown);
    }
}

TEST(MeiGuRightTopViewController, TitleWithoutAChangeShowsTheRawTextsInTheirColours)
{
    MeiGuPanelFixture f;
    f.switchTo(u"AAPL"_s, u"UNQQ"_s);
    f.reply(QuoteInstanceIds::MeiGuTop1, meiGuSnapshotFields());
    f.switchTo(u"MSFT"_s, u"UNQQ"_s);
    // The MSFT reply has no previous close, so no change can be worked out. The price shows
    // unformatted, the change and percent show "--", and the title uses the rise colour.
    f.reply(QuoteInstanceIds::MeiGuTop1, {{55, u"微软"_s}, {10, 410.25}}, u"UNQQMSFT"_s);

    EXPECT_EQ(f.title(), (ShownTitle{u"410.25"_s, u"--"_s, u"--"_s, QuoteColors::Rise}));
}

TEST(MeiGuRightTopViewController, LateReplyForThePreviousStockIsDropped)
{
    MeiGuPanelFixture f;
    // The spy counts every title notification, so a late AAPL reply that reached the title would
    // show up as a second post.
    NotificationSpy spy(f.center, {u"fkTitleViewDataShouldUpdateNotification"_s});
    f.switchTo(u"AAPL"_s, u"UNQQ"_s);
    f.switchTo(u"MSFT"_s, u"UNQQ"_s);
    f.reply(QuoteInstanceIds::MeiGuTop1, {{55, u"微软"_s}, {6, 400.0}, {10, 410.0}}, u"UNQQMSFT"_s);
    f.service.clearRecords();
    // This reply and the push below carry AAPL's key after the switch to MSFT. They must write
    // nothing and change no label.
    f.reply(QuoteInstanceIds::MeiGuTop1, meiGuSnapshotFields());  // AAPL's, late
    f.service.injectPush(10001, {fieldRecord(MeiGuKey, {{10, 13.0}})});

    EXPECT_TRUE(f.service.writes().isEmpty());
    EXPECT_EQ(f.panel.stockNameTF()->text(), u"微软"_s);
    EXPECT_EQ(f.panel.stockCodeTF()->text(), u"MSFT"_s);
    EXPECT_EQ(f.panel.nowPriceTF()->text(), u"410.000↑"_s);
    ASSERT_EQ(spy.count(u"fkTitleViewDataShouldUpdateNotification"_s), 1);
    // The second list is price, percent and change: (410 − 400) / 400 = 2.5% and a change of 10.
    EXPECT_EQ(spy.lastObject(u"fkTitleViewDataShouldUpdateNotification"_s).toList(),
              (QVariantList{QVariantList{u"微软"_s, u"MSFT"_s, u"SingleStock"_s},
                            QVariantList{u"410"_s, u"2.5"_s, u"10"_s}}));
}

TEST(MeiGuRightTopViewController, BookColoursJudgeAgainstAKnownPreviousClose)
{
    MeiGuPanelFixture f;
    f.switchTo(u"AAPL"_s, u"UNQQ"_s);
    QuoteFields fields = meiGuSnapshotFields();
    // Without a previous close, no book or day price can be judged, so all five stay neutral while
    // their text still shows.
    fields.removeIf([](const auto& field) { return field.first == 6; });
    f.reply(QuoteInstanceIds::MeiGuTop1, fields);
    const MeiGuField judged[] = {MeiGuField::SolePrice, MeiGuField::BuyPrice, MeiGuField::KaiPan, MeiGuField::ZuiGao,
                                 MeiGuField::ZuiDi};
    for (MeiGuField field : judged)
        EXPECT_EQ(f.color(field), QuoteColors::Neutral);
    EXPECT_EQ(f.text(MeiGuField::SolePrice), u"12.510"_s);
    EXPECT_EQ(f.text(MeiGuField::ZuoShou), u"--"_s);  // as the layout left it

    f.service.injectPush(10001, {fieldRecord(MeiGuKey, {{6, 12.1}})});
    // Against 12.1: sell 12.51 rises, buy 12.49 rises, open 12.1 is equal so neutral, high 12.9
    // rises and low 11.9 falls.
    const QColor expected[] = {QuoteColors::Rise, QuoteColors::Rise, QuoteColors::Neutral, QuoteColors::Rise, QuoteColors::Fall};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(f.color(judged[i]), expected[i]) << i;
    EXPECT_EQ(f.text(MeiGuField::ZuoShou), u"12.100"_s);
    // The two entries 95 (15) and 96 (9) are judged against 12.1 as well.
    EXPECT_EQ(f.color(MeiGuField::ZhouZuiGao), QuoteColors::Rise);
    EXPECT_EQ(f.color(MeiGuField::ZhouZuiDi), QuoteColors::Fall);
}

TEST(MeiGuRightTopViewController, RelayoutKeepsTheTitleWithinItsLimits)
{
    MeiGuPanelFixture f;
    f.switchTo(u"AAPL"_s, u"UNQQ"_s);
    // A 60-character name and a nine-digit price overflow their labels, so each label must stop at
    // its maximum width.
    f.reply(QuoteInstanceIds::MeiGuTop1, {{55, QString(60, u'W')}, {6, 1.0}, {10, 123456789.0}});
    QLabel* name = f.panel.stockNameTF();
    EXPECT_EQ(name->width(), MeiGuRightTopViewController::NameMaxWidth);
    // Each following label starts 8 points after the end of the one before it.
    EXPECT_EQ(f.panel.stockCodeTF()->x(), name->x() + name->width() + 8);
    QLabel* price = f.panel.nowPriceTF();
    QLabel* change = f.panel.zhangDieTF();
    EXPECT_EQ(price->width(), MeiGuRightTopViewController::PriceMaxWidth);
    EXPECT_EQ(change->width(), MeiGuRightTopViewController::ChangeMaxWidth);
    EXPECT_EQ(change->x(), price->x() + price->width() + 8);
    EXPECT_EQ(f.panel.zhangFuTF()->x(), change->x() + change->width() + 8);
}

TEST(MeiGuRightTopViewController, LooksTheSameInBothThemes)
{
    MeiGuPanelFixture f;
    // This panel has no torvick button, and the self-stock button sits inside the function area.
    EXPECT_EQ(f.panel.torvickBtn(), nullptr);
    EXPECT_TRUE(f.panel.functionAreaView()->isAncestorOf(f.panel.updateSelfStockBtn()));
    const auto fills = [&] {
        QList<QColor> colours;
        for (QVBaseView* area : {f.panel.biaoTouView(), f.panel.buyAndSoleView(), f.panel.detailsView()})
            colours.append(area->backgroundColor());
        return colours;
    };
    f.panel.resetThemeToBlack();
    const QList<QColor> black = fills();
    f.panel.resetThemeToWhite();
    EXPECT_EQ(fills(), black);
    // The fills do not change with the theme. The header area's fill is 248, 249, 251.
    EXPECT_EQ(black.value(0), QColor(248, 249, 251));
}

// The US page's right column: the ticks start right below the quote panel's last row.
TEST(MeiGuPanKouContainerController, TheTopSlotEndsWithTheUSQuotePanelsLastRow)
{
    MeiGuPanelFixture f;
    MeiGuPanKouContainerController holder;
    holder.view()->resize(MeiGuRightTopViewController::Width, 800);
    // The panel is placed in the holder's top slot as the page does it, before the holder is shown
    // and laid out.
    placeViewInHost(f.panel, holder.rightTopView());
    holder.view()->show();
    QWidget* slot = holder.rightTopView();
    QWidget* lastArea = f.panel.detailsView();
    // The bottom edge of the details area, mapped into the slot, must equal the slot's height, and
    // the bottom view starts right there.
    EXPECT_EQ(lastArea->mapTo(slot, QPoint(0, lastArea->height())).y(), slot->height());
    EXPECT_EQ(holder.rightBottomView()->y(), slot->height());
}

// In its 270-point slot the panel keeps its button bar and shows whole statistics rows only.
TEST(MeiGuRightTopViewController, TheStatisticsShowWholeRowsInItsSlot)
{
    MeiGuPanelFixture f;
    QWidget slot;
    // The slot gets the container's top height rather than the 300 the fixture gave, so the grid
    // is cut where the page cuts it.
    slot.resize(MeiGuRightTopViewController::Width, MeiGuPanKouContainerController::TopHeight);
    f.panel.view()->setParent(&slot);
    f.panel.view()->setGeometry(slot.rect());
    slot.show();
    // Shows and lays out the slot before the rows are measured, so the geometry read below is the
    // final one.
    QApplication::processEvents();
    QVBaseView* grid = f.panel.detailsView();
    const int bottom = panel_rows::lowestShownBottom(*grid);
    EXPECT_GT(bottom, 0);
    EXPECT_LE(bottom, grid->height());
    // No drawn pixels may lie below the last whole row, so no row shows cut in half.
    EXPECT_EQ(panel_rows::inkBelow(*grid, bottom), 0) << "text below the last whole row";
    const QWidget* buttons = f.panel.functionAreaView();
    EXPECT_LE(buttons->mapTo(&slot, QPoint(0, buttons->height())).y(), slot.height());
}
