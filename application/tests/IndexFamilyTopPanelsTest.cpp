/*
 * Drives the index and sector top panels through a fake data service and checks what they request,
 * how replies and pushes fill their title and state cells, and how they lay out.
 * FamilyPanelFixture builds a panel on TopPanelServices, loads its view and runs the container's
 * switch sequence. Tests then inject snapshot, profit or push records keyed by market plus code,
 * and read the panel's model and labels back to compare texts and colours. A NotificationSpy built
 * before the panel records the title notification. The last tests place a panel in
 * BlockPanKouContainerViewController or run it against a live quote session to check placement,
 * drawn pixels and real subscriptions.
 */
#include "GUI_Layer/ViewController/个股控制器/盘口数据/指数/BlockStockRightTopViewContoller.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/指数/IndexStockRightTopViewController.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/PanKouColors.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/BlockPanKouContainerViewController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/RightColumnPlacement.h"

#include "LiveQuoteSession.h"
#include "NotificationSpy.h"
#include "PanelRowsProbe.h"
#include "QuoteColors.h"
#include "RecordingBlockTopViewDelegate.h"
#include "TopPanelServices.h"
#include "WaitFor.h"
#include "quote/FieldRecord.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The value the service gives a field that has no value; the tests feed it wherever a panel must
// treat a field as missing, just as it treats an absent field.
constexpr double FamilyNoValue = QuoteDataTypeIds::NoValue;
// Both panels send their snapshot requests under this one instance, so every snapshot reply
// reaches each of them and only the stock key decides which panel uses it.
constexpr long FamilySnapshot = 20010;
// Instance of the index panel's net-profit request, which the switch sends before the snapshot
// request.
constexpr long IndexProfit = 20011;
const QString FamilyTitleNotification = u"fkTitleViewDataShouldUpdateNotification"_s;
// Stock keys are the market followed by the code: USHI plus 1A0001.
const QString IndexKey = u"USHI1A0001"_s;
const QString SectorKey = u"URFI881001"_s;

// A quiet index day: previous close 3000, latest 3030, every state field present.
QuoteFields indexSnapshotFields()
{
    // Field 6 is the previous close and 10 the latest, so the title reads +30.00 and 30 / 3000 =
    // +1.00%; 37, 38 and 39 carry the total, advancing and declining counts, which leave 1000 -
    // 600 - 350 = 50 flat.
    return {{55, u"上证指数"_s}, {6, 3000.0},     {10, 3030.0},    {7, 3010.0},     {8, 3045.0},     {9, 2990.0},
            {13, 312450000.0},   {49, 12000.0},   {1771976, 1.25}, {19, 3.98e11},   {92, 3.0e12},    {90, 2.5e12},
            {22, 234567800.0},   {23, 123456789.0}, {251, 1.2e10}, {250, 1.5e10},   {330184, 3021.5}, {37, 1000.0},
            {38, 600.0},         {39, 350.0}};
}

QuoteFields sectorSnapshotFields()
{
    // Previous close 1000 and latest 990 give a title of -10.00 and -1.00%; high 1005 and low 985
    // give an amplitude of 20 / 1000 = 2.00%.
    return {{55, u"银行"_s}, {6, 1000.0},  {10, 990.0},   {7, 1001.0}, {8, 1005.0},
            {9, 985.0},      {13, 5.0e8},  {49, 3000.0},  {1771976, 0.9}, {19, 1.5e12}};
}

// A panel of the family on the shared top-panel services.
template <typename Panel>
struct FamilyPanelFixture : TopPanelServices
{
    // broker and flags go to TopPanelServices and decide the customised-build rules that the
    // forum-button tests check.
    explicit FamilyPanelFixture(bool broker = false, const QVariantMap& flags = {})
        : TopPanelServices(broker, flags), panel(data(), panelServices())
    {
        // Loads the view now, so that switchTo and the layout tests find the labels already built.
        panel.view();
    }

    // The container's sequence for a new code.
    void switchTo(const QString& code, const QString& market)
    {
        // initObjects runs inside the shared switch sequence, which also sends the panel's
        // requests for the new code, so every switch writes a fresh set of requests.
        TopPanelServices::switchTo(panel, [this] { panel.initObjects(); }, code, market);
    }

    void snapshot(const QuoteFields& fields, const QString& key)
    {
        // Delivers the fields as one reply row under the shared snapshot instance, as the service
        // would answer the panel's own request.
        service.injectRecords(FamilySnapshot, {fieldRecord(key, fields)});
    }

    // Reads the model's cell rather than the label; shown() reads the label, so a test can check
    // that both agree.
    QString text(const char* label) const { return panel.familyModel().stateCell(QLatin1String(label)).text; }
    QColor color(const char* label) const { return panel.familyModel().stateCell(QLatin1String(label)).color; }
    QString shown(const char* label) const { return panel.valueLabel(QLatin1String(label))->text(); }
    // Advancing, flat and declining.
    QStringList counts() const { return {text("upCount"), text("plainCount"), text("downCount")}; }

    // Keeps only each write's instance and text so a whole request sequence compares in one
    // expectation; the delegate and timeout are checked separately.
    QList<std::pair<long, QString>> writes() const
    {
        QList<std::pair<long, QString>> sent;
        for (const FakeDataServiceWrite& write : service.writes())
            sent.append({write.instance, write.text});
        return sent;
    }

    // Declared before panel, so the spy is built first and is already listening when the panel is
    // constructed.
    NotificationSpy spy{center, {FamilyTitleNotification}};
    Panel panel;
};

// An index panel shown on 1A0001 with its snapshot (and optionally its net profit) taken.
struct IndexFixture : FamilyPanelFixture<IndexStockRightTopViewController>
{
    IndexFixture()
    {
        // The width is the panel's own constant; the layout tests depend on it.
        panel.view()->resize(IndexStockRightTopViewController::Width, 330);
        // This switch sends the profit request and then the snapshot request, which the request
        // test reads back from the service.
        switchTo(u"1A0001"_s, u"USHI"_s);
    }

    void profit(const QVariant& netProfit, const QString& key = IndexKey)
    {
        QuoteFields fields;
        // An invalid value leaves field 661 out, so the reply carries the key with no profit field
        // at all.
        if (netProfit.isValid())
            fields.append({661, netProfit});
        service.injectRecords(IndexProfit, {fieldRecord(key, fields)});
    }
    void snapshot(const QuoteFields& fields = indexSnapshotFields()) { FamilyPanelFixture::snapshot(fields, IndexKey); }
    // Pushes arrive under instance 10001, the instance named in the subscription text.
    void push(const QuoteFields& fields) { service.injectPush(10001, {fieldRecord(IndexKey, fields)}); }
};

struct SectorFixture : FamilyPanelFixture<BlockStockRightTopViewContoller>
{
    SectorFixture()
    {
        // The delegate is set before the switch so that it hears about the first snapshot.
        panel.setDelegate(&delegate);
        panel.view()->resize(BlockStockRightTopViewContoller::Width, 220);
        switchTo(u"881001"_s, u"URFI"_s);
    }

    void snapshot(const QuoteFields& fields = sectorSnapshotFields()) { FamilyPanelFixture::snapshot(fields, SectorKey); }
    void push(const QuoteFields& fields) { service.injectPush(10001, {fieldRecord(SectorKey, fields)}); }

    RecordingBlockTopViewDelegate delegate;
};

// Whether the panel, shown at its width, draws each title field whole and apart from the next: a
// field narrower than its text cuts its last glyph, which then reads as another digit.
template <typename Panel>
void expectWholeTitleFields(Panel& panel)
{
    // Shows the panel and flushes posted events so the layout has placed the labels before the
    // grab.
    panel.view()->show();
    QCoreApplication::sendPostedEvents();
    QWidget* head = panel.biaoTouView();
    const QImage drawn = head->grab().toImage();
    const QList<QLabel*> fields = {panel.nowPriceTF(), panel.zhangDieTF(), panel.zhangFuTF()};
    for (qsizetype i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(fields[i]->text().toStdString());
        const QRect field = fields[i]->geometry();
        // Each field must end inside the head view.
        EXPECT_LE(field.right(), head->width());
        if (i + 1 < fields.size()) {
            // Each field ends left of where the next one starts, so neighbouring fields never
            // touch.
            EXPECT_LT(field.right(), fields[i + 1]->geometry().left());
        }
        // Every pixel in the field's last column must be the panel fill; a glyph reaching that
        // column means the label is narrower than its text.
        for (int y = field.top(); y <= field.bottom(); ++y)
            ASSERT_EQ(drawn.pixelColor(field.right(), y), PanKouColors::PanelFill) << "ink at the edge, row " << y;
    }
}

// Expected profit request; its instance matches IndexProfit.
const QString IndexProfitText =
    u"id=2&instance=20011&zipversion=3&codelist=1A0001&market=USHI&datatype=5,661,660"_s;
// Expected snapshot request, with the ids in the order the panel asks for them.
const QString IndexSnapshotText =
    u"id=1&instance=20010&zipversion=3&codelist=1A0001&market=USHI&datatype=5,55,10,264648,7,6,199112,1247689,8,9,"
    u"13,49,1771976,19,92,90,22,23,37,38,39,251,250,91,660,661,330184"_s;

} // namespace

TEST(IndexStockRightTopViewController, RequestsProfitThenSnapshotAndNothingForBadValues)
{
    IndexFixture f;
    // The profit request is written before the snapshot request.
    EXPECT_EQ(f.writes(), (QList<std::pair<long, QString>>{{IndexProfit, IndexProfitText},
                                                           {FamilySnapshot, IndexSnapshotText}}));
    for (const FakeDataServiceWrite& write : f.service.writes()) {
        // Replies come back through the panel's requester, and each request carries a ten-second
        // timeout.
        EXPECT_EQ(write.delegate, f.panel.requester());
        EXPECT_EQ(write.timeoutSeconds, 10.0);
    }

    f.service.clearRecords();
    // An empty code, an empty market and a code holding '&' must each send nothing, since the code
    // is written straight into the request text.
    for (const auto& [code, market] : {std::pair{u""_s, u"USHI"_s}, std::pair{u"1A0001"_s, QString()},
                                       std::pair{u"1A0001&id=9"_s, u"USHI"_s}})
        f.panel.requestForStateData(code, market);
    EXPECT_TRUE(f.service.writes().isEmpty());
    // Refused requests leave the stock key of the last accepted switch.
    EXPECT_EQ(f.panel.model().stockKey(), IndexKey);
}

TEST(IndexStockRightTopViewController, SnapshotFillsHeadAndSubscribesTheTwentySixIds)
{
    IndexFixture f;
    f.service.clearRecords();
    f.snapshot();

    EXPECT_EQ(f.panel.indexName()->text(), u"上证指数"_s);
    EXPECT_EQ(f.panel.indexCode()->text(), u"1A0001"_s);
    // 3030 above 3000 gives the up arrow, +30.00 and +1.00%, drawn in the rise colour.
    EXPECT_EQ(f.panel.nowPriceTF()->text(), u"3030.00↑"_s);
    EXPECT_EQ(f.panel.zhangDieTF()->text(), u"+30.00"_s);
    EXPECT_EQ(f.panel.zhangFuTF()->text(), u"+1.00%"_s);
    EXPECT_EQ(f.panel.nowPriceTF()->palette().color(QPalette::WindowText), QuoteColors::Rise);
    EXPECT_TRUE(f.panel.familyModel().pageHasData());
    // The notification carries name, code and a type tag, then the latest value with the percent
    // and the change as unsigned text.
    EXPECT_EQ(f.spy.lastObject(FamilyTitleNotification),
              QVariant(QVariantList{QVariantList{u"上证指数"_s, u"1A0001"_s, u"IndexStock"_s},
                                    QVariantList{3030.0, u"1.00"_s, u"30.00"_s}}));
    // After the snapshot the panel subscribes with twenty-six ids in ascending numeric order; 55
    // from the snapshot request is not among them.
    EXPECT_EQ(f.service.writtenTexts().last(),
              u"id=10001&instance=10001&zipversion=3&action=add&codelist=1A0001&market=USHI&datatype=5,6,7,8,9,10,13,19,"
              u"22,23,37,38,39,49,90,91,92,250,251,660,661,199112,264648,330184,1247689,1771976"_s);

    f.panel.view()->show();
    f.panel.view()->adjustSize();
    const QRect name = f.panel.indexName()->geometry();
    // The code label starts eight pixels after the name's last pixel column.
    EXPECT_EQ(f.panel.indexCode()->geometry().left(), name.right() + 1 + 8);
}

TEST(IndexStockRightTopViewController, StateAreaFollowsItsTable)
{
    IndexFixture f;
    // Field 49 with no value makes NEWVOL show "--".
    f.snapshot(withFields(indexSnapshotFields(), {{49, FamilyNoValue}}));
    // Open, high, low and average take their colour against the previous close 3000, so the low
    // 2990 is a fall; the buy side colours as a rise and the sell side as a fall.
    const struct
    {
        const char* label;
        QString text;
        QColor color;
    } cells[] = {
        {"lastClose", u"3000.00"_s, QuoteColors::Neutral},     {"openPrice", u"3010.00"_s, QuoteColors::Rise},
        {"highestPrice", u"3045.00"_s, QuoteColors::Rise},     {"lowestPrice", u"2990.00"_s, QuoteColors::Fall},
        {"amplitudeRatio", u"1.83%"_s, QuoteColors::Neutral},  {"ASKVOL", u"123.46万"_s, QuoteColors::Fall},
        {"BIDVOL", u"234.57万"_s, QuoteColors::Rise},          {"saleAmount", u"120.00亿"_s, QuoteColors::Fall},
        {"buyAmount", u"150.00亿"_s, QuoteColors::Rise},       {"averagePrice", u"3021.50"_s, QuoteColors::Rise},
        {"VOL", u"312.45万"_s, QuoteColors::Neutral},          {"NEWVOL", u"--"_s, QuoteColors::Neutral},
        {"turnoverRate", u"暂无"_s, QuoteColors::Neutral},     {"liangBi", u"1.25"_s, QuoteColors::Neutral},
        {"amount", u"3980.00亿"_s, QuoteColors::Neutral},      {"mktCap", u"30000亿"_s, QuoteColors::Neutral},
        {"circulatedStockValue", u"25000亿"_s, QuoteColors::Neutral},
        {"upCount", u"600"_s, QuoteColors::Rise},              {"plainCount", u"50"_s, QuoteColors::Neutral},
        {"downCount", u"350"_s, QuoteColors::Fall},            {"PBRatio", u"暂无"_s, QuoteColors::Neutral},
        {"shiYingDong", u"--"_s, QuoteColors::Neutral},
    };
    // The table must cover every state label of the model, so a new label fails here until it gets
    // an expectation.
    ASSERT_EQ(std::size(cells), f.panel.familyModel().stateLabels().size());
    // Worked values: amplitude (3045 - 2990) / 3000 = 1.83%; volume 312450000 is 3124500 hands,
    // shown 312.45万; the dynamic PE shows "--" because no profit reply came.
    for (const auto& c : cells) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(f.text(c.label), c.text);
        EXPECT_EQ(f.shown(c.label), c.text);
        EXPECT_EQ(f.panel.valueLabel(QLatin1String(c.label))->palette().color(QPalette::WindowText), c.color);
    }
}

// Advancing, flat and declining from the snapshot; a push changes them only with a plausible
// advancing count.
TEST(IndexStockRightTopViewController, ConstituentCounts)
{
    // All three count fields are present but carry no value.
    const QuoteFields noCounts = {{37, QVariant()}, {38, QVariant()}, {39, QVariant()}};
    // Flat is total minus advancing minus declining; a negative result shows "--", as with 700
    // advancing, missing counts count as 0 so "none" shows 0 flat, and -5 advancing shows "--"
    // with 1000 + 5 - 350 = 655 flat. A pushed advancing count of -1, 12000 or no value leaves all
    // three from the snapshot; a pushed declining -1 keeps 350 shown but gives 1000 - 650 + 1 =
    // 351 flat.
    const struct
    {
        const char* name;
        QuoteFields snapshot;
        QuoteFields push;
        QStringList shown;
    } cases[] = {
        {"all three", {}, {}, {u"600"_s, u"50"_s, u"350"_s}},
        {"more than all", {{38, 700.0}}, {}, {u"700"_s, u"--"_s, u"350"_s}},
        {"none", noCounts, {}, {u"--"_s, u"0"_s, u"--"_s}},
        {"negative advancing", {{38, -5.0}}, {}, {u"--"_s, u"655"_s, u"350"_s}},
        {"no-value total", {{37, FamilyNoValue}}, {}, {u"600"_s, u"--"_s, u"350"_s}},
        {"pushed minus one", {}, {{37, 1000.0}, {38, -1.0}, {39, 300.0}}, {u"600"_s, u"50"_s, u"350"_s}},
        {"pushed too many", {}, {{37, 1000.0}, {38, 12000.0}, {39, 300.0}}, {u"600"_s, u"50"_s, u"350"_s}},
        {"pushed no-value", {}, {{37, 1000.0}, {38, FamilyNoValue}, {39, 300.0}}, {u"600"_s, u"50"_s, u"350"_s}},
        {"pushed", {}, {{37, 1000.0}, {38, 650.0}, {39, 300.0}}, {u"650"_s, u"50"_s, u"300"_s}},
        {"pushed declining minus one", {}, {{37, 1000.0}, {38, 650.0}, {39, -1.0}}, {u"650"_s, u"351"_s, u"350"_s}},
        {"pushed without total", {}, {{38, 650.0}, {39, 300.0}}, {u"650"_s, u"--"_s, u"300"_s}},
    };
    // One fixture serves every case; each case starts from a full snapshot, so none leans on the
    // one before.
    IndexFixture f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.snapshot(withFields(indexSnapshotFields(), c.snapshot));
        if (!c.push.isEmpty())
            f.push(c.push);
        EXPECT_EQ(f.counts(), c.shown);
    }
}

TEST(IndexStockRightTopViewController, DynamicPriceEarningsFromTheProfitReply)
{
    // The dynamic PE is market cap over net profit: 3.0e12 / 2.5e11 = 12.00; a zero, missing or
    // no-value profit shows "--".
    const struct
    {
        const char* name;
        QVariant netProfit;
        QString text;
    } cases[] = {
        {"profit", 2.5e11, u"12.00"_s},
        {"zero profit", 0.0, u"--"_s},
        {"no profit field", QVariant(), u"--"_s},
        {"no-value profit", FamilyNoValue, u"--"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case, with the profit reply arriving before the snapshot.
        IndexFixture f;
        f.profit(c.netProfit);
        f.snapshot();
        EXPECT_EQ(f.text("shiYingDong"), c.text);
    }

    IndexFixture f;
    f.snapshot();
    f.profit(2.5e11);
    EXPECT_EQ(f.text("shiYingDong"), u"--"_s);  // the profit enters at the next snapshot or push
    // The push carries a new market cap, so the held profit now gives 5.0e12 / 2.5e11 = 20.00.
    f.push({{92, 5.0e12}});
    EXPECT_EQ(f.text("shiYingDong"), u"20.00"_s);
    EXPECT_EQ(f.text("mktCap"), u"50000亿"_s);
}

// The profit counts only for its own index, and a new index forgets the last one's.
TEST(IndexStockRightTopViewController, ProfitOfAnotherIndexNeverGivesThePriceEarnings)
{
    IndexFixture f;
    // Profit replies keyed to other indexes are dropped.
    f.profit(2.5e11, u"USZI399001"_s);
    f.profit(2.5e11, u"USHI1A0002"_s);
    f.snapshot();
    EXPECT_EQ(f.text("shiYingDong"), u"--"_s);

    f.profit(2.5e11);
    f.snapshot();
    EXPECT_EQ(f.text("shiYingDong"), u"12.00"_s);

    f.switchTo(u"399001"_s, u"USZI"_s);
    // Switching clears the held profit and market cap.
    EXPECT_FALSE(f.panel.panelModel().dtscjlr().isValid());
    EXPECT_FALSE(f.panel.panelModel().zongshizhi().isValid());
    f.profit(2.5e11);  // late reply for the previous index
    // A snapshot for the new key after profit for the old key gives no PE.
    f.FamilyPanelFixture::snapshot(indexSnapshotFields(), u"USZI399001"_s);
    EXPECT_EQ(f.text("shiYingDong"), u"--"_s);
}

TEST(IndexStockRightTopViewController, UnitsAndHands)
{
    // Amounts of 10000亿 or more drop decimals (3.0e12 is 30000亿), smaller ones keep two, and below
    // 1亿 they use 万; volumes divide by 100 into hands, so 99949 is 999.49 shown 999 and 150 is 1.5
    // shown 2.
    const struct
    {
        const char* label;
        std::uint32_t id;
        double value;
        QString text;
    } cases[] = {
        {"mktCap", 92, 3.0e12, u"30000亿"_s},     {"mktCap", 92, 5.0e11, u"5000.00亿"_s},
        {"mktCap", 92, 2.5e7, u"2500.00万"_s},    {"mktCap", 92, -3.0e12, u"-30000亿"_s},
        {"ASKVOL", 23, 123456789, u"123.46万"_s}, {"VOL", 13, 1234567, u"1.23万"_s},
        {"VOL", 13, 99949, u"999"_s},             {"NEWVOL", 49, 150, u"2"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        IndexFixture f;
        f.snapshot(withFields(indexSnapshotFields(), {{c.id, c.value}}));
        EXPECT_EQ(f.text(c.label), c.text);
    }
}

TEST(IndexStockRightTopViewController, TurnoverAndPriceToBookWaitForAPush)
{
    // Turnover and price-to-book are not in the snapshot, so both show 暂无 until a push carries
    // 7997896 and 592920.
    IndexFixture f;
    f.snapshot();
    EXPECT_EQ(f.shown("turnoverRate"), u"暂无"_s);
    EXPECT_EQ(f.shown("PBRatio"), u"暂无"_s);
    f.push({{7997896, u"0.85"_s}, {592920, 1.456}});
    EXPECT_EQ(f.shown("turnoverRate"), u"0.85"_s);
    // 1.456 rounds to two decimals.
    EXPECT_EQ(f.shown("PBRatio"), u"1.46"_s);
    // Pushes of no value keep the last values shown.
    f.push({{7997896, FamilyNoValue}, {592920, FamilyNoValue}});
    EXPECT_EQ(f.shown("turnoverRate"), u"0.85"_s);
    EXPECT_EQ(f.shown("PBRatio"), u"1.46"_s);
}

// A zero or missing previous close gives no amplitude; a missing one no colour either.
TEST(IndexStockRightTopViewController, MissingPreviousCloseGivesNoAmplitudeAndNoColour)
{
    // A zero close still colours 3010 as a rise, while a missing or no-value close colours
    // neutral; the amplitude stays "--" in all three cases, even after a push raises the high.
    const struct
    {
        const char* name;
        QVariant previousClose;
        QColor colour;
    } cases[] = {{"zero", 0.0, QuoteColors::Rise}, {"missing", QVariant(), QuoteColors::Neutral}, {"no-value", FamilyNoValue, QuoteColors::Neutral}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IndexFixture f;
        f.snapshot(withFields(indexSnapshotFields(), {{6, c.previousClose}}));
        EXPECT_EQ(f.shown("amplitudeRatio"), u"--"_s);
        EXPECT_EQ(f.color("openPrice"), c.colour);
        EXPECT_EQ(f.color("averagePrice"), c.colour);
        f.push({{8, 3050.0}});
        EXPECT_EQ(f.shown("amplitudeRatio"), u"--"_s);
    }
}

TEST(IndexStockRightTopViewController, TitleRules)
{
    // A fall gets the down arrow, a zero change no arrow but +0.00 in neutral, and a missing
    // latest dashes all three fields.
    const struct
    {
        const char* name;
        QuoteFields changes;
        QString price, change, percent;
        QColor color;
    } cases[] = {
        {"fall", {{10, 2970.0}}, u"2970.00↓"_s, u"-30.00"_s, u"-1.00%"_s, QuoteColors::Fall},
        {"zero change", {{10, 3000.0}}, u"3000.00"_s, u"+0.00"_s, u"+0.00%"_s, QuoteColors::Neutral},
        {"no latest", {{10, QVariant()}}, u"--"_s, u"--"_s, u"--"_s, QuoteColors::Neutral},
        {"no-value latest", {{10, FamilyNoValue}}, u"--"_s, u"--"_s, u"--"_s, QuoteColors::Neutral},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IndexFixture f;
        f.snapshot(withFields(indexSnapshotFields(), c.changes));
        EXPECT_EQ(f.panel.nowPriceTF()->text(), c.price);
        EXPECT_EQ(f.panel.zhangDieTF()->text(), c.change);
        EXPECT_EQ(f.panel.zhangFuTF()->text(), c.percent);
        EXPECT_EQ(f.panel.zhangFuTF()->palette().color(QPalette::WindowText), c.color);
    }
}

TEST(IndexStockRightTopViewController, PushMergesOnlyUsableFieldsOfItsOwnFirstRow)
{
    IndexFixture f;
    f.snapshot();
    f.spy.clear();
    // Field 7 with no value is skipped so the open stays 3010; high 3070 gives (3070 - 2990) /
    // 3000 = 2.67%; volume 400000000 is 4000000 hands, 400.00万.
    f.push({{10, 3060.0}, {7, FamilyNoValue}, {8, 3070.0}, {13, 400000000.0}});
    EXPECT_EQ(f.panel.nowPriceTF()->text(), u"3060.00↑"_s);
    EXPECT_EQ(f.panel.zhangDieTF()->text(), u"+60.00"_s);
    EXPECT_EQ(f.shown("openPrice"), u"3010.00"_s);
    EXPECT_EQ(f.shown("highestPrice"), u"3070.00"_s);
    EXPECT_EQ(f.shown("amplitudeRatio"), u"2.67%"_s);
    EXPECT_EQ(f.shown("VOL"), u"400.00万"_s);
    // One push sends one title notification.
    EXPECT_EQ(f.spy.count(FamilyTitleNotification), 1);

    // Only the first row is checked; its key belongs to another market, so the whole push is
    // ignored, including the matching second row.
    f.panel.requester()->receiveRealTimeData({fieldRecord(u"USZI1A0001"_s, {{10, 1.0}}), fieldRecord(IndexKey, {{10, 2.0}})});
    EXPECT_EQ(f.panel.nowPriceTF()->text(), u"3060.00↑"_s);
    EXPECT_EQ(f.spy.count(FamilyTitleNotification), 1);
}

TEST(IndexStockRightTopViewController, ResetKeepsTheTextsUntilTheNextSnapshot)
{
    IndexFixture f;
    f.snapshot();
    f.switchTo(u"399001"_s, u"USZI"_s);
    // Switching drops the data flag but leaves the old texts in place.
    EXPECT_FALSE(f.panel.familyModel().pageHasData());
    EXPECT_EQ(f.panel.indexName()->text(), u"上证指数"_s);
    EXPECT_EQ(f.shown("upCount"), u"600"_s);
    // Keyed to USHI1A0001 while the panel now holds USZI399001, so it changes nothing.
    f.snapshot();  // the previous index's late snapshot
    EXPECT_EQ(f.panel.indexCode()->text(), u"1A0001"_s);
    EXPECT_FALSE(f.panel.familyModel().pageHasData());
    f.FamilyPanelFixture::snapshot(withFields(indexSnapshotFields(), {{55, u"深证成指"_s}}), u"USZI399001"_s);
    EXPECT_EQ(f.panel.indexName()->text(), u"深证成指"_s);
    EXPECT_EQ(f.panel.indexCode()->text(), u"399001"_s);
}

TEST(IndexStockRightTopViewController, ForumButtonHiddenByHideTvkInCustomisedBuilds)
{
    // The maker build shows the button even with HIDETVK true; a broker build hides it when
    // HIDETVK is absent and shows it when HIDETVK is false.
    const struct
    {
        const char* name;
        bool broker;
        QVariantMap flags;
        bool hidden;
    } cases[] = {
        {"maker build", false, {{"HIDETVK", true}}, false},
        {"broker, HIDETVK absent", true, {}, true},
        {"broker, HIDETVK false", true, {{"HIDETVK", false}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FamilyPanelFixture<IndexStockRightTopViewController> f(c.broker, c.flags);
        EXPECT_EQ(f.panel.torvickBtn()->isHidden(), c.hidden);
    }
}

TEST(BlockStockRightTopViewContoller, RequestsOneSnapshotAndSubscribesTheTenIds)
{
    SectorFixture f;
    // The sector panel sends one snapshot request and no profit request.
    EXPECT_EQ(f.writes(), (QList<std::pair<long, QString>>{
                              {FamilySnapshot, u"id=1&instance=20010&zipversion=3&codelist=881001&market=URFI&"
                                               u"datatype=5,55,10,7,6,8,9,13,49,1771976,19"_s}}));
    f.service.clearRecords();
    // A market ending in a line break is refused, so nothing is written.
    f.panel.requestForStateData(u"881001"_s, u"URFI\n"_s);
    EXPECT_TRUE(f.service.writes().isEmpty());

    f.snapshot();
    // The subscription takes ten ids, again ascending and without 55.
    EXPECT_EQ(f.service.writtenTexts().last(),
              u"id=10001&instance=10001&zipversion=3&action=add&codelist=881001&market=URFI&datatype=5,6,7,8,9,10,13,19,49,"
              u"1771976"_s);
}

TEST(BlockStockRightTopViewContoller, TellsTheDelegateBeforeTheTitleNotification)
{
    SectorFixture f;
    QList<int> notificationsAtCall;
    // Records how many title notifications have gone out when the delegate is called; 0 proves the
    // delegate is told first.
    f.delegate.whenCalled = [&] { notificationsAtCall.append(f.spy.count(FamilyTitleNotification)); };
    f.snapshot();
    ASSERT_EQ(f.delegate.calls.size(), 1);
    EXPECT_EQ(f.delegate.calls[0].linkCode, SectorKey);
    EXPECT_EQ(f.delegate.calls[0].stockName, u"银行"_s);
    EXPECT_EQ(notificationsAtCall, QList<int>{0});
    EXPECT_EQ(f.spy.count(FamilyTitleNotification), 1);
    // 990 against 1000 gives -1.00 per cent and -10.00 change.
    EXPECT_EQ(f.spy.lastObject(FamilyTitleNotification),
              QVariant(QVariantList{QVariantList{u"银行"_s, u"881001"_s, u"IndexStock"_s},
                                    QVariantList{990.0, u"-1.00"_s, u"-10.00"_s}}));

    // The push does not call the delegate; the following snapshot without a name does, passing the
    // full-width dash that also becomes the shown name.
    f.push({{10, 995.0}});
    f.snapshot(withFields(sectorSnapshotFields(), {{55, QVariant()}}));
    ASSERT_EQ(f.delegate.calls.size(), 2);
    EXPECT_EQ(f.delegate.calls[1].stockName, u"－"_s);
    EXPECT_EQ(f.panel.indexName()->text(), u"－"_s);
    EXPECT_EQ(f.spy.lastObject(FamilyTitleNotification).toList().value(0).toList().value(0), u"－"_s);
}

TEST(BlockStockRightTopViewContoller, DelegateIsHeldWeakly)
{
    SectorFixture f;
    // The delegate is destroyed after being set; the panel must not call it and must still fill
    // its labels.
    auto gone = std::make_unique<RecordingBlockTopViewDelegate>();
    f.panel.setDelegate(gone.get());
    gone.reset();
    f.snapshot();
    EXPECT_EQ(f.delegate.calls.size(), 0);
    EXPECT_EQ(f.panel.indexName()->text(), u"银行"_s);

    QObject notADelegate;
    // A plain QObject is accepted as the delegate; the snapshot still fills the panel and
    // delegate() returns that object.
    f.panel.setDelegate(&notADelegate);
    f.snapshot();
    EXPECT_EQ(f.panel.delegate(), &notADelegate);
}

TEST(BlockStockRightTopViewContoller, StateAreaFollowsItsTable)
{
    SectorFixture f;
    f.snapshot();
    // Amplitude 20 / 1000 = 2.00%, volume 5e8 is 500.00万 hands, NEWVOL 3000 is 30 hands, and the
    // amount 1.5e12 shows as 1.50万亿, unlike the index panel's 亿 figures.
    const struct
    {
        const char* label;
        QString text;
        QColor color;
    } cells[] = {
        {"lastClose", u"1000.00"_s, QuoteColors::Neutral},  {"openPrice", u"1001.00"_s, QuoteColors::Rise},
        {"highestPrice", u"1005.00"_s, QuoteColors::Rise},  {"lowestPrice", u"985.00"_s, QuoteColors::Fall},
        {"amplitudeRatio", u"2.00%"_s, QuoteColors::Neutral}, {"VOL", u"500.00万"_s, QuoteColors::Neutral},
        {"NEWVOL", u"30"_s, QuoteColors::Neutral},          {"turnoverRate", u"暂无"_s, QuoteColors::Neutral},
        {"liangBi", u"0.90"_s, QuoteColors::Neutral},       {"amount", u"1.50万亿"_s, QuoteColors::Neutral},
    };
    ASSERT_EQ(std::size(cells), f.panel.familyModel().stateLabels().size());
    for (const auto& c : cells) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(f.shown(c.label), c.text);
        EXPECT_EQ(f.panel.valueLabel(QLatin1String(c.label))->palette().color(QPalette::WindowText), c.color);
    }
}

TEST(BlockStockRightTopViewContoller, MissingPreviousCloseShowsDashesAndNoColour)
{
    SectorFixture f;
    f.snapshot(withFields(sectorSnapshotFields(), {{6, QVariant()}}));
    // The model holds the full-width dash, while the label shows "--".
    EXPECT_EQ(f.panel.familyModel().zuoShou(), QVariant(u"－"_s));
    EXPECT_EQ(f.shown("lastClose"), u"--"_s);
    EXPECT_EQ(f.shown("amplitudeRatio"), u"--"_s);
    for (const char* label : {"openPrice", "highestPrice", "lowestPrice"}) {
        SCOPED_TRACE(label);
        EXPECT_EQ(f.color(label), QuoteColors::Neutral);
    }
    EXPECT_EQ(f.panel.nowPriceTF()->text(), u"--"_s);
    EXPECT_EQ(f.panel.zhangFuTF()->text(), u"--"_s);
}

TEST(BlockStockRightTopViewContoller, PushOfTheLatestValueRedrawsOnlyTheTitle)
{
    SectorFixture f;
    f.snapshot();
    QStringList before;
    // Takes every state label's text before the push.
    for (const auto& label : f.panel.familyModel().stateLabels())
        before.append(f.shown(label.name));
    f.spy.clear();
    f.push({{10, 1012.5}});
    EXPECT_EQ(f.panel.nowPriceTF()->text(), u"1012.50↑"_s);
    EXPECT_EQ(f.panel.zhangDieTF()->text(), u"+12.50"_s);
    EXPECT_EQ(f.panel.zhangFuTF()->text(), u"+1.25%"_s);
    QStringList after;
    for (const auto& label : f.panel.familyModel().stateLabels())
        after.append(f.shown(label.name));
    // Pushing only the latest value leaves every state label as it was.
    EXPECT_EQ(after, before);
    EXPECT_EQ(f.spy.count(FamilyTitleNotification), 1);
    // The push does not call the delegate again.
    EXPECT_EQ(f.delegate.calls.size(), 1);
}

TEST(BlockStockRightTopViewContoller, ForumButtonHiddenInEveryCustomisedBuild)
{
    // Every broker build hides the sector button, even with HIDETVK false; the maker build shows
    // it.
    for (const bool broker : {false, true}) {
        SCOPED_TRACE(broker);
        FamilyPanelFixture<BlockStockRightTopViewContoller> f(broker, {{"HIDETVK", false}});
        EXPECT_EQ(f.panel.torvickBtn()->isHidden(), broker);
    }
}

// Both panels hear every reply under 20010; only the one whose stock key matches uses it.
TEST(IndexStockRightTopViewController, SharesItsInstanceWithTheSectorPanel)
{
    // Two panels on one set of services, with the same code under two markets.
    TopPanelServices services;
    FakeDataService& service = services.service;
    IndexStockRightTopViewController index(services.data(), services.panelServices());
    BlockStockRightTopViewContoller sector(services.data(), services.panelServices());
    RecordingBlockTopViewDelegate delegate;
    sector.setDelegate(&delegate);
    index.view();
    sector.view();
    index.requestForStateData(u"000001"_s, u"USHI"_s);
    sector.requestForStateData(u"000001"_s, u"URFI"_s);

    // Only the URFI key matches the sector panel.
    service.injectRecords(FamilySnapshot, {fieldRecord(u"URFI000001"_s, sectorSnapshotFields())});
    EXPECT_FALSE(index.familyModel().pageHasData());
    EXPECT_TRUE(sector.familyModel().pageHasData());
    EXPECT_EQ(delegate.calls.size(), 1);

    service.injectRecords(FamilySnapshot, {fieldRecord(u"USHI000001"_s, indexSnapshotFields())});
    EXPECT_TRUE(index.familyModel().pageHasData());
    EXPECT_EQ(index.indexName()->text(), u"上证指数"_s);
    EXPECT_EQ(sector.indexName()->text(), u"银行"_s);
    // The index reply reaches neither the sector's name nor its delegate.
    EXPECT_EQ(delegate.calls.size(), 1);
}

TEST(IndexStockRightTopViewController, FillsFromTheQuoteServerAndFollowsItsPushes)
{
    // A real session against a fake quote server; it must be listening before anything is sent.
    LiveQuoteSession live;
    ASSERT_TRUE(live.listening);
    FakeQuoteServer& server = live.server;
    TopPanelServices services;
    // The panel runs on the live service, pool and center but takes the fixture's panel services.
    IndexStockRightTopViewController panel({&live.service, &live.pool, &live.center}, services.panelServices());
    panel.view()->resize(IndexStockRightTopViewController::Width, 330);
    panel.view()->show();

    // The same order as a switch: initObjects, then the request.
    panel.initObjects();
    panel.requestForStateData(u"1A0001"_s, u"USHI"_s);
    ASSERT_TRUE(waitFor([&] { return panel.familyModel().pageHasData(); }));
    EXPECT_EQ(panel.indexName()->text(), u"上证指数"_s);
    EXPECT_EQ(panel.nowPriceTF()->text(), u"3051.27↑"_s);
    EXPECT_EQ(panel.valueLabel(u"upCount"_s)->text(), u"900"_s);
    EXPECT_EQ(panel.valueLabel(u"plainCount"_s)->text(), u"80"_s);
    EXPECT_EQ(panel.valueLabel(u"shiYingDong"_s)->text(), u"13.33"_s);
    // After the snapshot the server must hold exactly one subscription, for the index key.
    ASSERT_TRUE(waitFor([&] { return server.quoteSubscriptions() == QStringList{IndexKey}; }));

    server.pushQuotes();
    ASSERT_TRUE(waitFor([&] { return panel.nowPriceTF()->text() == u"3051.28↑"_s; }));
    // deleteOrder must drop the subscription on the server.
    panel.deleteOrder();
    ASSERT_TRUE(waitFor([&] { return server.quoteSubscriptions().isEmpty(); }));
}

// Five-figure levels with their arrows stand whole beside the change and its per cent.
TEST(IndexStockRightTopViewController, TitleFieldsStandWholeAtThePanelsWidth)
{
    IndexFixture f;
    // 10493.81 against 10400 gives +93.81 and the up arrow, the widest title these tests draw.
    f.snapshot(withFields(indexSnapshotFields(), {{6, 10400.0}, {10, 10493.81}}));
    ASSERT_EQ(f.panel.nowPriceTF()->text(), u"10493.81↑"_s);
    expectWholeTitleFields(f.panel);
}

TEST(BlockStockRightTopViewContoller, TitleFieldsStandWholeAtThePanelsWidth)
{
    SectorFixture f;
    // 10306.19 against 10400 gives -93.81 and the down arrow.
    f.snapshot(withFields(sectorSnapshotFields(), {{6, 10400.0}, {10, 10306.19}}));
    ASSERT_EQ(f.panel.nowPriceTF()->text(), u"10306.19↓"_s);
    expectWholeTitleFields(f.panel);
}

// The sector page's right column: the statistics run into the button bar, and the members start
// right below it.
TEST(BlockPanKouContainerViewController, TheTopSlotEndsWithTheSectorPanelsButtonBar)
{
    SectorFixture f;
    BlockPanKouContainerViewController holder;
    holder.view()->resize(BlockStockRightTopViewContoller::Width, 800);
    placeViewInHost(f.panel, holder.rightTopView());
    holder.view()->show();
    QWidget* slot = holder.rightTopView();
    QWidget* statistics = f.panel.detailAreaView();
    QWidget* bar = f.panel.functionAreaView();
    // The statistics' bottom meets the bar's top, the bar ends at the slot's bottom, and the
    // members view starts right there.
    EXPECT_EQ(statistics->mapTo(slot, QPoint(0, statistics->height())).y(), bar->mapTo(slot, QPoint()).y());
    EXPECT_EQ(bar->mapTo(slot, QPoint(0, bar->height())).y(), slot->height());
    EXPECT_EQ(holder.rightBottomView()->y(), slot->height());
}

// In its 185-point slot the sector panel shows every statistics row whole above its button bar,
// with nothing of a cut row below the last one.
TEST(BlockStockRightTopViewContoller, TheStatisticsShowWholeRowsInTheirSlot)
{
    SectorFixture f;
    f.snapshot();
    BlockPanKouContainerViewController holder;
    holder.view()->resize(BlockStockRightTopViewContoller::Width, 800);
    holder.view()->show();
    placeViewInHost(f.panel, holder.rightTopView());
    // Lets the placement and the layout run before the sizes are read.
    QCoreApplication::processEvents();
    QWidget* slot = holder.rightTopView();
    // The panel must fill its slot exactly, at the container's top height.
    ASSERT_EQ(f.panel.view()->size(), slot->size());
    ASSERT_EQ(slot->height(), BlockPanKouContainerViewController::TopHeight);
    // The grid holding the state labels is found through one of them.
    QWidget* grid = f.panel.valueLabel(u"amount"_s)->parentWidget();
    const int bottom = panel_rows::lowestShownBottom(*grid);
    for (const IndexFamilyTopModel::StateLabel& label : f.panel.familyModel().stateLabels())
        EXPECT_TRUE(f.panel.valueLabel(QLatin1String(label.name))->isVisibleTo(grid)) << label.name;
    EXPECT_LE(bottom, grid->height()) << "a row is cut";
    // The grid ends within the detail area, and the detail area ends at or above the bar.
    EXPECT_LE(panel_rows::bottomIn(*grid, *slot), panel_rows::bottomIn(*f.panel.detailAreaView(), *slot));
    EXPECT_LE(panel_rows::bottomIn(*f.panel.detailAreaView(), *slot), f.panel.functionAreaView()->mapTo(slot, QPoint()).y());
    // No drawn pixels may lie below the bottom of the last whole row.
    EXPECT_EQ(panel_rows::inkBelow(*grid, bottom), 0) << "text below the last whole row";
}
