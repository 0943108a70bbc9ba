/*
 * Checks the two self-list containers, self stocks and recently viewed, with the same typed tests.
 * Each LoneContainer builds a container on its own NotificationCenter with fake parts, shows it
 * offscreen and posts selections under the container's notification name. The fake service records
 * what the charts write as short request forms, so tests assert which requests go out and in what
 * order. The SelfStockPage fixture holds both containers and switches between them with the page's
 * two tab buttons. Those tests check that only the container on show takes selections and replies,
 * and that leaving cancels its charts and takes them off the service.
 */
#include "GUI_Layer/ViewController/SelfListContainerController.h"

#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVTabbarController.h"
#include "GUI_Layer/Drawing/FKTitleViewController.h"
#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/Drawing/IndexTitleView.h"
#include "GUI_Layer/Drawing/TitleTextField.h"
#include "GUI_Layer/ViewController/RecentlyTableViewController.h"
#include "GUI_Layer/ViewController/RightCustomViewForFKController.h"
#include "GUI_Layer/ViewController/ZiXuanGuTableViewController.h"
#include "Public/AppNotifications.h"

#include "NotificationSpy.h"
#include "QStringPrinting.h"
#include "SelfStockPageFixture.h"
#include "quote/IntradayReplyBuilder.h"

#include <QKeyEvent>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A container of the class on its own, loaded and shown offscreen, on a centre of its own.
template <class Container>
struct LoneContainer
{
    // Members are initialised in declaration order, so center and parts exist before the container
    // that is handed their addresses.
    LoneContainer()
        : parts(&center)
        , container(nullptr, &center, &parts)
    {
        // The view is shown so the container acts as the one on show; the page tests below show
        // that a container off screen ignores its table's selections.
        container.view()->show();
    }

    // Posts under the notification name from the container's traits, so each container type hears
    // the selection under its own name.
    void select(const QVariant& object) { center.post(container.traits().notificationName, object); }
    // Reads the strip's index-name field, which holds "--" until a reference index is known.
    QString caption() { return container.indexTitleView()->indexNameAndStockTF()->text(); }

    NotificationCenter center;
    FakeContainerParts parts;
    Container container;
};

// The two containers, written once.
template <class Container>
class SelfListContainers : public testing::Test
{
};

using Containers = testing::Types<SelfStockContainerController, RecentlyStockContainerController>;
// Every TYPED_TEST below runs once for each container in Containers.
TYPED_TEST_SUITE(SelfListContainers, Containers);

// The container's table class, by the container.
QString tableClassOf(const SelfStockContainerController&)
{
    // The overload is picked by the container's static type and is compared with
    // traits().tableClassName.
    return u"ZiXuanGuTableViewController"_s;
}

QString tableClassOf(const RecentlyStockContainerController&)
{
    return u"RecentlyTableViewController"_s;
}

} // namespace

TYPED_TEST(SelfListContainers, LoadsItsTableThenTheColumnWithTheStripAtDashes)
{
    LoneContainer<TypeParam> c;
    SelfListContainerController& container = c.container;
    EXPECT_EQ(container.traits().tableClassName, tableClassOf(c.container));
    // The table view holds exactly one direct child, the table, which must fill it.
    EXPECT_EQ(container.viewForTable()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 1);
    QWidget* table = container.viewForTable()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).value(0);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->size(), container.viewForTable()->size());

    // The right view draws a 2-wide left border in (204, 211, 217).
    EXPECT_TRUE(container.rightView()->leftBorder());
    EXPECT_DOUBLE_EQ(container.rightView()->borderWidth(), 2.0);
    EXPECT_EQ(container.rightView()->borderColor(), QColor(204, 211, 217));
    EXPECT_EQ(c.caption(), u"--"_s);
    EXPECT_FALSE(container.indexTitleView()->newestIdentifierTF()->isHidden());
    EXPECT_FALSE(container.indexTitleView()->averageLineTypeTF()->isHidden());
    // The upper chart works under SelfStockIntraday and sits in the column's top view; the lower
    // one works under SelfStockReferenceIntraday and sits in the bottom view.
    EXPECT_EQ(container.fenshiView()->instanceId(), QuoteInstanceIds::SelfStockIntraday);
    EXPECT_EQ(container.daPanFenShiView()->instanceId(), QuoteInstanceIds::SelfStockReferenceIntraday);
    RightCustomViewForFKController* column = container.rightColumn().rightCustomViewForFKVC();
    EXPECT_EQ(container.fenshiView()->parentWidget(), column->rightTopViewForF());
    EXPECT_EQ(container.daPanFenShiView()->parentWidget(), column->rightBottomViewForK());
    // No default selection: the charts hold no stock and ask for nothing.
    EXPECT_TRUE(container.fenshiView()->stockCode().isEmpty());
    EXPECT_TRUE(selfChartWrites(c.parts.service).isEmpty());
}

TYPED_TEST(SelfListContainers, TakesOnlyArraysOfFourEntriesOrMore)
{
    LoneContainer<TypeParam> c;
    QVariantList titles;
    c.container.setReloadFSTitleBlock([&titles](const QVariantList& title) { titles.append(QVariant(title)); });
    // A null value, a bare string, a map and a three-entry list are all rejected: no chart
    // request, no stock code and no title call.
    for (const QVariant& object : {QVariant(), QVariant(u"600000"_s), QVariant(QVariantMap{{u"0"_s, u"600000"_s}}),
                                   QVariant(QVariantList{u"600000"_s, u"USHA"_s, u"SingleStock"_s})}) {
        c.select(object);
    }
    EXPECT_TRUE(selfChartWrites(c.parts.service).isEmpty());
    EXPECT_TRUE(c.container.fenshiView()->stockCode().isEmpty());
    EXPECT_TRUE(titles.isEmpty());

    // The record's third entry, the name, is the first value of the one title the FS title block
    // receives.
    c.select(selfListRecord(u"600000"_s, u"USHA"_s, u"浦发银行"_s));
    EXPECT_EQ(c.container.fenshiView()->stockCode(), u"600000"_s);
    ASSERT_EQ(titles.size(), 1);
    EXPECT_EQ(titles.first().toList().value(0), QVariant(u"浦发银行"_s));
}

TYPED_TEST(SelfListContainers, RefreshesItsTableFirstThenBothCharts)
{
    LoneContainer<TypeParam> c;
    const QStringList keys{u"USHA600000"_s};
    c.parts.selfStock.setSelfStocks(keys);
    c.parts.selfStock.setRecentStocks({recentEntry(keys.first())});
    c.select(selfListRecord(u"600000"_s, u"USHA"_s));
    c.parts.service.clearRecords();
    c.container.setShouldRefresh(true);

    // The refresh clears shouldRefresh before any reply comes back.
    c.container.refreshAllModules();
    EXPECT_FALSE(c.container.shouldRefresh());
    const QStringList forms = c.parts.service.shortForms();
    // The lookahead (?!222&) skips the upper chart's own id=1 request under 222, which also
    // carries codelist=600000, so only the table's request matches.
    const qsizetype table = forms.indexOf(QRegularExpression(u"^id=1&instance=(?!222&)\\d+&codelist=600000$"_s));
    const qsizetype upper = forms.indexOf(u"id=3&instance=111&code=600000"_s);
    const qsizetype lower = forms.indexOf(u"id=3&instance=112&code=1A0001"_s);
    ASSERT_GE(table, 0) << forms.join(u"\n"_s).toStdString();
    EXPECT_GT(upper, table);
    // The order is the table, then the upper chart's curve under 111, then the lower chart's under
    // 112 for 1A0001, the Shanghai reference of a USHA stock.
    EXPECT_GT(lower, upper);
}

TYPED_TEST(SelfListContainers, KeysGoToItsTable)
{
    LoneContainer<TypeParam> c;
    const QStringList keys{u"USHA600000"_s, u"USZA000001"_s};
    c.parts.selfStock.setSelfStocks(keys);
    c.parts.selfStock.setRecentStocks({recentEntry(keys.at(0)), recentEntry(keys.at(1))});
    c.container.refreshAllModules();
    // Replying with rows for both keys gives the table rows to act on; the spy then counts
    // JumpToGeGuController posts.
    answerDataRequests(c.parts.service, selfRows(keys), 0);
    NotificationSpy spy(c.center, {AppNotification::JumpToGeGuController});

    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return goes from the container to its table, which opens its selected row with a single
    // post.
    c.container.keyDownFromSuper(&enter);
    EXPECT_EQ(spy.posts().size(), 1u) << "the table opens its selected stock";
}

// The reference index by market, and by contract prefix only where no market rule holds.
TEST(SelfStockContainerController, LowerChartAndStripFollowTheReferenceIndexOfTheSelectedStock)
{
    // Each row gives the selected market and code, then the expected strip caption and the lower
    // chart's reference code and market; UIFF futures are told apart by their IF, IH or IC prefix.
    const struct
    {
        QString market;
        QString code;
        QString caption;
        QString referenceCode;
        QString referenceMarket;
    } cases[] = {
        {u"USHA"_s, u"600000"_s, u"上证指数 1A0001"_s, u"1A0001"_s, u"USHI"_s},
        {u"USZJ"_s, u"159915"_s, u"深证成指 399001"_s, u"399001"_s, u"USZI"_s},
        {u"UHKM"_s, u"00700"_s, u"恒生指数 HSI"_s, u"HSI"_s, u"UHKI"_s},
        {u"UFII"_s, u"IXIC"_s, u"道琼斯工业平均指数 DJI"_s, u"DJI"_s, u"UFII"_s},
        {u"UIFF"_s, u"IF2412"_s, u"沪深300 399300"_s, u"399300"_s, u"USZI"_s},
        {u"UIFF"_s, u"IH2412"_s, u"上证50 1B0016"_s, u"1B0016"_s, u"USHI"_s},
        {u"UIFF"_s, u"IC2412"_s, u"中证500 1B0905"_s, u"1B0905"_s, u"USHI"_s},
        // A US ticker beginning "IC" is no index future: it keeps the Dow Jones index.
        {u"UNYN"_s, u"ICE"_s, u"道琼斯工业平均指数 DJI"_s, u"DJI"_s, u"UFII"_s},
        {u"UNQS"_s, u"ICHR"_s, u"道琼斯工业平均指数 DJI"_s, u"DJI"_s, u"UFII"_s},
        // A Shanghai code beginning "IF" stays on the Shanghai index.
        {u"USHI"_s, u"IF0001"_s, u"上证指数 1A0001"_s, u"1A0001"_s, u"USHI"_s},
    };
    // Each case gets a new container, so no reference from an earlier case carries over.
    for (const auto& each : cases) {
        SCOPED_TRACE((each.market + u' ' + each.code).toStdString());
        LoneContainer<SelfStockContainerController> c;
        c.select(selfListRecord(each.code, each.market));
        EXPECT_EQ(c.caption(), each.caption);
        FenshiGraphView* lower = c.container.daPanFenShiView();
        EXPECT_EQ(lower->stockCode(), each.referenceCode);
        EXPECT_EQ(lower->market(), each.referenceMarket);
        // The lower chart's curve request under 112 names the reference code.
        EXPECT_TRUE(selfChartWrites(c.parts.service).contains(u"id=3&instance=112&code="_s + each.referenceCode));
        // The static referenceIndex lookup gives the same caption without a container, so the
        // rules are checked directly as well.
        EXPECT_EQ(RightChartColumn::referenceIndex(each.market, each.code)->caption, each.caption);
    }
}

TEST(SelfStockContainerController, AStockNoRuleNamesKeepsTheReferenceWhichIsAskedForAgain)
{
    // No rule names these: "X" and "I" under UIFF have no known prefix, UXYZ is no known market,
    // and the last code is empty.
    for (const QVariantList& unmatched : {selfListRecord(u"X"_s, u"UIFF"_s), selfListRecord(u"I"_s, u"UIFF"_s),
                                          selfListRecord(u"ABC"_s, u"UXYZ"_s), selfListRecord(QString(), u"UIFF"_s)}) {
        SCOPED_TRACE(unmatched.value(0).toString().toStdString());
        LoneContainer<SelfStockContainerController> c;
        // A Hong Kong stock first sets HSI as the reference; clearing the records leaves only the
        // writes of the unmatched selection.
        c.select(selfListRecord(u"00700"_s, u"UHKM"_s));
        c.parts.service.clearRecords();

        c.select(unmatched);
        EXPECT_EQ(c.caption(), u"恒生指数 HSI"_s);
        EXPECT_EQ(c.container.daPanFenShiView()->stockCode(), u"HSI"_s);
        EXPECT_EQ(c.container.daPanFenShiView()->market(), u"UHKI"_s);
        const QStringList writes = selfChartWrites(c.parts.service);
        EXPECT_TRUE(writes.contains(u"id=3&instance=112&code=HSI"_s));
        // The kept reference is asked for again, both its curve under 112 and its id=1 request
        // under 224.
        EXPECT_TRUE(writes.contains(u"id=1&instance=224&codelist=HSI"_s));
    }
}

TEST(SelfStockContainerController, BeforeAnyReferenceTheLowerChartStaysEmpty)
{
    LoneContainer<SelfStockContainerController> c;
    // With no earlier reference, an unmatched record leaves the caption at "--", the lower chart
    // empty, and nothing written under 112 or 224.
    c.select(selfListRecord(u"I"_s, u"UIFF"_s));
    EXPECT_EQ(c.caption(), u"--"_s);
    EXPECT_TRUE(c.container.daPanFenShiView()->stockCode().isEmpty());
    for (const QString& write : selfChartWrites(c.parts.service))
        EXPECT_FALSE(write.contains(u"instance=112"_s) || write.contains(u"instance=224"_s)) << write.toStdString();
}

// The first selection has no old stock to cancel; the next cancels the old stock before asking
// for the new.
TEST(SelfStockContainerController, UpperChartCancelsItsOldStockBeforeTakingTheNew)
{
    LoneContainer<SelfStockContainerController> c;
    c.select(selfListRecord(u"600000"_s, u"USHA"_s));
    // Each chart's request cancels the pushes of its new stock before it asks.
    QStringList writes = selfChartWrites(c.parts.service);
    // For each chart in turn, upper then lower: a delete under 20011 for its stock, then an id=1
    // request (222 upper, 224 lower), then the id=3 curve (111 upper, 112 lower).
    EXPECT_EQ(writes, (QStringList{u"id=10101&instance=20011&action=delete&codelist=600000"_s,
                                   u"id=1&instance=222&codelist=600000"_s, u"id=3&instance=111&code=600000"_s,
                                   u"id=10101&instance=20011&action=delete&codelist=1A0001"_s,
                                   u"id=1&instance=224&codelist=1A0001"_s, u"id=3&instance=112&code=1A0001"_s}))
        << writes.join(u"\n"_s).toStdString();

    c.parts.service.clearRecords();
    c.select(selfListRecord(u"000001"_s, u"USZA"_s));
    writes = selfChartWrites(c.parts.service);
    // The pattern finds the delete for the old stock 600000 whatever comes before it; the new
    // curve request must come after it.
    const qsizetype cancelOld = writes.indexOf(QRegularExpression(u".*instance=20011&action=delete&codelist=600000$"_s));
    const qsizetype askNew = writes.indexOf(u"id=3&instance=111&code=000001"_s);
    ASSERT_GE(cancelOld, 0) << writes.join(u"\n"_s).toStdString();
    EXPECT_GT(askNew, cancelOld);
    // A USZA stock moves the lower chart to 399001.
    EXPECT_TRUE(writes.contains(u"id=3&instance=112&code=399001"_s));
}

TEST(SelfStockContainerController, SelectionsOfTheOtherTableNeverMoveItsCharts)
{
    SelfStockPage p;
    // zuiJinLinLanBtnClicked shows the recently-viewed container and quanBuZiXuanBtnClicked the
    // self-stock one.
    p.page.zuiJinLinLanBtnClicked();
    p.select(p.recently(), selfListRecord(u"00700"_s, u"UHKM"_s));
    p.page.quanBuZiXuanBtnClicked();
    p.select(p.selfStocks(), selfListRecord(u"600000"_s, u"USHA"_s));
    // This selection is for the recently-viewed container while it is off screen, so neither
    // container's charts or strip may move.
    p.select(p.recently(), selfListRecord(u"000001"_s, u"USZA"_s));
    EXPECT_EQ(p.selfStocks().fenshiView()->stockCode(), u"600000"_s);
    EXPECT_EQ(p.selfStocks().daPanFenShiView()->stockCode(), u"1A0001"_s);
    EXPECT_EQ(p.selfStocks().indexTitleView()->indexNameAndStockTF()->text(), u"上证指数 1A0001"_s);

    p.page.zuiJinLinLanBtnClicked();
    // Now the self-stock container is off screen: recently-viewed keeps 00700 and HSI, and self
    // stocks still holds 600000.
    p.select(p.selfStocks(), selfListRecord(u"000001"_s, u"USZA"_s));
    EXPECT_EQ(p.recently().fenshiView()->stockCode(), u"00700"_s);
    EXPECT_EQ(p.recently().daPanFenShiView()->stockCode(), u"HSI"_s);
    EXPECT_EQ(p.recently().indexTitleView()->indexNameAndStockTF()->text(), u"恒生指数 HSI"_s);
    EXPECT_EQ(p.selfStocks().fenshiView()->stockCode(), u"600000"_s);
}

TEST(SelfStockContainerController, LeavingCancelsBothChartsAndTakesThemOffTheService)
{
    SelfStockPage p;
    p.select(p.selfStocks(), selfListRecord(u"600000"_s, u"USHA"_s));
    FenshiGraphView* upper = p.selfStocks().fenshiView();
    FenshiGraphView* lower = p.selfStocks().daPanFenShiView();
    ASSERT_TRUE(p.parts.service.keeps(upper));
    p.parts.service.clearRecords();

    p.page.zuiJinLinLanBtnClicked();
    const QStringList writes = selfChartWrites(p.parts.service);
    // Leaving writes exactly one delete for each chart's stock, 600000 above and its reference
    // 1A0001 below.
    EXPECT_TRUE(writes.filter(QRegularExpression(u"action=delete&codelist=600000$"_s)).size() == 1)
        << writes.join(u"\n"_s).toStdString();
    EXPECT_TRUE(writes.filter(QRegularExpression(u"action=delete&codelist=1A0001$"_s)).size() == 1);
    QList<ReceiveDispatchData*> removedCharts;
    // removals may hold other receivers too, so only the two charts are kept, and their order is
    // checked: upper, then lower.
    for (ReceiveDispatchData* removed : p.parts.service.removals())
        if (removed == upper || removed == lower)
            removedCharts.append(removed);
    EXPECT_EQ(removedCharts, (QList<ReceiveDispatchData*>{upper, lower}));
    EXPECT_FALSE(p.parts.service.keeps(upper));
    EXPECT_FALSE(p.parts.service.keeps(lower));
}

// Both containers' charts share 111 and 112 (and so 222, also the sector member chart's curve):
// the hidden container's charts hear nothing, and every chart takes only its own stock.
TEST(SelfStockContainerController, AfterATabSwitchAReplyUnderTheSharedIdsReachesOnlyTheContainerOnShow)
{
    SelfStockPage p;
    p.select(p.selfStocks(), selfListRecord(u"600000"_s, u"USHA"_s));
    p.page.zuiJinLinLanBtnClicked();
    p.select(p.recently(), selfListRecord(u"000001"_s, u"USZA"_s));

    // A late curve for the self-stock chart's stock under 111 writes nothing while that container
    // is hidden; the curve for 000001 reaches the chart on show.
    EXPECT_TRUE(p.parts.lateCurveWritesNothing(QuoteInstanceIds::SelfStockIntraday, "USHA600000"));
    EXPECT_FALSE(p.parts.lateCurveWritesNothing(QuoteInstanceIds::SelfStockIntraday, "USZA000001"))
        << "the recently-viewed chart takes its own curve";
    // The hidden self-stock chart holds no curve data.
    EXPECT_FALSE(p.selfStocks().fenshiView()->fenShiHasData());

    // A snapshot under 222 of another stock leaves the chart on show as it was.
    QuoteRecord other;
    other.set(5, QuoteValue(u"USHA600000"_s));
    other.set(8, QuoteValue(12.0));
    other.set(9, QuoteValue(9.0));
    // The record is for USHA600000 under 222. The chart on show holds 000001 and the hidden chart
    // hears nothing, so neither gains a zuiGao value.
    p.parts.service.injectRecords(QuoteInstanceIds::SelfStockIntradaySnapshot, {other});
    EXPECT_FALSE(p.recently().fenshiView()->zuiGao().has_value());
    EXPECT_FALSE(p.selfStocks().fenshiView()->zuiGao().has_value());
}

TEST(SelfStockContainerController, ComingBackTheChartsKeepTheirDataUntilTheTablesFirstReply)
{
    const QStringList keys{u"USHA600000"_s};
    // The page starts with these keys as self stocks, and answer replies to the table's request
    // with rows for them.
    SelfStockPage p(keys);
    p.answer(keys);
    SelfStockContainerController& selfStocks = p.selfStocks();
    ASSERT_EQ(selfStocks.fenshiView()->stockCode(), u"600000"_s) << "the first reply selects row 0";
    // A one-minute curve under 111 gives the upper chart data to keep.
    p.parts.service.injectModel(QuoteInstanceIds::SelfStockIntraday,
                                IntradayReplyBuilder::oneMinuteCurve("USHA600000", 10.0, 111, 10.2));
    ASSERT_TRUE(selfStocks.fenshiView()->fenShiHasData());

    p.page.zuiJinLinLanBtnClicked();
    p.parts.service.clearRecords();
    // Coming back writes no chart request and keeps the old curve and stock code.
    p.page.quanBuZiXuanBtnClicked();
    EXPECT_TRUE(selfStocks.fenshiView()->fenShiHasData());
    EXPECT_EQ(selfStocks.fenshiView()->stockCode(), u"600000"_s);
    EXPECT_TRUE(selfChartWrites(p.parts.service).isEmpty());

    // Only the table's next reply makes the charts ask again, for 600000 and its reference 1A0001.
    p.answer(keys);
    EXPECT_TRUE(selfChartWrites(p.parts.service).contains(u"id=3&instance=111&code=600000"_s));
    EXPECT_TRUE(selfChartWrites(p.parts.service).contains(u"id=3&instance=112&code=1A0001"_s));
}

// The table's reply to the request it sent on show may come after the container has left: the
// charts would register under the shared ids with nobody left to cancel them, and the header
// would name a stock of a table that is not on show.
TEST(SelfStockContainerController, OffScreenItTakesNoSelectionOfItsTable)
{
    const QStringList keys{u"USHA600000"_s};
    SelfStockPage p(keys);
    // The container leaves before the table's first reply, so that reply arrives while it is off
    // screen.
    p.page.zuiJinLinLanBtnClicked();
    p.answer(keys);
    FenshiGraphView* upper = p.selfStocks().fenshiView();
    // The reply selects nothing: the upper chart stays empty, writes nothing, is not registered on
    // the service, and the header keeps "--".
    EXPECT_TRUE(upper->stockCode().isEmpty());
    EXPECT_TRUE(selfChartWrites(p.parts.service).isEmpty()) << selfChartWrites(p.parts.service).join(u"\n"_s).toStdString();
    EXPECT_FALSE(p.parts.service.keeps(upper));
    EXPECT_EQ(p.page.fenShiTitleVC()->stockNameTF()->text(), u"--"_s);

    // from counts the writes so far and is passed to answer with the keys once the container is
    // back on show.
    const qsizetype from = p.parts.service.writes().size();
    p.page.quanBuZiXuanBtnClicked();
    p.answer(keys, from);
    EXPECT_EQ(upper->stockCode(), u"600000"_s);
    EXPECT_TRUE(selfChartWrites(p.parts.service).contains(u"id=3&instance=111&code=600000"_s));
    // On show again, the reply selects row 0, whose name the fixture gives as 股票0, and the header
    // takes it.
    EXPECT_EQ(p.page.fenShiTitleVC()->stockNameTF()->text(), u"股票0"_s);
}
