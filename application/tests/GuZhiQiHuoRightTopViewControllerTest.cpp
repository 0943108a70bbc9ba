/*
 * Tests the index-futures top panel. FuturesPanelFixture feeds the controller contract replies
 * under 20010, underlying-index replies under 20009 and realtime pushes, then reads the head
 * labels, the imbalance labels and the eleven-row statistics grid of the panel model. switchTo
 * clears cached data before requesting, and the index is asked for before the contract. An
 * accepted contract reply cancels and then re-adds both subscriptions, and rows that need both
 * quotes, such as the basis in row 0, show "--" until both have arrived. Later tests cover the
 * click action, the fit in both slot heights and a live run against the fake quote server.
 */
#include "GUI_Layer/ViewController/个股控制器/盘口数据/股指期货/GuZhiQiHuoRightTopViewController.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/GuZhiQiHuoPanKouContainerController.h"
#include "Public/QVTools.h"

#include "LiveQuoteSession.h"
#include "NotificationSpy.h"
#include "PanelRowsProbe.h"
#include "ShownTitle.h"
#include "TopPanelServices.h"
#include "WaitFor.h"
#include "quote/FieldRecord.h"
#include "QuoteColors.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using FuturesModel = GuZhiQiHuoRightTopModel;

namespace {

// Pushes under this key update the contract and replies under IndexKey update the index; other
// keys are ignored.
const QString ContractKey = u"UIFFIF2412"_s;
const QString IndexKey = u"USZI399300"_s;
// The request asks for these types, while the add subscription sends the same list without the
// leading 55.
const QString ContractTypes = u"55,5,6,7,8,9,10,13,14,19,49,65,66,71,73,69,70,72,1771976,54,24,25,30,31,395720,12"_s;

// A contract at 3512.4 over a settlement of 3500 with statistics for every row.
QuoteFields contractFields()
{
    // Worked values used below. Field 10 at 3512.4 against 66 at 3500 gives +12.4 and +0.35% in
    // the head. Bid volume 30 against ask volume 10 gives an imbalance of 20 and (30 − 10) / 40 =
    // +50.00%. Fields 65 minus 73 give +113457, and 13 minus 14 give 1800.
    return {{55, u"沪深主连"_s}, {66, 3500.0}, {6, 3490.0}, {10, 3512.4}, {7, 3501.0},  {69, 3850.0}, {70, 3150.0},
            {8, 3520.0},         {9, 3480.0}, {54, 3505.2}, {72, 3510.0},  {1771976, 1.1}, {19, 2.5e8},  {73, 9999.0},
            {71, 120.0},         {65, 123456.0}, {12, 5.0}, {49, 7.0},     {13, 5000.0},  {14, 3200.0},  {24, 3512.2},
            {25, 30.0},          {30, 3512.6}, {31, 10.0}};
}

// The futures panel driven in the index-futures page's order for a new contract.
struct FuturesPanelFixture : TopPanelServices
{
    // Builds the panel from the base's data and services, then gives it the panel's fixed width.
    FuturesPanelFixture() : panel(data(), panelServices())
    {
        panel.view()->resize(GuZhiQiHuoRightTopViewController::Width, 480);
    }

    void switchTo(const QString& code, const QString& market = u"UIFF"_s)
    {
        // The reset lambda runs before the requests, so the previous contract's cached index and
        // fields are dropped.
        TopPanelServices::switchTo(panel, [this] { panel.clearCacheDataAndReset(); }, code, market);
    }

    void contract(const QuoteFields& fields, const QString& key = ContractKey)
    {
        service.injectRecords(20010, {fieldRecord(key, fields)});
    }

    void index(double price, double lastClose, const QString& key = IndexKey)
    {
        // Index replies carry only price (10) and last close (6) under the index key.
        service.injectRecords(20009, {fieldRecord(key, {{10, price}, {6, lastClose}})});
    }

    void push(const QuoteFields& fields, const QString& key = ContractKey)
    {
        // Goes straight to the requester, bypassing the service, just as a realtime push would
        // arrive.
        panel.requester()->receiveRealTimeData({fieldRecord(key, fields)});
    }

    RightTopPanelModel::TitleField cell(int row, int column) const { return panel.panelModel().cell(row, column); }
    QString second(int row) const { return cell(row, FuturesModel::SecondValue).text; }
    ShownTitle title() const { return ShownTitle::of(panel.nowPriceTF(), panel.zhangDieTF(), panel.zhangFuTF()); }

    GuZhiQiHuoRightTopViewController panel;
};

} // namespace

TEST(GuZhiQiHuoRightTopViewController, ChoosesTheUnderlyingIndexByPrefix)
{
    // IH and IC map to their own USHI index. Every other code, including a bare "I" and a
    // lowercase "ih", falls back to 399300 on USZI, so the prefix match is case-sensitive.
    const std::pair<QString, FuturesModel::Index> cases[] = {
        {u"IH2412"_s, {u"1B0016"_s, u"USHI"_s}}, {u"IC2412"_s, {u"1B0905"_s, u"USHI"_s}},
        {u"IF2412"_s, {u"399300"_s, u"USZI"_s}}, {u"I"_s, {u"399300"_s, u"USZI"_s}},
        {u"ih2412"_s, {u"399300"_s, u"USZI"_s}},
    };
    for (const auto& [code, index] : cases) {
        const FuturesModel::Index chosen = FuturesModel::indexFor(code);
        EXPECT_EQ(chosen.code, index.code) << code.toStdString();
        EXPECT_EQ(chosen.market, index.market) << code.toStdString();
    }
}

TEST(GuZhiQiHuoRightTopViewController, AsksForTheIndexThenTheContract)
{
    FuturesPanelFixture f;
    f.switchTo(u"IH2412"_s);
    // The index request comes first and asks only for 5, 10 and 6.
    EXPECT_EQ(f.service.writtenTexts(),
              (QStringList{u"id=1&instance=20009&zipversion=3&codelist=1B0016&market=USHI&datatype=5,10,6"_s,
                           u"id=1&instance=20010&zipversion=3&codelist=IH2412&market=UIFF&datatype="_s + ContractTypes}));
    EXPECT_EQ(f.service.writes()[0].instance, 20009);
    EXPECT_EQ(f.service.writes()[1].instance, 20010);

    f.service.clearRecords();
    // An empty code or market, or a code carrying & with a further parameter, sends nothing.
    f.panel.requestForStateData(QString(), u"UIFF"_s);
    f.panel.requestForStateData(u"IF2412"_s, QString());
    f.panel.requestForStateData(u"IF2412&a=1"_s, u"UIFF"_s);
    EXPECT_TRUE(f.service.writes().isEmpty());
}

TEST(GuZhiQiHuoRightTopViewController, AcceptedContractCancelsThenSubscribesBoth)
{
    FuturesPanelFixture f;
    f.switchTo(u"IF2412"_s);
    f.contract(contractFields());
    f.service.clearRecords();
    // Records only the second reply, so the four writes are exactly what one accepted reply sends.
    f.contract(contractFields());
    const QStringList texts = f.service.writtenTexts();
    ASSERT_EQ(texts.size(), 4);
    // The contract and index codes are cancelled together under UIFF, then the index alone under
    // its own market, before both are added again in the same order.
    EXPECT_TRUE(texts[0].contains(u"action=delete&codelist=IF2412,399300&market=UIFF"_s)) << texts[0].toStdString();
    EXPECT_TRUE(texts[1].contains(u"action=delete&codelist=399300&market=USZI"_s)) << texts[1].toStdString();
    EXPECT_TRUE(texts[2].contains(u"action=add&codelist=IF2412,399300&market=UIFF&datatype="
                                  u"5,6,7,8,9,10,13,14,19,49,65,66,71,73,69,70,72,1771976,54,24,25,30,31,395720,12"_s))
        << texts[2].toStdString();
    EXPECT_TRUE(texts[3].contains(u"action=add&codelist=399300&market=USZI&datatype=5,10"_s)) << texts[3].toStdString();
}

TEST(GuZhiQiHuoRightTopViewController, HeadComparesWithTheSettlement)
{
    // The head compares the one-decimal price with the settlement. 3500.04 shows 3500.0, so it
    // gives 0.0, 0.00% and neutral, with no arrow.
    const std::pair<double, ShownTitle> cases[] = {
        {3512.4, {u"3512.4↑"_s, u"+12.4"_s, u"+0.35%"_s, QuoteColors::Rise}},
        {3487.6, {u"3487.6↓"_s, u"-12.4"_s, u"-0.35%"_s, QuoteColors::Fall}},
        {3500.04, {u"3500.0"_s, u"0.0"_s, u"0.00%"_s, QuoteColors::Neutral}},
    };
    for (const auto& [latest, shown] : cases) {
        FuturesPanelFixture f;
        NotificationSpy spy(f.center, {u"fkTitleViewDataShouldUpdateNotification"_s});
        f.switchTo(u"IF2412"_s);
        QuoteFields fields = contractFields();
        fields.append({10, latest});
        f.contract(fields);
        EXPECT_EQ(f.title(), shown);
        EXPECT_EQ(f.panel.indexName()->text(), u"沪深主连"_s);
        // The code label sits 8 pixels after the end of the name label.
        EXPECT_EQ(f.panel.indexCode()->x(), f.panel.indexName()->x() + f.panel.indexName()->width() + 8);
        // The title notification carries the name, the code and "IndexStock".
        EXPECT_EQ(spy.lastObject(u"fkTitleViewDataShouldUpdateNotification"_s).toList().value(0).toList(),
                  (QVariantList{u"沪深主连"_s, u"IF2412"_s, u"IndexStock"_s}));
    }
}

TEST(GuZhiQiHuoRightTopViewController, ImbalanceComesFromTheFirstLevels)
{
    FuturesPanelFixture f;
    f.switchTo(u"IF2412"_s);
    f.contract(contractFields());
    EXPECT_EQ(f.panel.weiBiDifferValue()->text(), u"20"_s);
    EXPECT_EQ(f.panel.weiBiPercent()->text(), u"+50.00%"_s);
    EXPECT_EQ(f.panel.weiBiPercent()->palette().color(QPalette::WindowText), QuoteColors::Rise);
    EXPECT_EQ(f.panel.buyPrice()->text(), u"3512.2"_s);
    EXPECT_EQ(f.panel.saleMount()->text(), u"10"_s);

    // A push with both first-level volumes at 0 leaves the imbalance as it was.
    f.push({{25, 0.0}, {31, 0.0}});
    EXPECT_EQ(f.panel.weiBiDifferValue()->text(), u"20"_s);
    EXPECT_EQ(f.panel.weiBiPercent()->text(), u"+50.00%"_s);
}

TEST(GuZhiQiHuoRightTopViewController, StatisticsFollowTheirRules)
{
    FuturesPanelFixture f;
    f.switchTo(u"IF2412"_s);
    f.contract(contractFields());
    EXPECT_EQ(f.second(0), u"--"_s);  // no index price yet
    // The index arrives at 3498.7, so the basis becomes 3512.4 − 3498.7 = +13.7.
    f.index(3498.7, 3498.7);
    f.push({{10, 3512.4}});
    // Row 1 stays "--" because this index's last close equals its price.
    const struct
    {
        int row;
        QString text;
        QColor color;
    } cases[] = {
        {0, u"+13.7"_s, QuoteColors::Rise},   {1, u"--"_s, QuoteColors::Neutral},
        {2, u"+113457"_s, QuoteColors::Rise}, {3, u"9999"_s, QuoteColors::Neutral},
        {4, u"+120"_s, QuoteColors::Neutral}, {5, u"12.35万"_s, QuoteColors::Neutral},
        {6, u"多开"_s, QuoteColors::Rise},    {7, u"7"_s, QuoteColors::Rise},
        {8, u"5000"_s, QuoteColors::Neutral}, {9, u"3200"_s, QuoteColors::Rise},
        {10, u"1800"_s, QuoteColors::Fall},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(f.second(c.row), c.text) << c.row;
        EXPECT_EQ(f.cell(c.row, FuturesModel::SecondValue).color, c.color) << c.row;
    }
    // Row 6's first value is (3520 − 3480) / 3490 = 1.146%, shown as 1.15%, which is why dropping
    // field 6 later blanks it.
    EXPECT_EQ(f.cell(10, FuturesModel::FirstValue).text, u"2.50亿"_s);
    EXPECT_EQ(f.cell(6, FuturesModel::FirstValue).text, u"1.15%"_s);
    EXPECT_EQ(f.cell(3, FuturesModel::FirstValue).text, u"3520.0"_s);
    // stateCell shows the same text as the model cell.
    EXPECT_EQ(f.panel.stateCell(10, FuturesModel::FirstValue)->text(), u"2.50亿"_s);
}

TEST(GuZhiQiHuoRightTopViewController, OpenInterestCellsBySign)
{
    struct Case
    {
        double change, volumeClass, dailyIncrease;
        QString character;
        QColor characterColor;
        QString increase;
        QColor increaseColor;
    };
    // The character label follows the sign of 71, and its colour follows field 12: 5 is rise, 1 is
    // fall, and 0 and 4 are neutral. Row 2 shows 65 minus 73, signed and coloured by its sign. The
    // appended entries override the defaults, as the −120 case's 多平 shows.
    const Case cases[] = {
        {120, 5, 300, u"多开"_s, QuoteColors::Rise, u"+300"_s, QuoteColors::Rise},
        {-120, 1, -300, u"多平"_s, QuoteColors::Fall, u"-300"_s, QuoteColors::Fall},
        {0, 5, 0, u"换手"_s, QuoteColors::Rise, u"0"_s, QuoteColors::Neutral},
        {120, 0, 1, u"双开"_s, QuoteColors::Neutral, u"+1"_s, QuoteColors::Rise},
        {-120, 4, 1, u"空平"_s, QuoteColors::Neutral, u"+1"_s, QuoteColors::Rise},
    };
    for (const Case& c : cases) {
        FuturesPanelFixture f;
        f.switchTo(u"IF2412"_s);
        QuoteFields fields = contractFields();
        fields.append({71, c.change});
        fields.append({12, c.volumeClass});
        fields.append({65, 10000 + c.dailyIncrease});
        fields.append({73, 10000.0});
        f.contract(fields);
        EXPECT_EQ(f.cell(6, FuturesModel::SecondValue), (RightTopPanelModel::TitleField{c.character, c.characterColor}))
            << c.change;
        EXPECT_EQ(f.cell(2, FuturesModel::SecondValue), (RightTopPanelModel::TitleField{c.increase, c.increaseColor}))
            << c.change;
    }
}

TEST(GuZhiQiHuoRightTopViewController, PushesReachTheContractOrTheIndex)
{
    FuturesPanelFixture f;
    NotificationSpy spy(f.center, {u"fkTitleViewDataShouldUpdateNotification"_s});
    f.switchTo(u"IF2412"_s);
    f.contract(contractFields());
    f.index(3498.7, 3400.0);
    spy.clear();

    // The index push changes only index-based rows: the basis is 3512.4 − 3499.7 = +12.7 and row 1
    // is (3499.7 − 3400) / 3400 = +2.93%. The head and the title notification are untouched.
    f.push({{10, 3499.7}}, IndexKey);
    EXPECT_EQ(f.second(0), u"+12.7"_s);
    EXPECT_EQ(f.second(1), u"+2.93%"_s);
    EXPECT_EQ(f.panel.nowPriceTF()->text(), u"3512.4↑"_s);
    EXPECT_EQ(spy.count(u"fkTitleViewDataShouldUpdateNotification"_s), 0);

    // The index under the contract's market, and another contract, change nothing.
    f.push({{10, 1.0}}, u"UIFF399300"_s);
    f.push({{10, 1.0}}, u"UIFFIF2503"_s);
    EXPECT_EQ(f.second(0), u"+12.7"_s);
    EXPECT_EQ(spy.count(u"fkTitleViewDataShouldUpdateNotification"_s), 0);

    // A contract push moves the head and the basis (3520 − 3499.7 = +20.3) and sends one title
    // notification.
    f.push({{10, 3520.0}});
    EXPECT_EQ(f.panel.nowPriceTF()->text(), u"3520.0↑"_s);
    EXPECT_EQ(f.second(0), u"+20.3"_s);
    EXPECT_EQ(spy.count(u"fkTitleViewDataShouldUpdateNotification"_s), 1);
}

TEST(GuZhiQiHuoRightTopViewController, IndexRepliesCountOnlyForTheIndex)
{
    FuturesPanelFixture f;
    f.switchTo(u"IF2412"_s);
    f.contract(contractFields());
    // The index code under the contract's market, or under the wrong exchange, is not the chosen
    // index and leaves the basis at "--".
    f.index(3498.7, 3400.0, u"UIFF399300"_s);
    f.index(3498.7, 3400.0, u"USHI399300"_s);
    EXPECT_EQ(f.second(0), u"--"_s);
    // Contract replies under another contract or another market leave the name from the first
    // reply.
    f.contract(contractFields(), u"UIFFIF2503"_s);
    f.contract(contractFields(), u"USZIIF2412"_s);
    EXPECT_EQ(f.panel.panelModel().stockNameText(), u"沪深主连"_s);
}

TEST(GuZhiQiHuoRightTopViewController, SwitchingContractsForgetsTheOldIndex)
{
    FuturesPanelFixture f;
    f.switchTo(u"IH2412"_s);
    f.contract(contractFields(), u"UIFFIH2412"_s);
    f.index(2700.0, 2690.0, u"USHI1B0016"_s);
    // The basis uses the IH index: 3512.4 − 2700 = 812.4.
    ASSERT_EQ(f.second(0), u"+812.4"_s);

    f.switchTo(u"IF2412"_s);
    QuoteFields fields = contractFields();
    // Without fields 6 and 12 the rows that need them fall back to "--" instead of keeping the IH
    // contract's values.
    fields.removeIf([](const auto& field) { return field.first == 6 || field.first == 12; });
    f.contract(fields);
    EXPECT_EQ(f.second(0), u"--"_s);
    EXPECT_EQ(f.second(1), u"--"_s);
    EXPECT_EQ(f.second(6), u"--"_s);
    EXPECT_EQ(f.cell(6, FuturesModel::FirstValue).text, u"--"_s);  // no previous close for the amplitude
    f.index(3498.7, 3400.0);
    // Only the new index is used; the old IH price would have given a different basis.
    EXPECT_EQ(f.second(0), u"+13.7"_s);
}

TEST(GuZhiQiHuoRightTopViewController, ValueHelpers)
{
    EXPECT_EQ(FuturesModel::filterInvalidValue(QVariant()), u"--"_s);
    EXPECT_EQ(FuturesModel::filterInvalidValue(QString()), u"--"_s);
    EXPECT_EQ(FuturesModel::filterInvalidValue(QuoteDataTypeIds::NoValue), u"--"_s);
    EXPECT_EQ(FuturesModel::filterInvalidValue(12.5), u"12.5"_s);
    EXPECT_EQ(FuturesModel::getColorWithVolumeClass(5.0), QuoteColors::Rise);
    EXPECT_EQ(FuturesModel::getColorWithVolumeClass(1.0), QuoteColors::Fall);
    EXPECT_EQ(FuturesModel::getColorWithVolumeClass(3.0), QuoteColors::Neutral);
    EXPECT_EQ(FuturesModel::getColorWithVolumeClass(std::nullopt), QuoteColors::Neutral);

    FuturesPanelFixture f;
    f.switchTo(u"IF2412"_s);
    f.contract(contractFields());
    const FuturesModel& model = f.panel.panelModel();
    // 3499 reads as fall, so the reference is the 3500 from field 66 rather than the 3490 from
    // field 6.
    EXPECT_EQ(model.compareWithZuoShou(u"3501"_s), QuoteColors::Rise);
    EXPECT_EQ(model.compareWithZuoShou(u"3499"_s), QuoteColors::Fall);
    EXPECT_EQ(model.compareWithZuoShou(u"3500"_s), QuoteColors::Neutral);
    EXPECT_EQ(model.compareWithZuoShou(u"--"_s), QuoteColors::Neutral);
}

TEST(GuZhiQiHuoRightTopViewController, HasNoForumButtonAndIgnoresThemes)
{
    FuturesPanelFixture f;
    EXPECT_EQ(f.panel.torvickBtn(), nullptr);
    // The statistics grid shows a pointing-hand cursor, since it takes clicks.
    EXPECT_EQ(f.panel.stateTable()->cursor().shape(), Qt::PointingHandCursor);
    f.switchTo(u"IF2412"_s);
    f.contract(contractFields());
    const QString before = f.panel.nowPriceTF()->text();
    // Theme resets leave the shown values as they were.
    f.panel.resetThemeToBlack();
    f.panel.resetThemeToWhite();
    EXPECT_EQ(f.panel.nowPriceTF()->text(), before);
}

TEST(GuZhiQiHuoRightTopViewController, ALeftClickOnTheStatisticsAreaRunsTheLastActionGiven)
{
    FuturesPanelFixture f;
    f.panel.view()->show();
    int first = 0;
    int second = 0;
    f.panel.setStatisticsClickAction([&first] { ++first; });
    // Setting a second action replaces the first.
    f.panel.setStatisticsClickAction([&second] { ++second; });
    ASSERT_EQ(f.panel.statisticsTable(), f.panel.stateTable());
    QLabel* value = f.panel.stateCell(3, FuturesModel::SecondValue);
    QTest::mouseClick(value, Qt::LeftButton, {}, value->rect().center());
    // The area's own left click also counts, alongside the label's.
    QTest::mouseClick(f.panel.stateTable(), Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseClick(value, Qt::RightButton, {}, value->rect().center());
    QTest::mouseClick(f.panel.nowPriceTF(), Qt::LeftButton);
    EXPECT_EQ(second, 2) << "a label's click and the area's own, not the right button nor the head";
    EXPECT_EQ(first, 0) << "the action given before is gone";
}

// In the slot collapsed (214) and expanded (366) the statistics show whole rows only, all
// eleven when expanded, and the button bar stays in the slot.
TEST(GuZhiQiHuoRightTopViewController, TheStatisticsShowWholeRowsInBothSlots)
{
    // The expanded height adds room for all eleven rows.
    const int collapsed = GuZhiQiHuoPanKouContainerController::TopHeight;
    const int expanded = collapsed + 152;
    for (const int height : {collapsed, expanded}) {
        SCOPED_TRACE(height);
        FuturesPanelFixture f;
        QWidget slot;
        slot.resize(GuZhiQiHuoRightTopViewController::Width, height);
        // The panel fills the slot, as it would inside the page container.
        f.panel.view()->setParent(&slot);
        f.panel.view()->setGeometry(slot.rect());
        slot.show();
        QApplication::processEvents();
        EXPECT_LE(f.panel.view()->height(), height) << "the panel fits its slot";
        QVBaseView* grid = f.panel.stateTable();
        // The bottom of the lowest row shown in full must not pass the grid, and nothing may be
        // drawn below it.
        const int bottom = panel_rows::lowestShownBottom(*grid);
        EXPECT_LE(bottom, grid->height());
        if (height == expanded) {
            EXPECT_EQ(bottom, 2 + 11 * GuZhiQiHuoRightTopViewController::StateRowHeight) << "all eleven rows";
        } else {
            EXPECT_GE(bottom, 2 + 2 * GuZhiQiHuoRightTopViewController::StateRowHeight);
        }
        // If QOVAN_PANEL_SNAPSHOT is set, the slot image is saved under that prefix for
        // inspection.
        if (const QByteArray path = qgetenv("QOVAN_PANEL_SNAPSHOT"); !path.isEmpty())
            slot.grab().save(QString::fromLocal8Bit(path) + "futures" + QString::number(height) + ".png");
        EXPECT_EQ(panel_rows::inkBelow(*grid, bottom), 0) << "text below the last whole row";
        const QWidget* buttons = f.panel.functionAreaView();
        // The button bar's bottom edge, mapped into the slot, must stay inside it.
        EXPECT_LE(buttons->mapTo(&slot, QPoint(0, buttons->height())).y(), height);
    }
}

TEST(GuZhiQiHuoRightTopViewController, FillsFromTheQuoteServerAndFollowsItsPushes)
{
    LiveQuoteSession live;
    ASSERT_TRUE(live.listening);
    FakeQuoteServer& server = live.server;
    server.setRows(FakeQuoteServer::futuresRows());
    TopPanelServices services;
    // The panel runs on the live session's service, pool and center, so requests and pushes travel
    // through the loopback server.
    GuZhiQiHuoRightTopViewController panel({&live.service, &live.pool, &live.center}, services.panelServices());
    panel.view()->resize(GuZhiQiHuoRightTopViewController::Width, 480);
    panel.view()->show();
    const auto second = [&](int row) { return panel.panelModel().cell(row, FuturesModel::SecondValue).text; };
    const auto first = [&](int row) { return panel.panelModel().cell(row, FuturesModel::FirstValue).text; };

    panel.initObjects();
    panel.requestForStateData(u"IF2412"_s, u"UIFF"_s);
    // The basis needs both the contract and its index.
    ASSERT_TRUE(waitFor([&] { return second(0) != u"--"_s; }));
    EXPECT_EQ(ShownTitle::of(panel.nowPriceTF(), panel.zhangDieTF(), panel.zhangFuTF()),
              (ShownTitle{u"3519.8↑"_s, u"+17.2"_s, u"+0.49%"_s, QuoteColors::Rise}));
    EXPECT_EQ(panel.indexName()->text(), u"沪深2412"_s);
    EXPECT_EQ(panel.weiBiPercent()->text(), u"+50.00%"_s);
    EXPECT_EQ(panel.buyPrice()->text(), u"3519.8"_s);
    EXPECT_EQ(panel.salePrice()->text(), u"3520.0"_s);
    const std::pair<int, QString> secondColumn[] = {
        {0, u"+10.2"_s},  {1, u"+0.33%"_s}, {2, u"+1520"_s}, {3, u"22.99万"_s},  {4, u"+4"_s},     {5, u"23.15万"_s},
        {6, u"多开"_s},   {7, u"12"_s},     {8, u"86421"_s}, {9, u"44938"_s},    {10, u"41483"_s},
    };
    for (const auto& [row, text] : secondColumn)
        EXPECT_EQ(second(row), text) << row;
    EXPECT_EQ(first(7), u"3502.6"_s);
    EXPECT_EQ(first(8), u"3511.8"_s);
    EXPECT_EQ(first(1), u"3852.9"_s);
    // Subscriptions for both the contract and its index must reach the server before it pushes.
    ASSERT_TRUE(waitFor([&] {
        const QStringList keys = server.quoteSubscriptions();
        return keys.contains(u"UIFFIF2412"_s) && keys.contains(IndexKey);
    }));

    server.pushQuotes();
    ASSERT_TRUE(waitFor([&] { return panel.nowPriceTF()->text() == u"3520.0↑"_s; }));
    EXPECT_EQ(second(8), u"86427"_s);
    EXPECT_EQ(second(7), u"6"_s);
    EXPECT_EQ(second(4), u"+2"_s);
    const double basis = server.row(u"UIFFIF2412"_s)->value(10).toDouble() - server.row(IndexKey)->value(10).toDouble();
    // The expected basis is recomputed from the server's pushed rows and formatted signed to one
    // decimal, as the panel formats it.
    EXPECT_TRUE(waitFor([&] { return second(0) == QVTools::number(basis, 1, QVTools::PlusAndMinus, false); }));
    panel.deleteOrder();
    // deleteOrder cancels both subscriptions on the server.
    ASSERT_TRUE(waitFor([&] { return server.quoteSubscriptions().isEmpty(); }));
}
