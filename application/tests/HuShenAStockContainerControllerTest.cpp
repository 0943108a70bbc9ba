/*
 * Tests the Shanghai and Shenzhen A-share container controller over list doubles from fake
 * container parts and real charts on a fake data service. The fixture builds the controller,
 * records every title handed to its reload block and shows the view, which loads it on the default
 * A-share list. The tests cover several things. One is switching lists by split-button text parts,
 * menus, plain buttons, labels and table-id notifications. Others are how a selected record drives
 * the chart column's requests and title strip, the right-column toggle and its animation,
 * resizing, the fund menu under customisation, and what hiding the view sends.
 */
#include "GUI_Layer/ViewController/HuShenAStockContainerController.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVMenuButton.h"
#include "GUI_Layer/AppKit/QVTabbarController.h"
#include "GUI_Layer/AppKit/QVThemeManager.h"
#include "GUI_Layer/AppKit/QVTwoButton.h"
#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/Drawing/IndexTitleView.h"
#include "GUI_Layer/Drawing/KlineGraphView.h"
#include "GUI_Layer/Drawing/TitleTextField.h"
#include "GUI_Layer/ViewController/RightChartColumn.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Public/CustomInfo.h"

#include "CandlestickColumnLeaving.h"
#include "FakeContainerParts.h"
#include "Fixtures.h"
#include "QStringPrinting.h"
#include "RecordingMarketList.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A six-entry title record; a fund record carries it fourth, after code, market and table key.
const QVariantList EtfTitle{u"50ETF"_s, u"510050"_s, 2.5, 1.2, 0.03, u"USHA"_s};
const QVariantList EtfRecord{u"510050"_s, u"USHA"_s, u"ETFFund"_s, EtfTitle};

// The container over list doubles and real charts on the fake data service, loaded and shown
// offscreen at its layout's size.
struct Container
{
    // The reload block is set before show, so the placeholder handed over at load is recorded as
    // the first title.
    explicit Container(const CustomInfo* custom = nullptr)
        : controller(nullptr, &center, &parts, custom)
    {
        controller.setReloadFSTitleBlock([this](const QVariantList& title) { titles.append(QVariant(title)); });
        controller.view()->show();
    }

    RecordingMarketList* list(const QString& className) const { return parts.list(className); }
    // The list the controller treats as current; tests compare it with the selected tab's list to
    // catch a mismatch.
    RecordingMarketList* onShow() const { return qobject_cast<RecordingMarketList*>(controller.currentTableVC()); }
    QString shownClass()
    {
        // Null when the selected tab holds no recording list, which gives an empty name.
        auto* shown = qobject_cast<RecordingMarketList*>(tabs()->selectedViewController());
        return shown ? shown->standsFor() : QString();
    }
    QVTabbarController* tabs() { return controller.huShenTabbarController(); }
    RightChartColumn& column() { return controller.rightColumn(); }
    // Fails the test at once if the ETF list double rejects the record.
    void select(const QVariantList& record) { ASSERT_TRUE(list(u"ETFTableViewController"_s)->select(record)); }

    // center and parts precede the controller, so they are built before it takes their addresses
    // and they outlive it.
    NotificationCenter center;
    FakeContainerParts parts;
    QVariantList titles;
    HuShenAStockContainerController controller;
};

// Text of the column's index title strip: "--" while empty, otherwise the cycle name and the stock
// name.
QString stripText(RightChartColumn& column)
{
    return column.indexTitleView()->indexNameAndStockTF()->text();
}

} // namespace

// Loading shows the A-share list once, builds thirteen lists and selects the stock split button
// with its default text. Both charts stay empty and no request is sent.
TEST(HuShenAStockContainerController, LoadsOnTheShanghaiShenzhenListWithEmptyCharts)
{
    Container c;
    HuShenAStockContainerController& hs = c.controller;

    EXPECT_EQ(c.shownClass(), u"HuShenAGuTableViewController"_s);
    EXPECT_EQ(c.onShow(), c.list(u"HuShenAGuTableViewController"_s));
    EXPECT_EQ(c.onShow()->appearances, 1);
    EXPECT_EQ(c.parts.listsMade(), 13);
    EXPECT_TRUE(hs.stockTwoBtn()->isSelected());
    EXPECT_TRUE(hs.stockTwoBtn()->allBorder());
    EXPECT_EQ(hs.stockTwoBtn()->titleOnLeft(), u"沪深A股"_s);
    EXPECT_FALSE(hs.fundTwoBtn()->isSelected());
    EXPECT_FALSE(hs.fundTwoBtn()->allBorder());
    EXPECT_EQ(hs.fundTwoBtn()->titleOnLeft(), u"沪深封闭基金"_s);
    EXPECT_FALSE(hs.zhongXiaoBanBtn()->isSelected());
    EXPECT_FALSE(hs.chuangYeBanBtn()->isSelected());

    EXPECT_TRUE(c.column().fenShiView()->stockCode().isEmpty());
    EXPECT_TRUE(c.column().kLineView()->stockCode().isEmpty());
    EXPECT_TRUE(c.parts.service.writes().isEmpty());
    // The two charts keep distinct instance ids, which reappear in the requests of later tests.
    EXPECT_EQ(c.column().fenShiView()->instanceId(), 211);
    EXPECT_EQ(c.column().kLineView()->instanceId(), 212);
    EXPECT_TRUE(c.column().kLineView()->disableKLineSettingBtn());
    EXPECT_TRUE(c.column().kLineView()->disableKLineIndexTitle());
    EXPECT_EQ(stripText(c.column()), u"--"_s);
    EXPECT_TRUE(c.column().indexTitleView()->newestIdentifierTF()->isHidden());
    EXPECT_TRUE(c.column().indexTitleView()->averageLineTypeTF()->isHidden());
}

// Of the two setReloadFSTitleBlock calls, the empty one is ignored, so loading hands the first
// block a five-entry dash placeholder.
TEST(HuShenAStockContainerController, TitleBlockSetBeforeLoadingGetsTheFiveDashPlaceholder)
{
    NotificationCenter center;
    FakeContainerParts parts;
    HuShenAStockContainerController controller(nullptr, &center, &parts);
    QList<QVariantList> titles;
    controller.setReloadFSTitleBlock([&titles](const QVariantList& title) { titles.append(title); });
    controller.setReloadFSTitleBlock({});
    controller.view();

    ASSERT_EQ(titles.size(), 1) << "an empty block keeps the one held";
    EXPECT_EQ(titles.first(), QVariantList(5, u"-"_s));
}

// The first fund record sends five requests in a fixed order: a delete for the fund, a quote
// request, the intraday request, the K-line request, then an add. Both charts take its market, the
// K-line uses cycle 5, the strip shows the daily line and name, and the title block gets the title
// record.
TEST(HuShenAStockContainerController, FundRecordPointsBothChartsAtTheFund)
{
    Container c;
    c.select(EtfRecord);

    EXPECT_EQ(c.parts.service.shortForms(),
              (QStringList{u"id=10101&instance=20011&action=delete&codelist=510050"_s,
                           u"id=1&instance=422&codelist=510050"_s, u"id=3&instance=211&code=510050"_s,
                           u"id=5&instance=212&code=510050"_s,
                           u"id=10131&instance=20010&action=add&codelist=510050"_s}))
        << "the first record cancels nothing held before; the intraday chart's request clears its own code";
    EXPECT_EQ(c.column().fenShiView()->market(), u"USHA"_s);
    EXPECT_EQ(c.column().kLineView()->market(), u"USHA"_s);
    EXPECT_EQ(c.column().kLineView()->currentKLineCycleType(), 5u);
    EXPECT_EQ(stripText(c.column()), u" 日线 50ETF"_s);
    EXPECT_EQ(c.titles.last().toList(), EtfTitle);

    // On a second selection the first two writes are deletes for the old fund and then the new
    // code. A delete under the other instance also drops the old fund, and a one-entry title
    // record is still handed on.
    c.parts.service.clearRecords();
    const QVariantList other{u"159915"_s, u"USZA"_s, u"ETFFund"_s, QVariantList{u"创业板ETF"_s}};
    c.select(other);
    const QStringList forms = c.parts.service.shortForms();
    ASSERT_GE(forms.size(), 2);
    EXPECT_EQ(forms.mid(0, 2), (QStringList{u"id=10101&instance=20011&action=delete&codelist=510050"_s,
                                            u"id=10101&instance=20011&action=delete&codelist=159915"_s}))
        << "the fund shown before is cancelled while the chart still holds it";
    EXPECT_TRUE(forms.contains(u"id=10131&instance=20011&action=delete&codelist=510050"_s));
    EXPECT_EQ(c.titles.size(), 3) << "a short title record is still handed on";
}

// A key from another list, a record with fewer than four entries, an empty title record or a title
// that is not a list are all ignored. There are no writes, the chart stays empty, the strip keeps
// its placeholder and only the load title is recorded.
TEST(HuShenAStockContainerController, RecordsOfOtherListsOrMalformedOnesChangeNothing)
{
    const struct {
        const char* what;
        QVariantList record;
    } cases[] = {
        {"an index list's key", {u"000001"_s, u"USHI"_s, u"HuShenZhiShuStock"_s, EtfTitle}},
        {"three entries", {u"510050"_s, u"USHA"_s, u"ETFFund"_s}},
        {"empty title record", {u"510050"_s, u"USHA"_s, u"ETFFund"_s, QVariantList{}}},
        {"title record not an array", {u"510050"_s, u"USHA"_s, u"ETFFund"_s, u"50ETF"_s}},
    };
    // A fresh container per case, so each starts from the load state.
    for (const auto& each : cases) {
        Container c;
        c.select(each.record);
        EXPECT_TRUE(c.parts.service.writes().isEmpty()) << each.what;
        EXPECT_TRUE(c.column().fenShiView()->stockCode().isEmpty()) << each.what;
        EXPECT_EQ(stripText(c.column()), u"--"_s) << each.what;
        EXPECT_EQ(c.titles.size(), 1) << each.what << ": only the placeholder";
    }
}

// Each entry of lists() has its list built at its tab, and a record carrying that entry's table
// key makes the container send requests. This shows the container reacts to a selection on every
// list.
TEST(HuShenAStockContainerController, EveryListGetsTheSameBlockOnce)
{
    Container c;
    for (const auto& entry : HuShenAStockContainerController::lists()) {
        RecordingMarketList* list = c.list(entry.className);
        ASSERT_NE(list, nullptr) << entry.className.toStdString();
        EXPECT_EQ(c.controller.listAt(entry.tab), list);
        c.parts.service.clearRecords();
        QVariantList record = EtfRecord;
        // Replace the table key so the record belongs to this list.
        record[2] = entry.tableKey;
        ASSERT_TRUE(list->select(record));
        EXPECT_FALSE(c.parts.service.writes().isEmpty()) << entry.tableKey.toStdString() << " is the container's own";
    }
}

// One toggle slides the column right by its width and widens the list by the same amount. A second
// toggle while the animation runs is dropped. Once the completion has run, a further toggle
// restores both frames exactly.
TEST(HuShenAStockContainerController, TwoTogglesRestoreTheFramesExactly)
{
    Container c;
    QVBaseView* list = c.controller.viewForTable();
    QVBaseView* right = c.controller.rightView();
    const QRect listBefore = list->geometry();
    const QRect rightBefore = right->geometry();
    const double width = right->width();
    // The column's slide distance equals its own width.
    EXPECT_DOUBLE_EQ(c.column().deltaX(), width);

    c.controller.showAndHideRightView();
    EXPECT_EQ(list->geometry(), listBefore.adjusted(0, 0, int(width), 0));
    EXPECT_EQ(right->geometry(), rightBefore.translated(int(width), 0));
    EXPECT_TRUE(c.column().isDuringAnimation());
    c.controller.showAndHideRightView();
    EXPECT_EQ(list->geometry(), listBefore.adjusted(0, 0, int(width), 0)) << "dropped before the completion ran";

    // Processing events lets the animation's completion run and clears the in-animation flag.
    QCoreApplication::processEvents();
    EXPECT_FALSE(c.column().isDuringAnimation());
    c.controller.showAndHideRightView();
    QCoreApplication::processEvents();
    EXPECT_EQ(list->geometry(), listBefore);
    EXPECT_EQ(right->geometry(), rightBefore);
}

// shouldChangeRightViewState is flipped while hidden. One flip leaves it set, so the next show
// runs one toggle and clears it. Two flips leave it clear, so nothing moves.
TEST(HuShenAStockContainerController, PendingToggleRunsAtTheNextAppearanceWhenFlippedOddly)
{
    for (int flips : {1, 2}) {
        Container c;
        const QRect listBefore = c.controller.viewForTable()->geometry();
        c.controller.view()->hide();
        for (int i = 0; i < flips; ++i)
            c.controller.setShouldChangeRightViewState(!c.controller.shouldChangeRightViewState());
        c.controller.view()->show();
        QCoreApplication::processEvents();

        EXPECT_FALSE(c.controller.shouldChangeRightViewState());
        const bool toggled = c.controller.viewForTable()->geometry() != listBefore;
        EXPECT_EQ(toggled, flips == 1) << flips << " flips";
    }
}

// The top bar is 30 high across the full width, the column keeps its width at the right edge, and
// the list fills the rest. At 1300 by 700 with column width w, the column sits at x = 1300 - w and
// both areas are 700 - 30 = 670 high.
TEST(HuShenAStockContainerController, ResizingKeepsTheColumnWidthAtTheRightEdge)
{
    Container c;
    const int width = c.controller.rightView()->width();
    c.controller.view()->resize(1300, 700);
    EXPECT_EQ(c.controller.rightView()->geometry(), QRect(1300 - width, 30, width, 670));
    EXPECT_EQ(c.controller.viewForTable()->geometry(), QRect(0, 30, 1300 - width, 670));
    EXPECT_EQ(c.controller.topView()->geometry(), QRect(0, 0, 1300, 30));
}

// The notification's object is a table id: 321 to 326 pick stock-side lists and 361 to 367 fund
// lists, while 0 and non-numeric text fall back to the A-share list. The chosen split button takes
// the list's label and the other keeps its default; 324 and 325 select plain buttons.
TEST(HuShenAStockContainerController, NotificationSelectsTheListItsTableIdNames)
{
    const struct {
        const char* object;
        QString shown;
        QString selected;
        QString stockText;
        QString fundText;
    } cases[] = {
        {"321", u"HuShenAGuTableViewController"_s, u"stock"_s, u"沪深A股"_s, u"沪深封闭基金"_s},
        {"322", u"HuShiAGuTableViewController"_s, u"stock"_s, u"沪市A股"_s, u"沪深封闭基金"_s},
        {"323", u"ShenShiAGuTableViewController"_s, u"stock"_s, u"深市A股"_s, u"沪深封闭基金"_s},
        {"324", u"ZhongXiaoBanTableViewController"_s, u"zhongXiaoBan"_s, u"沪深A股"_s, u"沪深封闭基金"_s},
        {"325", u"ChuangYeBanTableViewController"_s, u"chuangYeBan"_s, u"沪深A股"_s, u"沪深封闭基金"_s},
        {"326", u"FengXianJingShiGuTableViewController"_s, u"stock"_s, u"风险警示股"_s, u"沪深封闭基金"_s},
        {"361", u"HuShenClosedEndFundTableViewController"_s, u"fund"_s, u"沪深A股"_s, u"沪深封闭基金"_s},
        {"362", u"ShangHaiClosedEndFundTableViewController"_s, u"fund"_s, u"沪深A股"_s, u"上海封闭基金"_s},
        {"363", u"ShenZhenClosedEndFundTableViewController"_s, u"fund"_s, u"沪深A股"_s, u"深圳封闭基金"_s},
        {"364", u"ETFTableViewController"_s, u"fund"_s, u"沪深A股"_s, u"ETF基金"_s},
        {"365", u"LOFTableViewController"_s, u"fund"_s, u"沪深A股"_s, u"LOF基金"_s},
        {"366", u"T0TableViewController"_s, u"fund"_s, u"沪深A股"_s, u"T+0基金"_s},
        {"367", u"StructuredFundTableViewController"_s, u"fund"_s, u"沪深A股"_s, u"分级基金"_s},
        {"0", u"HuShenAGuTableViewController"_s, u"stock"_s, u"沪深A股"_s, u"沪深封闭基金"_s},
        {"no digits", u"HuShenAGuTableViewController"_s, u"stock"_s, u"沪深A股"_s, u"沪深封闭基金"_s},
    };
    for (const auto& each : cases) {
        Container c;
        HuShenAStockContainerController& hs = c.controller;
        c.center.post(AppNotification::SwitchHuSheAGuSubTableNotification, QString::fromUtf8(each.object));

        EXPECT_EQ(c.shownClass(), each.shown) << each.object;
        EXPECT_EQ(c.onShow(), c.list(each.shown)) << each.object << ": the list on show";
        const QMap<QString, bool> selected{{u"stock"_s, hs.stockTwoBtn()->isSelected()},
                                           {u"zhongXiaoBan"_s, hs.zhongXiaoBanBtn()->isSelected()},
                                           {u"chuangYeBan"_s, hs.chuangYeBanBtn()->isSelected()},
                                           {u"fund"_s, hs.fundTwoBtn()->isSelected()}};
        // Exactly one of the four buttons is selected per case.
        for (auto it = selected.cbegin(); it != selected.cend(); ++it)
            EXPECT_EQ(it.value(), it.key() == each.selected) << each.object << " " << it.key().toStdString();
        // Only the selected split button draws its full border.
        EXPECT_EQ(hs.stockTwoBtn()->allBorder(), each.selected == u"stock"_s) << each.object;
        EXPECT_EQ(hs.fundTwoBtn()->allBorder(), each.selected == u"fund"_s) << each.object;
        EXPECT_EQ(hs.stockTwoBtn()->titleOnLeft(), each.stockText) << each.object;
        EXPECT_EQ(hs.fundTwoBtn()->titleOnLeft(), each.fundText) << each.object;
    }
}

// The fund menu has five entries only when the build is customised and the HIDESTRUCTRUEDFUND key
// is absent or true. A false key or an uncustomised build keeps all seven.
TEST(HuShenAStockContainerController, FundMenuIsShortOnlyInACustomisedBuildThatHidesStructuredFunds)
{
    const struct {
        const char* what;
        bool broker;
        QVariantMap flags;
        int entries;
    } cases[] = {
        {"customised, key absent", true, {}, 5},
        {"customised, key YES", true, {{u"HIDESTRUCTRUEDFUND"_s, true}}, 5},
        {"customised, key NO", true, {{u"HIDESTRUCTRUEDFUND"_s, false}}, 7},
        {"not customised, key YES", false, {{u"HIDESTRUCTRUEDFUND"_s, true}}, 7},
    };
    for (const auto& each : cases) {
        const WrittenCustomisation custom(each.broker, each.flags);
        ASSERT_TRUE(custom.info);
        Container c(custom.info.get());
        // Menu entries are QVariants that hold QAction pointers.
        const QVariantList menus = c.controller.fundTwoBtn()->rightButton()->menus();
        QStringList titles;
        for (const QVariant& entry : menus)
            titles.append(entry.value<QAction*>()->text());
        EXPECT_EQ(titles, HuShenAStockContainerController::fundMenuLabels().mid(0, each.entries)) << each.what;
    }
}

// Even with the short menu, ids 366 and 367 still reach their lists and label, and the text part
// returns to them.
TEST(HuShenAStockContainerController, ShortFundMenuStillSwitchesByNotificationAndTextPart)
{
    const WrittenCustomisation custom(true);
    for (const auto& [id, shown, text] : {std::tuple{"366", u"T0TableViewController"_s, u"T+0基金"_s},
                                          std::tuple{"367", u"StructuredFundTableViewController"_s, u"分级基金"_s}}) {
        Container c(custom.info.get());
        c.center.post(AppNotification::SwitchHuSheAGuSubTableNotification, QString::fromUtf8(id));
        EXPECT_EQ(c.shownClass(), shown);
        EXPECT_EQ(c.controller.fundTwoBtn()->titleOnLeft(), text);

        // Leaving for the stock side and then clicking the fund text part returns to the last fund
        // list chosen.
        c.controller.stockTwoBtnClicked();
        c.controller.fundTwoBtnClicked();
        EXPECT_EQ(c.shownClass(), shown) << "the text part returns to it";
    }
}

// Entry 2 of the four-entry stock menu picks Shenzhen. The fund text part goes to the default
// closed-end list, and the stock text part returns to Shenzhen, the last one chosen.
TEST(HuShenAStockContainerController, MenuEntriesJumpAndTextPartsReturnToTheLastChosen)
{
    Container c;
    HuShenAStockContainerController& hs = c.controller;
    const QVariantList stockMenu = hs.stockTwoBtn()->rightButton()->menus();
    ASSERT_EQ(stockMenu.size(), 4);
    stockMenu.at(2).value<QAction*>()->trigger();
    EXPECT_EQ(c.shownClass(), u"ShenShiAGuTableViewController"_s);
    EXPECT_EQ(hs.stockTwoBtn()->titleOnLeft(), u"深市A股"_s);

    hs.fundTwoBtn()->leftButton()->click();
    EXPECT_EQ(c.shownClass(), u"HuShenClosedEndFundTableViewController"_s);
    EXPECT_TRUE(hs.fundTwoBtn()->isSelected());
    EXPECT_FALSE(hs.stockTwoBtn()->isSelected());

    hs.stockTwoBtn()->leftButton()->click();
    EXPECT_EQ(c.shownClass(), u"ShenShiAGuTableViewController"_s);
    EXPECT_TRUE(hs.stockTwoBtn()->isSelected());
}

// Whichever path switched the list, keyDownFromSuper and refreshAllModules reach only the list on
// show; the default A-share list gets no refresh.
TEST(HuShenAStockContainerController, KeysAndRefreshesReachTheListOnShowAfterEverySwitchPath)
{
    const QString shanghai = u"HuShiAGuTableViewController"_s;
    const struct {
        const char* path;
        std::function<void(Container&)> switchTo;
        QString shown;
    } cases[] = {
        {"menu entry",
         [](Container& c) { c.controller.stockTwoBtn()->rightButton()->menus().at(1).value<QAction*>()->trigger(); },
         shanghai},
        {"text part",
         [](Container& c) {
             // The jump records Shanghai as the last stock choice, and ChiNext then moves off it;
             // the text part must still return to Shanghai.
             c.controller.jumpToHuShiAGu();
             c.controller.chuangYeBanBtnClicked();
             c.controller.stockTwoBtn()->leftButton()->click();
         },
         shanghai},
        {"label", [](Container& c) { c.controller.changeTableWithTableName(u"沪市A股"_s); }, shanghai},
        {"notification",
         [](Container& c) { c.center.post(AppNotification::SwitchHuSheAGuSubTableNotification, u"322"_s); },
         shanghai},
        {"plain button", [](Container& c) { c.controller.zhongXiaoBanBtn()->click(); },
         u"ZhongXiaoBanTableViewController"_s},
    };
    for (const auto& each : cases) {
        Container c;
        each.switchTo(c);
        ASSERT_EQ(c.shownClass(), each.shown) << each.path;
        RecordingMarketList* list = c.list(each.shown);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        c.controller.keyDownFromSuper(&down);
        c.controller.refreshAllModules();
        EXPECT_EQ(list->keys, QList<int>{Qt::Key_Down}) << each.path;
        EXPECT_EQ(list->refreshes, 1) << each.path;
        EXPECT_EQ(c.list(u"HuShenAGuTableViewController"_s)->refreshes, 0) << each.path;
    }
}

// The SME board and ChiNext have no split-button text: a switch to them by table id leaves the
// texts last chosen from both menus.
TEST(HuShenAStockContainerController, ZhongXiaoBanByNotificationKeepsTheTextsChosenBefore)
{
    Container c;
    c.controller.jumpToShenShiAGu();
    c.controller.jumpToETF();
    c.controller.stockTwoBtnClicked();
    c.center.post(AppNotification::SwitchHuSheAGuSubTableNotification, u"324"_s);

    // Tab 4 holds the SME board list; both split-button texts keep the choices made before.
    EXPECT_EQ(c.tabs()->selectedIndex(), 4u);
    EXPECT_EQ(c.onShow(), c.list(u"ZhongXiaoBanTableViewController"_s));
    EXPECT_TRUE(c.controller.zhongXiaoBanBtn()->isSelected());
    EXPECT_FALSE(c.controller.stockTwoBtn()->isSelected());
    EXPECT_FALSE(c.controller.stockTwoBtn()->allBorder());
    EXPECT_EQ(c.controller.stockTwoBtn()->titleOnLeft(), u"深市A股"_s);
    EXPECT_EQ(c.controller.fundTwoBtn()->titleOnLeft(), u"ETF基金"_s);
}

// Plain buttons map to tabs 4 and 3 and leave the stock text at its default. The list left behind
// gets one disappearance.
TEST(HuShenAStockContainerController, PlainButtonsSelectTheirTabsAndKeepBothTexts)
{
    Container c;
    c.controller.zhongXiaoBanBtnClicked();
    EXPECT_EQ(c.tabs()->selectedIndex(), 4u);
    EXPECT_EQ(c.shownClass(), u"ZhongXiaoBanTableViewController"_s);
    c.controller.chuangYeBanBtnClicked();
    EXPECT_EQ(c.tabs()->selectedIndex(), 3u);
    EXPECT_EQ(c.shownClass(), u"ChuangYeBanTableViewController"_s);
    EXPECT_TRUE(c.controller.chuangYeBanBtn()->isSelected());
    EXPECT_FALSE(c.controller.stockTwoBtn()->allBorder());
    EXPECT_EQ(c.controller.stockTwoBtn()->titleOnLeft(), u"沪深A股"_s);
    EXPECT_EQ(c.list(u"HuShenAGuTableViewController"_s)->disappearances, 1) << "the list that left stops";
}

// A refresh sends nothing while the charts hold no code; after a selection it resends the quote,
// intraday and K-line requests.
TEST(HuShenAStockContainerController, RefreshRequestsBothChartsOnlyOnceTheyHoldACode)
{
    Container c;
    c.controller.refreshAllModules();
    EXPECT_TRUE(c.parts.service.writes().isEmpty());

    c.select(EtfRecord);
    c.parts.service.clearRecords();
    c.controller.refreshAllModules();
    const QStringList forms = c.parts.service.shortForms();
    EXPECT_TRUE(forms.contains(u"id=3&instance=211&code=510050"_s));
    EXPECT_TRUE(forms.contains(u"id=1&instance=422&codelist=510050"_s));
    EXPECT_TRUE(forms.contains(u"id=5&instance=212&code=510050"_s));
}

// Hands the parts, column, view, intraday instance, market and code of the selected fund to the
// shared leaving check.
TEST(HuShenAStockContainerController, LeavingCancelsAndUnregistersEveryChartHoldingACode)
{
    Container c;
    c.select(EtfRecord);
    expectLeavingTakesTheWaitingChartsOff(c.parts, c.column(), c.controller.view(), QuoteInstanceIds::HuShenAIntraday,
                                          u"USHA"_s, u"510050"_s);
}

// Hiding with empty charts sends no request but still stops the list on show.
TEST(HuShenAStockContainerController, LeavingWithEmptyChartsSendsNothing)
{
    Container c;
    c.controller.view()->hide();
    EXPECT_TRUE(c.parts.service.writes().isEmpty());
    EXPECT_EQ(c.list(u"HuShenAGuTableViewController"_s)->disappearances, 1);
}

// The dark theme is on only while the container is built and is restored before any check. The
// container's three areas must still be white.
TEST(HuShenAStockContainerController, DarkThemeKeepsTheContainersOwnBackgroundsWhite)
{
    QVThemeManager& themes = QVThemeManager::sharedInstance();
    const quint64 before = themes.themeType();
    themes.setThemeType(QVThemeManager::Black);
    Container c;
    themes.setThemeType(before);

    for (QVBaseView* area : {c.controller.topView(), c.controller.viewForTable(), c.controller.rightView()})
        EXPECT_EQ(area->backgroundColor(), QColor(255, 255, 255));
    // Once shown, both charts carry plot items.
    ASSERT_NE(c.column().kLineView()->plotItem(), nullptr) << "shown charts carry their plot items";
    ASSERT_NE(c.column().fenShiView()->plotItem(), nullptr);
}
