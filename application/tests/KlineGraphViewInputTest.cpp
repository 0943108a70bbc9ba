/*
 * Drives a shown KlineGraphView through keys, pointer events, its context menu and its settings
 * pane. Each test checks what reaches the plot item, the self-stock list, the modal runner, the
 * view model and the plot lines. Most tests build a LoadedChart holding 399 bars, act on the view,
 * then read state back through the item and its graphs. The settings tests also hold a
 * SharedSettingsGuard, through which they set or read the stored price and volume setting groups.
 */
#include "GUI_Layer/Drawing/KlineGraphView.h"

#include "GUI_Layer/AppKit/IntStepper.h"
#include "GUI_Layer/ViewController/KLineMASettingViewController.h"
#include "GUI_Layer/ViewController/KLineVOLMASettingViewController.h"
#include "GUI_Layer/WindowController/QVKLineSettingWindowController.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartLinePlot.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"

#include "FakePointerService.h"
#include "KlineChartFixture.h"
#include "NotificationSpy.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace kline_chart;

namespace {

// A shown chart of 399 day bars whose plot item moves a fake pointer.
struct LoadedChart
{
    // Members initialise in declaration order, so chart.show() has already bound item, and pointer
    // exists, before this body runs. Setting the pointer service here, ahead of load, means the
    // 399-bar page is drawn by an item that already has the fake pointer.
    LoadedChart()
    {
        item.setPointerService(&pointer);
        chart.load(399);
    }

    // Dereferences the lookup unchecked, so the identifier must name a graph the item holds.
    ChartGraph& graph(const char* identifier) const { return *item.graphWithIdentifier(identifier); }
    // Yields nullptr when no plot has the identifier or the plot is not a line plot; the tests
    // ASSERT on it before use.
    ChartLinePlot* line(const char* identifier) const
    {
        return dynamic_cast<ChartLinePlot*>(item.getPlotWithIdentifier(identifier));
    }
    // The find_if result is dereferenced unchecked, so the identifier must be among the view's
    // curves.
    const CurveObject& curve(const QString& identifier) const
    {
        const std::vector<CurveObject>& curves = chart.view.curvesMArray();
        return *std::find_if(curves.begin(), curves.end(),
                             [&](const CurveObject& c) { return c.curveIdentifier() == identifier; });
    }
    KLineViewModel& model() const { return *chart.view.viewModel(); }

    KlineChart chart;
    // Initialised after chart, so the chart exists when show() is called.
    WatchedPlotItem& item = chart.show();
    // Declared after item, so item's initialiser cannot use it; the constructor wires it in
    // instead.
    FakePointerService pointer;
};

// Builds a key press with no modifier and returns whether the view's handler took it; false leaves
// the key to the page.
bool keyDown(KlineGraphView& view, Qt::Key key)
{
    const QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    return view.keyDownInGeGuController(&event);
}

// Returns the first visible QMenu under the view, or nullptr when none is open; used to find the
// menu a right click opens.
QMenu* shownMenu(const QWidget& view)
{
    for (QMenu* menu : view.findChildren<QMenu*>())
        if (menu->isVisible())
            return menu;
    return nullptr;
}

} // namespace

// ---- Keys, crosshair and pointer -------------------------------------------------------

TEST(KlineGraphView, PopUpKeysAnswerThePlotItemAndOtherKeysAreLeftToThePage)
{
    LoadedChart c;
    c.item.setIsFocusOnKLine(true);
    c.item.setFocusPointXIndex(100);
    // For each key: with no crosshair the key is not taken; with the crosshair shown and no pop-up
    // yet, the key is taken and the item records the pop-up.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        c.item.setIsCrossLineShowed(false);
        EXPECT_FALSE(keyDown(c.chart.view, key));
        c.item.setIsCrossLineShowed(true);
        c.item.setIsHistoryFenShiPoped(false);
        EXPECT_TRUE(keyDown(c.chart.view, key));
        EXPECT_TRUE(c.item.isHistoryFenShiPoped());
        // Asked already: the item clears its flag and the page may use the key.
        EXPECT_FALSE(keyDown(c.chart.view, key));
    }
    // Any other key is refused and records no pop-up.
    c.item.setIsHistoryFenShiPoped(false);
    EXPECT_FALSE(keyDown(c.chart.view, Qt::Key_A));
    EXPECT_FALSE(c.item.isHistoryFenShiPoped());
    // A null event returns false.
    EXPECT_FALSE(c.chart.view.keyDownInGeGuController(nullptr));
}

TEST(KlineGraphView, CrosshairCommandsNeedThePlotItem)
{
    // With the view never shown there is no plot item, so escape and Space both return false.
    KlineChart chart;
    chart.view.setShowCrossLine(true);
    EXPECT_FALSE(chart.view.escToCancelCross());
    EXPECT_FALSE(keyDown(chart.view, Qt::Key_Space));
    chart.view.swipeCrossToLeft();
    // A swipe without a plot item creates none.
    EXPECT_FALSE(chart.view.plotItem());

    FakePointerService pointer;
    WatchedPlotItem& item = chart.show();
    item.setPointerService(&pointer);
    chart.load(399);
    // With 399 bars, the first swipe left shows the crosshair on the last index, 398; each later
    // swipe moves one bar, left to 397, then right back to 398.
    chart.view.swipeCrossToLeft();
    EXPECT_TRUE(item.isCrossLineShowed());
    EXPECT_EQ(item.focusPointXIndex(), 398);
    chart.view.swipeCrossToLeft();
    EXPECT_EQ(item.focusPointXIndex(), 397);
    chart.view.swipeCrossToRight();
    EXPECT_EQ(item.focusPointXIndex(), 398);
    // Escape hides the crosshair and reports true; with nothing left to hide it reports false.
    EXPECT_TRUE(chart.view.escToCancelCross());
    EXPECT_FALSE(item.isCrossLineShowed());
    EXPECT_FALSE(chart.view.escToCancelCross());
}

TEST(KlineGraphView, PointerEventsReachThePlotItemAndAPressTakesTheFocus)
{
    LoadedChart c;
    NotificationSpy spy(NotificationCenter::sharedInstance(), {"FocusDidChangedBetweenViews"});
    QWidget* price = c.graph("graph_plot").widget();
    EXPECT_TRUE(price->hasMouseTracking());

    // A plain mouse move over the price graph clears the item's K-line focus flag.
    c.item.setIsFocusOnKLine(true);
    QMouseEvent move(QEvent::MouseMove, QPointF(50, 50), price->mapToGlobal(QPointF(50, 50)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(price, &move);
    EXPECT_FALSE(c.item.isFocusOnKLine());

    // Leaving the view while the crosshair shows marks it to show again; entering the view clears
    // that mark.
    c.item.setIsCrossLineShowed(true);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&c.chart.view, &leave);
    EXPECT_TRUE(c.item.isCrossLineWillShow());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), c.chart.view.mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(&c.chart.view, &enter);
    EXPECT_FALSE(c.item.isCrossLineWillShow());

    // The clicks below depend on focus, so the window must be active before they are sent.
    c.chart.view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&c.chart.view));
    // A right click opens the context menu but posts no focus notification.
    QTest::mouseClick(price, Qt::RightButton, {}, QPoint(50, 50));
    EXPECT_EQ(spy.count("FocusDidChangedBetweenViews"), 0);
    QMenu* menu = shownMenu(c.chart.view);
    ASSERT_TRUE(menu);
    menu->close();
    // Only the left click posts FocusDidChangedBetweenViews, once, naming KlineGraphView, and
    // gives the view keyboard focus.
    QTest::mouseClick(price, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(spy.count("FocusDidChangedBetweenViews"), 1);
    EXPECT_EQ(spy.lastObject("FocusDidChangedBetweenViews").toString(), "KlineGraphView");
    EXPECT_TRUE(c.chart.view.hasFocus());
}

// ---- Context menu ----------------------------------------------------------------------

TEST(KlineGraphView, RightClickOffersTheSelfStockItemAndTheItemDoesWhatItSays)
{
    struct Case
    {
        const char* name;
        bool listedWhenShown;
        bool listedWhenChosen;
        QString title;
        QStringList calls;
    };
    // listedWhenShown picks the menu title; listedWhenChosen is the list at trigger time. A call
    // is recorded only when the list still matches the title.
    const Case cases[] = {
        {"RemovesASelfStock", true, true, "删除自选", {"delete USHA600000"}},
        // The stock left the list while the menu was open: choosing "删除自选" adds nothing.
        {"RemovesNothingOnceGone", true, false, "删除自选", {}},
        {"AddsAnotherStock", false, false, "加入自选", {"add USHA600000"}},
        {"AddsNothingOnceListed", false, true, "加入自选", {}},
    };
    LoadedChart c;
    QWidget* volume = c.graph("graph_volume").widget();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RecordingSelfStock& list = c.chart.selfStock;
        // Reassigning a fresh RecordingSelfStock clears the calls the previous case recorded.
        list = RecordingSelfStock();
        // When unlisted, the list holds another code, so it is not empty but lacks USHA600000.
        list.setSelfStocks(k.listedWhenShown ? QStringList{"USHA600000"} : QStringList{"UHKM00700"});

        QTest::mouseClick(volume, Qt::RightButton, {}, QPoint(40, 20));
        QMenu* menu = shownMenu(c.chart.view);
        ASSERT_TRUE(menu);
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions().first()->text(), k.title);
        // The list changes between showing and triggering, so the action must read the list when
        // chosen.
        list.setSelfStocks(k.listedWhenChosen ? QStringList{"USHA600000"} : QStringList{});
        menu->actions().first()->trigger();
        menu->close();
        EXPECT_EQ(list.calls(), k.calls);
    }
}

// ---- Settings ----------------------------------------------------------------------------

TEST(KlineGraphView, VolumeSettingButtonOpensTheVolumePaneWhoseChangesRedrawTheChart)
{
    SharedSettingsGuard guard;
    LoadedChart c;
    c.chart.view.setShowCrossLine(true);
    c.item.setShowCrossLine(true);
    c.item.setIsCrossLineShowed(true);
    ASSERT_TRUE(c.item.kLineVOLMASettingBtn());

    // The click hides the crosshair and runs the settings window modally through the fixture's
    // runner, with setting type 1 and only the volume pane.
    QTest::mouseClick(c.item.kLineVOLMASettingBtn(), Qt::LeftButton);

    EXPECT_NE(c.chart.view.window()->focusWidget(), c.item.kLineVOLMASettingBtn())
        << "the button leaves the keys to the page";
    EXPECT_FALSE(c.item.isCrossLineShowed());
    QVKLineSettingWindowController* window = c.chart.view.kLineSettingWC();
    ASSERT_TRUE(window);
    EXPECT_TRUE(c.chart.modalRunner.isRunning());
    EXPECT_EQ(c.chart.modalRunner.runningDialog(), window->dialog());
    EXPECT_EQ(window->mySettingType(), 1u);
    EXPECT_EQ(window->dialog()->windowTitle(), "VOL成交量用法与设置");
    ASSERT_TRUE(window->KLineVOLMASettingVC());
    EXPECT_FALSE(window->KLineMASettingVC());

    ASSERT_TRUE(c.line("VOLMA1_data_plot"));
    EXPECT_EQ(c.line("VOLMA1_data_plot")->lineStyle().width, 1);
    // One step up on the first width stepper widens VOLMA1 from 1 to 2 and stores 2 in the first
    // volume border-size slot.
    QTest::mouseClick(window->KLineVOLMASettingVC()->borderSizeStepper(0)->upButton(), Qt::LeftButton);
    EXPECT_EQ(c.line("VOLMA1_data_plot")->lineStyle().width, 2);
    EXPECT_EQ(guard.volume()->borderSize[0], 2);

    // Escape ends the run. The price button then reuses the same window controller, switched to
    // type 0, so the runner counts two runs.
    window->ESCBtnClicked();
    EXPECT_FALSE(c.chart.modalRunner.isRunning());
    QTest::mouseClick(c.item.kLineMASettingBtn(), Qt::LeftButton);
    EXPECT_EQ(c.chart.view.kLineSettingWC(), window);
    EXPECT_EQ(window->mySettingType(), 0u);
    EXPECT_EQ(c.chart.modalRunner.runs(), 2);
    window->ESCBtnClicked();
}

TEST(KlineGraphView, WithTheSettingButtonsDisabledTheWindowNeverOpens)
{
    KlineChart chart;
    // The flag is set before show(), so the item creates neither setting button.
    chart.view.setDisableKLineSettingBtn(true);
    WatchedPlotItem& item = chart.show();
    chart.load(399);
    EXPECT_FALSE(item.kLineMASettingBtn());
    EXPECT_FALSE(item.kLineVOLMASettingBtn());
    // Clicking every push button in the view still starts no modal run and creates no window
    // controller.
    for (QPushButton* button : chart.view.findChildren<QPushButton*>())
        QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(chart.modalRunner.runs(), 0);
    EXPECT_FALSE(chart.view.kLineSettingWC());
}

TEST(KlineGraphView, ANewPeriodRecomputesOnlyItsLineAndRedraws)
{
    LoadedChart c;
    std::vector<std::optional<KLineViewModel::Series>> before;
    // Snapshots MA1 through MA8 before the period change.
    for (int k = 1; k <= 8; ++k)
        before.push_back(c.model().MAData_KL(k));
    const int reloads = c.item.reloads;

    // Index 2 is the third line, so only MA3 is recomputed, with 25 days. The other seven series
    // and their curves stay as they were, and the item reloads once.
    c.chart.view.KLineSettingCallBack("MAparamValues", 2, 25, 0);

    const std::optional<KLineViewModel::Series> ma25 = c.model().calculateMADataWithDays(25);
    ASSERT_NE(before[2], ma25);
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(c.model().MAData_KL(k), k == 3 ? ma25 : before[std::size_t(k - 1)]) << k;
    EXPECT_EQ(c.curve("MA3_data_plot").points(), ma25.value_or(KLineViewModel::Series()));
    EXPECT_EQ(c.item.reloads, reloads + 1);

    // With type 1, index 1 sets the second volume average to 3 days, adding a second reload.
    c.chart.view.KLineSettingCallBack("VOLMAparamValues", 1, 3, 1);
    EXPECT_EQ(c.model().VOLMA2Data(), c.model().calculateVOLMADataWithDays(3));
    EXPECT_EQ(c.item.reloads, reloads + 2);
}

TEST(KlineGraphView, StyleChangesGoToThePlotItemUnchanged)
{
    LoadedChart c;
    const auto ma2 = c.model().MA2Data_KL();
    const int reloads = c.item.reloads;
    // Colour, width and visibility callbacks restyle the plots without recomputing any series or
    // reloading the item.
    c.chart.view.KLineSettingCallBack("MAColorWell", 1, QColor(1, 2, 3), 0);
    c.chart.view.KLineSettingCallBack("VOLMABorderSize", 4, 3, 1);
    // Index 0 with value 0 hides MA1.
    c.chart.view.KLineSettingCallBack("MAIndexLine", 0, 0, 0);
    EXPECT_EQ(c.line("MA2_data_plot")->lineStyle().color, QColor(1, 2, 3));
    EXPECT_EQ(c.line("VOLMA5_data_plot")->lineStyle().width, 3);
    EXPECT_TRUE(c.line("MA1_data_plot")->isHidden());
    EXPECT_EQ(c.model().MA2Data_KL(), ma2);
    EXPECT_EQ(c.item.reloads, reloads);
}

TEST(KlineGraphView, AResetRestylesRecomputesAndRebuildsItsGroup)
{
    struct Case
    {
        const char* key;
        std::uint64_t type;
        const char* line;
        const char* curve;
        std::function<std::shared_ptr<KLineMASettings>()> group;
        std::function<std::optional<KLineViewModel::Series>(const KLineViewModel&)> average;
        std::function<std::optional<KLineViewModel::Series>(const KLineViewModel&)> expected;
    };
    const Case cases[] = {
        {"ResetKLineOHLCMASettingToDefaultKey", 0, "MA1_data_plot", "MA1_data_plot", &SharedSettingsGuard::price,
         [](const KLineViewModel& m) { return m.MA1Data_KL(); },
         [](const KLineViewModel& m) { return m.calculateMADataWithDays(3); }},
        {"ResetKLineVOLMASettingToDefaultKey", 1, "VOLMA1_data_plot", "VOLMA1_data_plot", &SharedSettingsGuard::volume,
         [](const KLineViewModel& m) { return m.VOLMA1Data(); },
         [](const KLineViewModel& m) { return m.calculateVOLMADataWithDays(3); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        SharedSettingsGuard guard;
        LoadedChart c;
        const int reloads = c.item.reloads;
        // The settings the pane has just installed.
        k.group()->paramValues[0] = 3;
        k.group()->borderSize[0] = 4;

        // The reset re-reads its group: width 4 on the plot and the curve, the first average
        // recomputed with 3 days, and one reload.
        c.chart.view.KLineSettingCallBack(k.key, 0, 1, k.type);

        EXPECT_EQ(c.line(k.line)->lineStyle().width, 4);
        EXPECT_EQ(k.average(c.model()), k.expected(c.model()));
        EXPECT_EQ(c.curve(k.curve).points(), k.expected(c.model()).value_or(KLineViewModel::Series()));
        EXPECT_EQ(c.curve(k.curve).curveProperty()->lineWidth, 4.0f);
        EXPECT_EQ(c.item.reloads, reloads + 1);
    }
}
