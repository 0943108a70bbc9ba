/*
 * Tests the HK index top panel on a fake data service under a real subscription pool. The tests
 * cover the snapshot request and subscription it sends, the title's decimals, sign, arrow and
 * colour, and the units and colours of the state rows. They also cover how pushes merge into what
 * is shown, the header layout and its reset, and how the statistics rows fit the container's slot.
 * HkIndexPanel owns the service, pool, notification centre and self-stock store the panel is built
 * on, and its switchTo replays the container's order of calls for a new index.
 */
#include "GUI_Layer/ViewController/个股控制器/盘口数据/港股指数/GangGuZhiShuRightTopViewController.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Deep_Layer/SubscribeDataPool.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/GangGuZhiShuPanKouContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/RightColumnPlacement.h"
#include "Platform/NotificationCenter.h"
#include "Public/QVTools.h"

#include "FakeDataService.h"
#include "NotificationSpy.h"
#include "PanelRowsProbe.h"
#include "QuoteListFixture.h"
#include "RecordingSelfStock.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
using HkState = GangGuZhiShuRightTopModel::State;
using HkFields = QList<QPair<quint32, double>>;
// The instance the snapshot is requested under; snapshot() answers under this same id.
constexpr long HkIndexSnapshot = 20010;
constexpr double HkNoValue = QuoteDataTypeIds::NoValue;

QuoteRecord hkIndexRecord(const QString& key, const HkFields& fields, const QString& name = u"恒生指数"_s)
{
    return listRow(key, name, fields);
}

// The panel on a fake data service with a real pool over it and a recording self-stock store.
struct HkIndexPanel
{
    HkIndexPanel() { panel.view()->resize(GangGuZhiShuRightTopViewController::Width, 260); }

    // The container's sequence for a new index.
    void switchTo(const QString& code, const QString& market)
    {
        // Cancel, drop the old requester from the service, rebuild the shown objects and only then
        // ask, in the container's order, so the tests see what a real page switch sends.
        panel.deleteOrder();
        service.removeObjectFromMapTable(panel.requester());
        panel.initObjects();
        panel.requestForStateData(code, market);
    }
    void snapshot(const HkFields& fields, const QString& key = u"UHKIHSI"_s)
    {
        // Replies are keyed as market plus code, as in UHKIHSI, and the panel compares that whole
        // key with the index it asked for.
        service.injectRecords(HkIndexSnapshot, {hkIndexRecord(key, fields)});
    }
    QStringList title() const
    {
        return {panel.nowPriceTF()->text(), panel.zhangDieTF()->text(), panel.zhangFuTF()->text()};
    }
    QColor titleColor() const { return panel.nowPriceTF()->palette().color(QPalette::WindowText); }
    QString state(HkState state) const { return panel.stateField(state)->text(); }
    QColor stateColor(HkState state) const
    {
        return panel.stateField(state)->palette().color(QPalette::WindowText);
    }

    FakeDataService service;
    SubscribeDataPool pool{&service};
    NotificationCenter center;
    RecordingSelfStock selfStock;
    GangGuZhiShuRightTopViewController panel{{&service, &pool, &center}, {&selfStock}};
};

// A full snapshot with, among its fields, a previous close of 23000, a latest price of 23456.78,
// an open of 23100 and a volume of 123456789.
const HkFields HkQuietDay = {{6, 23000.0}, {10, 23456.78}, {7, 23100.0}, {8, 23500.0}, {9, 22900.0}, {13, 123456789.0}};
}

TEST(GangGuZhiShuRightTopViewController, AsksOneSnapshotAndSubscribesWithoutTheName)
{
    HkIndexPanel f;
    f.switchTo(u"HSI"_s, u"UHKI"_s);
    // One write for the snapshot with a 10-second timeout. Its field list includes 55, which the
    // later subscription leaves out.
    ASSERT_EQ(f.service.writes().size(), 1);
    EXPECT_EQ(f.service.writes()[0].text,
              u"id=1&instance=20010&zipversion=3&codelist=HSI&market=UHKI&datatype=5,55,6,7,8,9,10,13"_s);
    EXPECT_EQ(f.service.writes()[0].instance, HkIndexSnapshot);
    EXPECT_EQ(f.service.writes()[0].timeoutSeconds, 10.0);

    f.service.clearRecords();
    f.snapshot(HkQuietDay);
    const QStringList texts = f.service.writtenTexts();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.last().contains(u"action=add&codelist=HSI&market=UHKI&datatype=5,6,7,8,9,10,13"_s))
        << texts.last().toStdString();

    // Refused request values, and empty ones, send nothing and keep the shown index.
    f.service.clearRecords();
    // A code holding '&' would add parameters of its own to the request text, so it is refused
    // like an empty code or an empty market.
    for (const auto& [code, market] : {std::pair{u"HSI&id=7"_s, u"UHKI"_s}, std::pair{u"HSI"_s, QString()},
                                       std::pair{QString(), u"UHKI"_s}})
        f.panel.requestForStateData(code, market);
    EXPECT_TRUE(f.service.writes().isEmpty());
    EXPECT_EQ(f.panel.panelModel().stockCode(), u"HSI"_s);
}

TEST(GangGuZhiShuRightTopViewController, TitleUsesTheMarketsDecimalsAndTheChangeSign)
{
    const QColor rise = QVTools::riseColor(), fall = QVTools::fallColor(), neutral = QVTools::neutralColor();
    const struct
    {
        QString market;
        HkFields prices;
        QStringList title;
        QColor color;
    } cases[] = {
        {u"UHKI"_s, {{10, 23456.78}, {6, 23000.0}}, {u"23456.78↑"_s, u"+456.78"_s, u"+1.99%"_s}, rise},
        {u"UFII"_s, {{10, 23456.78}, {6, 23000.0}}, {u"23456.780↑"_s, u"+456.780"_s, u"+1.99%"_s}, rise},
        {u"UHKI"_s, {{10, 22540.0}, {6, 23000.0}}, {u"22540.00↓"_s, u"-460.00"_s, u"-2.00%"_s}, fall},
        {u"UHKI"_s, {{10, 23000.0}, {6, 23000.0}}, {u"23000.00"_s, u"+0.00"_s, u"+0.00%"_s}, neutral},
        {u"UHKI"_s, {{6, 23000.0}}, {u"--"_s, u"--"_s, u"--"_s}, neutral},
        {u"UHKI"_s, {{10, 23456.78}, {6, 0.0}}, {u"--"_s, u"--"_s, u"--"_s}, neutral},
        {u"UHKI"_s, {{10, HkNoValue}, {6, 23000.0}}, {u"--"_s, u"--"_s, u"--"_s}, neutral},
    };
    // 22540 against 23000 is -460, and -460 / 23000 = -2.00%, shown with a down arrow in the fall
    // colour, while an equal price gives +0.00 with no arrow. A missing latest price, a close of 0
    // or the no-value mark each give three dashes.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.market.toStdString() << " " << c.title.join(u' ').toStdString());
        HkIndexPanel f;
        f.switchTo(u"HSI"_s, c.market);
        // Field 7 is added in every case so the state area has an open price whatever the title
        // shows.
        f.snapshot(c.prices + HkFields{{7, 23100.0}}, c.market + u"HSI"_s);
        EXPECT_EQ(f.title(), c.title);
        EXPECT_EQ(f.titleColor(), c.color);
        // The state area is filled whatever the title shows.
        EXPECT_NE(f.state(HkState::Open), u"--"_s);
    }
}

TEST(GangGuZhiShuRightTopViewController, StateAreaFormatsPricesAndVolumeWithUnits)
{
    const QColor rise = QVTools::riseColor(), fall = QVTools::fallColor(), neutral = QVTools::neutralColor();
    // 123456789 becomes 1.23亿股 and 2e12 becomes 2.00万亿股, while 5000 stays whole and the no-value
    // mark gives --.
    for (const auto& [volume, text] : {std::pair{123456789.0, u"1.23亿股"_s}, std::pair{5000.0, u"5000股"_s},
                                       std::pair{2e12, u"2.00万亿股"_s}, std::pair{HkNoValue, u"--"_s}}) {
        HkIndexPanel f;
        f.switchTo(u"HSI"_s, u"UHKI"_s);
        // The open of 23100 is above the 23000 close and takes the rise colour, the high equal to
        // the close stays neutral, and the low of 22900 takes the fall colour. The close itself is
        // shown neutral.
        f.snapshot({{6, 23000.0}, {10, 23456.78}, {7, 23100.0}, {8, 23000.0}, {9, 22900.0}, {13, volume}});
        EXPECT_EQ(f.state(HkState::Volume), text);
        EXPECT_EQ(f.stateColor(HkState::Volume), neutral);
        EXPECT_EQ(f.state(HkState::Open), u"23100.00"_s);
        EXPECT_EQ(f.stateColor(HkState::Open), rise);
        EXPECT_EQ(f.stateColor(HkState::High), neutral);
        EXPECT_EQ(f.stateColor(HkState::Low), fall);
        EXPECT_EQ(f.state(HkState::PreviousClose), u"23000.00"_s);
        EXPECT_EQ(f.stateColor(HkState::PreviousClose), neutral);
    }

    HkIndexPanel f;
    f.switchTo(u"HSI"_s, u"UHKI"_s);
    // With only a latest price in the snapshot, every state row shows -- in neutral.
    f.snapshot({{10, 23456.78}});
    for (HkState state : {HkState::Open, HkState::PreviousClose, HkState::High, HkState::Low, HkState::Volume}) {
        EXPECT_EQ(f.state(state), u"--"_s) << state;
        EXPECT_EQ(f.stateColor(state), neutral) << state;
    }
}

TEST(GangGuZhiShuRightTopViewController, PushesUpdateWhatTheyCarryAndKeepMarkedValues)
{
    HkIndexPanel f;
    f.switchTo(u"HSI"_s, u"UHKI"_s);
    f.snapshot(HkQuietDay);
    NotificationSpy spy(f.center, {u"fkTitleViewDataShouldUpdateNotification"_s});

    // The push carries only the latest price, so the change is taken against the stored close:
    // 23230 - 23000 = 230, or 1.00%. The open and volume from the snapshot stay as they were.
    f.service.injectPush(10001, {hkIndexRecord(u"UHKIHSI"_s, {{10, 23230.0}}, QString())});
    EXPECT_EQ(f.title(), (QStringList{u"23230.00↑"_s, u"+230.00"_s, u"+1.00%"_s}));
    EXPECT_EQ(f.state(HkState::Open), u"23100.00"_s);
    EXPECT_EQ(f.state(HkState::Volume), u"1.23亿股"_s);
    // The title update also posts one notification, holding the name, the code and IndexStock,
    // then the price and unsigned percent and change texts.
    EXPECT_EQ(spy.count(u"fkTitleViewDataShouldUpdateNotification"_s), 1);
    EXPECT_EQ(spy.lastObject(u"fkTitleViewDataShouldUpdateNotification"_s).toList(),
              (QVariantList{QVariantList{u"恒生指数"_s, u"HSI"_s, u"IndexStock"_s},
                            QVariantList{23230.0, u"1.00"_s, u"230.00"_s}}));

    // The no-value mark keeps the previous close; a real open and volume are taken.
    f.service.injectPush(10001, {hkIndexRecord(u"UHKIHSI"_s, {{6, HkNoValue}, {7, 23300.0}, {13, 5000.0}}, QString())});
    EXPECT_EQ(f.state(HkState::PreviousClose), u"23000.00"_s);
    EXPECT_EQ(f.state(HkState::Open), u"23300.00"_s);
    EXPECT_EQ(f.state(HkState::Volume), u"5000股"_s);
    EXPECT_EQ(f.title(), (QStringList{u"23230.00↑"_s, u"+230.00"_s, u"+1.00%"_s}));

    // The same code in another market, by reply or by push, changes nothing.
    spy.clear();
    // Only the full key UHKIHSI is taken. UFIIHSI has the same code but is ignored as a push and
    // as a snapshot reply, and posts nothing.
    f.service.injectPush(10001, {hkIndexRecord(u"UFIIHSI"_s, {{10, 1.0}, {7, 1.0}}, QString())});
    f.service.injectRecords(HkIndexSnapshot, {hkIndexRecord(u"UFIIHSI"_s, {{10, 1.0}, {6, 2.0}}, u"别的"_s)});
    EXPECT_EQ(f.title(), (QStringList{u"23230.00↑"_s, u"+230.00"_s, u"+1.00%"_s}));
    EXPECT_EQ(f.panel.indexName()->text(), u"恒生指数"_s);
    EXPECT_EQ(spy.count(u"fkTitleViewDataShouldUpdateNotification"_s), 0);
}

TEST(GangGuZhiShuRightTopViewController, HeaderPlacesTheCodeAfterTheNameAndTheResetKeepsTheTexts)
{
    HkIndexPanel f;
    f.switchTo(u"HSI"_s, u"UHKI"_s);
    // A snapshot with an empty name shows the full-width dash until a named one arrives.
    f.service.injectRecords(HkIndexSnapshot, {hkIndexRecord(u"UHKIHSI"_s, HkQuietDay, QString())});
    EXPECT_EQ(f.panel.indexName()->text(), u"－"_s);
    f.snapshot(HkQuietDay);
    const QLabel* name = f.panel.indexName();
    EXPECT_EQ(f.panel.indexCode()->text(), u"HSI"_s);
    // The code label sits CodeGap to the right of the name's right edge, so it moves with the
    // name's width.
    EXPECT_EQ(f.panel.indexCode()->x(), name->x() + name->width() + GangGuZhiShuRightTopViewController::CodeGap);
    EXPECT_NE(f.panel.updateSelfStockBtn(), nullptr);
    EXPECT_EQ(f.panel.torvickBtn(), nullptr);

    // A switch clears the model's price to an empty string, but the labels keep the previous
    // index's texts until new data comes.
    f.switchTo(u"HSCEI"_s, u"UHKI"_s);
    EXPECT_EQ(f.panel.panelModel().nowPrice(), QVariant(QString()));
    EXPECT_EQ(f.title(), (QStringList{u"23456.78↑"_s, u"+456.78"_s, u"+1.99%"_s}));
}

// In its 330-point slot the HK index panel shows every statistics row whole, inside the slot,
// with nothing of a cut row below the last one.
TEST(GangGuZhiShuRightTopViewController, TheStatisticsShowWholeRowsInTheirSlot)
{
    HkIndexPanel f;
    f.switchTo(u"HSI"_s, u"UHKI"_s);
    f.snapshot(HkQuietDay);
    // The panel is placed into a real holder so its size comes from the right-top slot, which must
    // be TopHeight tall.
    GangGuZhiShuPanKouContainerController holder;
    holder.view()->resize(GangGuZhiShuRightTopViewController::Width, 800);
    holder.view()->show();
    placeViewInHost(f.panel, holder.rightTopView());
    QCoreApplication::processEvents();
    QWidget* slot = holder.rightTopView();
    ASSERT_EQ(f.panel.view()->size(), slot->size());
    ASSERT_EQ(slot->height(), GangGuZhiShuPanKouContainerController::TopHeight);
    QVBaseView* grid = f.panel.detailAreaView();
    // The lowest shown bottom must equal the last state field's bottom edge plus one and lie
    // within both the grid and the slot, with no ink drawn below it.
    const int bottom = panel_rows::lowestShownBottom(*grid);
    EXPECT_EQ(bottom, f.panel.stateField(HkState(GangGuZhiShuRightTopModel::StateCount - 1))->geometry().bottom() + 1)
        << "the last row shows";
    EXPECT_LE(bottom, grid->height()) << "a row is cut";
    EXPECT_LE(panel_rows::bottomIn(*grid, *slot), slot->height());
    EXPECT_EQ(panel_rows::inkBelow(*grid, bottom), 0) << "text below the last whole row";
}
