/*
 * Tests how the A-share page container switches and drives its modes: K-line cycles from the menu,
 * F8, quick keys and F5, the table of chart and web modes, ex-rights choices, keys, pinch and
 * scroll gestures, and the F10 and F9 web pages. ModePage shows 600000 on USHA, presses one menu
 * item and then clears the doubles' call log and the notification spy, so every assertion sees
 * only the calls of the test's own actions. Log lines such as "kline requestData 600000 USHA 5"
 * name the double, the call and its arguments. The last two tests use the real K-line chart and
 * the real web engine instead of doubles.
 */
#include "AGuPageFixture.h"
#include "KlineChartFixture.h"
#include "WaitFor.h"

#include "GUI_Layer/ViewController/ExRightSubMenuViewController.h"
#include "GUI_Layer/ViewController/GeguSubMenuViewController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageInputEvent.h"
#include "GUI_Layer/WindowController/QVHUDTipsWindowController.h"
#include "Platform/FrameConversion.h"
#include "Platform/SegmentedControl.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

using namespace agu_page;
using namespace std::chrono_literals;

namespace {

// The ex-rights titles as the K-line bar holds them, two leading spaces included, so that
// comparisons with exRightTitle match exactly.
const QString NotAdjusted = u"  除权"_s;
const QString ForwardAdjusted = u"  前复权"_s;
const QString BackwardAdjusted = u"  后复权"_s;

void choose(QVSubMenuViewController* menu, int row)
{
    // Selecting a row of the menu's table is how a choice reaches the container; the row must
    // exist, since item() gives null for any other.
    menu->subMenuTable()->item(row)->setSelected(true);
}

// A menu item of the container.
using Item = QPointer<QVButton> FamilyMenuOutlets::*;

// The A-share page on 600000 in the mode of the menu item, its log cleared.
struct ModePage : AGuPage
{
    // The default mode is intraday. The log and the spy are cleared after the press, so the switch
    // into the starting mode is not seen.
    explicit ModePage(Item item = &FamilyMenuOutlets::fenshiBtn)
    {
        show(u"600000"_s, u"USHA"_s);
        press(item);
        doubles.log.clear();
        spy.clear();
    }

    const FamilyMenuOutlets& menu() const { return container->menu(); }
    void press(Item item) const { (menu().*item)->click(); }
    KLineCurveStateControlViewController& kBar() const { return *container->kLineStateControlVC(); }
    QString exRightTitle() const { return kBar().getEx_rightTitle(); }
    // Checks seven mode buttons in a fixed order and returns the first that is selected, or null;
    // the cycle-menu button is not among them.
    QVButton* selected() const
    {
        for (QVButton* item : {menu().fenshiBtn.data(), menu().riKBtn.data(), menu().sixtyMinute.data(),
                               menu().thirtyMinute.data(), menu().cycleSelectBtn.data(), menu().geguZiliaoBtn.data(),
                               menu().zhenGuBtn.data()})
            if (item->isSelected())
                return item;
        return nullptr;
    }
    QStringList klineCalls() const { return doubles.log.filter(u"kline "_s); }
};

} // namespace

// ---- Cycles

TEST(AGuPageContainerController, EveryCycleRowGivesItsCycleTitleSelectionStoreAndRequest)
{
    // Each tuple gives a menu row, the cycle it must store and the title it must put on the cycle
    // button; row 2, for example, stores 17 and shows "15分钟".
    const std::tuple<int, quint64, const char*> rows[] = {{0, 15, "1分钟"}, {1, 16, "5分钟"}, {2, 17, "15分钟"},
                                                          {3, 11, "周K"},  {4, 12, "月K"},  {5, 13, "季K"},
                                                          {6, 14, "年K"}};
    for (const auto& [row, cycle, title] : rows) {
        ModePage p;
        p.menu().subMenuBtn->click();
        GeguSubMenuViewController* menu = p.container->subMenuPopOverVC();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->subMenudelegate(), p.container.get());
        // No row has been chosen yet, so the mark follows the button's starting title, week, on
        // row 3.
        EXPECT_TRUE(menu->hasCheckMark(3)) << "the cycle button's title, week, is marked";
        // Turns null once the menu object is deleted, which shows that closing frees it and does
        // not merely hide it.
        const QPointer<GeguSubMenuViewController> gone(menu);

        choose(menu, row);

        QVButton* button = p.menu().cycleSelectBtn;
        EXPECT_EQ(button->property("tag").toULongLong(), cycle) << row;
        EXPECT_EQ(button->text(), QString::fromUtf8(title)) << row;
        EXPECT_EQ(button->palette().color(QPalette::ButtonText), QColor(Qt::white));
        EXPECT_EQ(p.selected(), button) << row;
        EXPECT_EQ(p.cycles.currentKLineCycleTypeSingleStock(), cycle) << row;
        // Exactly one data request, carrying the chosen cycle.
        EXPECT_EQ(p.klineCalls().filter(u"requestData"_s), QStringList{u"kline requestData 600000 USHA %1"_s.arg(cycle)});
        EXPECT_EQ(p.container->subMenuPopOverVC(), nullptr) << "closed and dropped";
        // The menu is freed through deleteLater, which takes effect only when deferred-delete
        // events are delivered, so they are delivered here first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(gone.isNull()) << row;
    }
}

TEST(AGuPageContainerController, EachCycleMenuIsNewAndMarksTheCurrentTitleAndAClickElsewhereDropsIt)
{
    ModePage p;
    p.menu().subMenuBtn->click();
    // Row 0 puts "1分钟" on the button, so the menu opened next must mark row 0, not week.
    choose(p.container->subMenuPopOverVC(), 0);
    p.menu().subMenuBtn->click();
    GeguSubMenuViewController* second = p.container->subMenuPopOverVC();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->hasCheckMark(0)) << "1分钟 is on the button now";

    // Hiding the popup's window counts as closing it without choosing a row.
    second->view()->window()->hide();
    EXPECT_EQ(p.container->subMenuPopOverVC(), nullptr) << "closing without a row drops the menu too";
    EXPECT_EQ(p.menu().cycleSelectBtn->text(), u"1分钟"_s);
}

TEST(AGuPageContainerController, F8StepsThroughTheCyclesInOrder)
{
    struct Case
    {
        quint64 stored;
        quint64 next;
        const char* cycleTitle;
    };
    // Each case gives the stored cycle, the cycle F8 must step to and the title the cycle button
    // must end with; 19 goes to 5 and 14 wraps to 15.
    const Case cases[] = {{19, 5, "周K"}, {5, 11, "周K"}, {14, 15, "1分钟"}, {6, 11, "周K"}, {17, 18, "15分钟"}};
    for (const Case& c : cases) {
        ModePage p;
        p.cycles.setCurrentKLineCycleTypeSingleStock(c.stored);
        // Stored cycles from 11 to 17 belong to the cycle button, so it is first set to that cycle
        // to give it the matching title; the other cases keep the starting title, week.
        if (c.stored >= 11 && c.stored <= 17) {
            p.menu().cycleSelectBtn->setProperty("tag", c.stored);
            p.container->changeCycleForSelf(p.menu().cycleSelectBtn);
            p.doubles.log.clear();
        }
        p.container->switchKLineCycle();
        EXPECT_EQ(p.cycles.currentKLineCycleTypeSingleStock(), c.next) << c.stored;
        // The button buttonOfCycle names for the new cycle must be the one selected.
        EXPECT_EQ(p.container->buttonOfCycle(c.next), p.selected()) << c.stored;
        EXPECT_EQ(p.klineCalls().filter(u"requestData"_s), QStringList{u"kline requestData 600000 USHA %1"_s.arg(c.next)});
        EXPECT_EQ(p.menu().cycleSelectBtn->text(), QString::fromUtf8(c.cycleTitle)) << c.stored;
    }
    // From 19, F8 lands on 5, which must select the day K button.
    ModePage day;
    day.cycles.setCurrentKLineCycleTypeSingleStock(19);
    day.container->switchKLineCycle();
    EXPECT_EQ(day.selected(), day.menu().riKBtn.data());
}

TEST(AGuPageContainerController, F8DoesNothingWhileTheCycleMenuIsOpen)
{
    ModePage p;
    p.menu().subMenuBtn->click();
    p.container->switchKLineCycle();
    // 5 is the cycle a fresh page stores; the open menu left it untouched.
    EXPECT_EQ(p.cycles.currentKLineCycleTypeSingleStock(), 5u);
    EXPECT_EQ(p.selected(), p.menu().fenshiBtn.data());
    EXPECT_TRUE(p.klineCalls().isEmpty());
}

TEST(AGuPageContainerController, QuickKeysChooseTheirCyclesAndOthersDoNothing)
{
    // Each key with the cycle it must store and, where the cycle belongs to the cycle button, the
    // title the button must show; "34" and "35" store 18 and 19, which are not its cycles.
    const std::tuple<const char*, quint64, const char*> keys[] = {
        {"36", 5, nullptr}, {"30", 14, "年K"}, {"34", 18, nullptr}, {"35", 19, nullptr}, {"31", 15, "1分钟"}};
    for (const auto& [key, cycle, title] : keys) {
        ModePage p;
        p.container->quickKeyFromSuper(QString::fromLatin1(key));
        EXPECT_EQ(p.cycles.currentKLineCycleTypeSingleStock(), cycle) << key;
        EXPECT_EQ(p.selected(), p.container->buttonOfCycle(cycle)) << key;
        if (title) {
            EXPECT_EQ(p.menu().cycleSelectBtn->text(), QString::fromUtf8(title)) << key;
        }
    }
    ModePage day;
    day.container->quickKeyFromSuper(u"36"_s);
    EXPECT_EQ(day.selected(), day.menu().riKBtn.data());
    // A one-digit key, an empty or null text, an unknown key and a three-digit key all leave the
    // intraday mode and log no call.
    for (const QString& ignored : {u"3"_s, u""_s, QString(), u"40"_s, u"360"_s}) {
        ModePage p;
        p.container->quickKeyFromSuper(ignored);
        EXPECT_EQ(p.selected(), p.menu().fenshiBtn.data()) << ignored.toStdString();
        EXPECT_TRUE(p.doubles.log.isEmpty()) << ignored.toStdString();
    }
}

TEST(AGuPageContainerController, F5GoesBetweenIntradayAndTheStoredCyclesKLine)
{
    ModePage p;
    // F5 goes to the stored cycle's K-line, sixty minutes for 19, and back to intraday on the next
    // press.
    p.cycles.setCurrentKLineCycleTypeSingleStock(19);
    p.container->switchFenShiKLine();
    EXPECT_EQ(p.selected(), p.menu().sixtyMinute.data());
    p.container->switchFenShiKLine();
    EXPECT_EQ(p.selected(), p.menu().fenshiBtn.data());

    // 16 is a cycle no button of the container carries, so F5 has nowhere to go.
    p.cycles.setCurrentKLineCycleTypeSingleStock(16);
    p.doubles.log.clear();
    p.container->switchFenShiKLine();
    EXPECT_EQ(p.selected(), p.menu().fenshiBtn.data()) << "no button carries 5 minutes: nothing happens";
    EXPECT_TRUE(p.doubles.log.isEmpty());
    EXPECT_EQ(p.cycles.currentKLineCycleTypeSingleStock(), 16u);
}

// ---- Mode table

TEST(AGuPageContainerController, EachModeChangeCancelsThePushesOfTheChartItLeaves)
{
    ModePage p;
    int windows = 0;
    // Counts Show events of the K-line double while it is a top-level window, which would happen
    // if it were shown before being put into its pane.
    struct WindowCounter : QObject
    {
        int* shown;
        explicit WindowCounter(int* count) : shown(count) {}
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show && static_cast<QWidget*>(watched)->isWindow())
                ++*shown;
            return false;
        }
    } counter(&windows);
    p.doubles.kline->installEventFilter(&counter);
    p.press(&FamilyMenuOutlets::riKBtn);
    EXPECT_EQ(windows, 0) << "the K-line never shows as a window of its own";
    // Header calls are checked apart, so the chart calls must come in this order: the intraday
    // chart drops its order and is removed before the K-line asks for data.
    EXPECT_EQ(without(p.doubles.log, u"header "_s),
              QStringList({u"fenshi deleteOrder"_s, u"fenshi remove"_s, u"kline requestData 600000 USHA 5"_s,
                           u"kline order"_s}));
    EXPECT_EQ(p.doubles.log.count(u"header showStockAndName"_s), 1);
    // Day K leaves the history intraday window open; any other cycle sends the close notification.
    EXPECT_EQ(p.spy.count(AppNotification::closeHistoryFSNotification), 0) << "day K keeps the history window";
    EXPECT_TRUE(p.doubles.fenshi->isHidden());
    EXPECT_FALSE(p.doubles.kline->isHidden());
    EXPECT_EQ(p.doubles.kline->parentWidget(), p.outlets().viewForFK.data());
    EXPECT_TRUE(p.outlets().viewForFKTitle->isHidden());
    EXPECT_EQ(p.kBar().view()->parentWidget(), p.outlets().fenShiKLineStateControlView.data());

    p.doubles.log.clear();
    p.press(&FamilyMenuOutlets::sixtyMinute);
    EXPECT_EQ(p.spy.count(AppNotification::closeHistoryFSNotification), 1) << "another cycle closes it";

    p.doubles.log.clear();
    p.press(&FamilyMenuOutlets::fenshiBtn);
    // Leaving a K-line mode starts with the K-line dropping its order and being removed.
    EXPECT_EQ(p.doubles.log.mid(0, 2), QStringList({u"kline deleteOrder"_s, u"kline remove"_s}));
    EXPECT_TRUE(p.doubles.log.contains(u"fenshi requestData 600000 USHA"_s));
    EXPECT_FALSE(p.doubles.fenshi->isHidden());
    EXPECT_TRUE(p.doubles.kline->isHidden());
}

TEST(AGuPageContainerController, AChartModeAfterAWebPageRestoresThePanes)
{
    for (Item chart : {&FamilyMenuOutlets::fenshiBtn, &FamilyMenuOutlets::thirtyMinute}) {
        ModePage p;
        const PageContainerPaneFrames start = p.frames();
        p.press(&FamilyMenuOutlets::geguZiliaoBtn);
        // Runs the queued work of the web mode, so the frames compared next are those of its
        // finished layout.
        AGuPage::runMainQueue();
        EXPECT_NE(p.frames(), start);
        p.press(chart);
        PageContainerPaneFrames back = p.frames();
        if (chart == &FamilyMenuOutlets::thirtyMinute) {
            // The K-line has no title strip: only the strip and the chart slot differ.
            back.titleStrip = start.titleStrip;
            back.chartSlot = start.chartSlot;
            back.titleStripHidden = start.titleStripHidden;
        }
        EXPECT_EQ(back, start);
        EXPECT_FALSE(p.outlets().showAndHideRightBtn->isHidden());
        EXPECT_TRUE(p.outlets().viewForWebView->isHidden()) << "its holder no longer covers the charts";
    }
}

// ---- Ex-rights

TEST(AGuPageContainerController, TheExRightsToggleKeepsBackwardAndTogglesForwardAndNotAdjusted)
{
    // Each case gives the title before a click on segment 0, the title after it and the request
    // fragment: backward stays backward, forward and not adjusted swap.
    const std::tuple<QString, QString, QString> cases[] = {{BackwardAdjusted, BackwardAdjusted, u"fuquan=B"_s},
                                                           {ForwardAdjusted, NotAdjusted, u""_s},
                                                           {NotAdjusted, ForwardAdjusted, u"fuquan=Q"_s}};
    for (const auto& [before, after, fragment] : cases) {
        ModePage p(&FamilyMenuOutlets::riKBtn);
        p.kBar().updateEx_rightTitle(before);
        p.kBar().ex_rightControlBlock()(0);
        EXPECT_EQ(p.exRightTitle(), after) << before.toStdString();
        EXPECT_EQ(p.doubles.kline->exRightState, fragment);
        // The requested fragment shows in brackets, "[fuquan=Q]" for forward and "[]" for not
        // adjusted.
        EXPECT_EQ(p.doubles.log, QStringList({u"kline requestExRight 600000 USHA 5 [%1]"_s.arg(fragment), u"kline order"_s}));
        // Reread from the file, so the choice must be written out, an empty fragment included.
        UserDefaults reread(p.dir.filePath(u"defaults.ini"_s));
        EXPECT_TRUE(reread.contains(u"ExRightType"_s));
        EXPECT_EQ(reread.stringForKey(u"ExRightType"_s), fragment) << before.toStdString();
    }
}

TEST(AGuPageContainerController, TheShortcutsToggleInAKLineModeOnly)
{
    ModePage p(&FamilyMenuOutlets::riKBtn);
    p.kBar().updateEx_rightTitle(NotAdjusted);
    // The backward shortcut goes from not adjusted to backward and back, and from forward to
    // backward.
    p.container->shortcutKeyToHouFuQuan();
    EXPECT_EQ(p.exRightTitle(), BackwardAdjusted);
    EXPECT_EQ(p.doubles.kline->exRightState, u"fuquan=B"_s);
    p.container->shortcutKeyToHouFuQuan();
    EXPECT_EQ(p.exRightTitle(), NotAdjusted);
    EXPECT_EQ(p.doubles.kline->exRightState, u""_s);
    p.container->shortcutKeyToQianFuQuan();
    EXPECT_EQ(p.exRightTitle(), ForwardAdjusted);
    p.container->shortcutKeyToHouFuQuan();
    EXPECT_EQ(p.exRightTitle(), BackwardAdjusted) << "from forward the backward shortcut goes to backward";
    // Each of the four shortcut presses asks the chart for one new order.
    EXPECT_EQ(p.doubles.log.count(u"kline order"_s), 4);

    // In intraday and diagnosis modes the shortcuts change no title, call nothing and store
    // nothing.
    for (Item mode : {&FamilyMenuOutlets::fenshiBtn, &FamilyMenuOutlets::zhenGuBtn}) {
        ModePage other(mode);
        other.container->shortcutKeyToQianFuQuan();
        other.container->shortcutKeyToHouFuQuan();
        EXPECT_EQ(other.exRightTitle(), NotAdjusted);
        EXPECT_TRUE(other.doubles.log.isEmpty());
        EXPECT_FALSE(UserDefaults(other.dir.filePath(u"defaults.ini"_s)).contains(u"ExRightType"_s));
    }
}

TEST(AGuPageContainerController, TheExRightsMenuRowsSetStateAndTitleAndMarkTheCurrentOne)
{
    ModePage p(&FamilyMenuOutlets::riKBtn);
    // Each row with the fragment and title it must set. One page serves all three rows, so each
    // choice starts from the previous one.
    const std::tuple<int, QString, QString> rows[] = {
        {1, u"fuquan=Q"_s, ForwardAdjusted}, {2, u"fuquan=B"_s, BackwardAdjusted}, {0, u""_s, NotAdjusted}};
    for (const auto& [row, fragment, title] : rows) {
        // Segment 1 opens the ex-rights menu rather than toggling.
        p.kBar().ex_rightControlBlock()(1);
        ExRightSubMenuViewController* menu = p.container->exRightSubMenuVC();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->switchDelegate(), p.container.get());
        choose(menu, row);
        EXPECT_EQ(p.doubles.kline->exRightState, fragment) << row;
        EXPECT_EQ(p.exRightTitle(), title) << row;
        EXPECT_EQ(p.container->exRightSubMenuVC(), nullptr) << row;
        p.kBar().ex_rightControlBlock()(1);
        // Reopened, the menu must mark the row just chosen; hiding it closes it before the next
        // row.
        EXPECT_TRUE(p.container->exRightSubMenuVC()->hasCheckMark(row)) << row;
        p.container->exRightSubMenuVC()->view()->window()->hide();
    }
}

TEST(AGuPageContainerController, AnExRightsRowOutsideTheMenuOnlyClosesIt)
{
    // One row past the last and one before the first: the menu closes and nothing else changes.
    for (const qint64 row : {qint64(3), qint64(-1)}) {
        ModePage p(&FamilyMenuOutlets::riKBtn);
        p.kBar().ex_rightControlBlock()(1);
        QWidget* popup = p.container->exRightSubMenuVC()->view()->window();
        ASSERT_TRUE(popup->isVisible());
        p.container->exRightSubMenuItemSelected(row);
        EXPECT_FALSE(popup->isVisible()) << row;
        EXPECT_EQ(p.exRightTitle(), NotAdjusted);
        EXPECT_TRUE(p.doubles.log.isEmpty()) << row;
        EXPECT_FALSE(UserDefaults(p.dir.filePath(u"defaults.ini"_s)).contains(u"ExRightType"_s));
    }
}

TEST(AGuPageContainerController, TheExRightsControlShowsForAShareKLinesOnly)
{
    ModePage p(&FamilyMenuOutlets::riKBtn);
    SegmentedControl* control = p.kBar().ex_rightSegment();
    EXPECT_FALSE(control->isHidden());
    // A US stock hides the control, and so does any other K-line of it.
    p.show(u"AAPL"_s, u"UNQS"_s);
    EXPECT_TRUE(control->isHidden()) << "a US stock";
    p.press(&FamilyMenuOutlets::thirtyMinute);
    EXPECT_TRUE(control->isHidden()) << "another K-line of it shows none";
    p.show(u"600000"_s, u"USHA"_s);
    EXPECT_FALSE(control->isHidden());

    p.show(u"AAPL"_s, u"UNQS"_s);
    p.press(&FamilyMenuOutlets::fenshiBtn);
    // A stock change during intraday mode leaves the control hidden; only entering an A share's
    // K-line shows it again.
    p.show(u"600000"_s, u"USHA"_s);
    EXPECT_TRUE(control->isHidden()) << "the intraday mode leaves it";
    p.press(&FamilyMenuOutlets::riKBtn);
    EXPECT_FALSE(control->isHidden()) << "an A share's K-line shows it";
}

// ---- Keys

TEST(AGuPageContainerController, EscRemovesTheVisibleChartsCrosshair)
{
    for (Item mode : {&FamilyMenuOutlets::fenshiBtn, &FamilyMenuOutlets::riKBtn}) {
        ModePage p(mode);
        const QString chart = mode == &FamilyMenuOutlets::fenshiBtn ? u"fenshi"_s : u"kline"_s;
        // With no crosshair shown Esc is not taken, but the visible chart is still asked, which
        // gives the first of the three log lines.
        EXPECT_FALSE(p.container->ESCKeyDown());
        p.doubles.fenshi->crossShown = true;
        p.doubles.kline->crossShown = true;
        // Both doubles claim a crosshair, yet only the visible chart is asked, and it removes its
        // own.
        EXPECT_TRUE(p.container->ESCKeyDown());
        EXPECT_FALSE(p.container->ESCKeyDown()) << "gone";
        EXPECT_EQ(p.doubles.log, QStringList(3, chart + u" escToCancelCross"_s));
    }
    // In a web mode no chart shows, so Esc is not taken whatever the charts' flags say.
    ModePage web(&FamilyMenuOutlets::geguZiliaoBtn);
    web.doubles.fenshi->crossShown = true;
    EXPECT_FALSE(web.container->ESCKeyDown()) << "no chart shows";
}

TEST(AGuPageContainerController, ReturnReachesTheKLineInDayKOnly)
{
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Each mode with whether Return must reach the K-line: only day K passes it on.
    const std::tuple<Item, bool> modes[] = {{&FamilyMenuOutlets::riKBtn, true},
                                                                      {&FamilyMenuOutlets::sixtyMinute, false},
                                                                      {&FamilyMenuOutlets::fenshiBtn, false},
                                                                      {&FamilyMenuOutlets::geguZiliaoBtn, false}};
    for (const auto& [mode, reaches] : modes) {
        ModePage p(mode);
        EXPECT_EQ(p.container->keyDownInMainWindow(&enter), reaches);
        EXPECT_EQ(p.doubles.log.contains(u"kline keyDownInGeGuController"_s), reaches);
        p.doubles.kline->takesKeys = false;
        // With the K-line refusing the key, even day K returns false, so the container returns the
        // chart's own answer.
        EXPECT_FALSE(p.container->keyDownInMainWindow(&enter)) << "the chart's answer";
    }
}

TEST(AGuPageContainerController, TheArrowsActByMode)
{
    // Each mode with its expected calls: intraday uses only left and right; a cycle K-line also
    // zooms with up and down; the diagnosis page calls nothing.
    const std::tuple<Item, QStringList> modes[] = {
        {&FamilyMenuOutlets::fenshiBtn, {u"fenshi swipeCrossToLeft"_s, u"fenshi swipeCrossToRight"_s}},
        {&FamilyMenuOutlets::cycleSelectBtn,
         {u"kline zoomInKLine"_s, u"kline zoomOutKLine"_s, u"kline swipeCrossToLeft"_s, u"kline swipeCrossToRight"_s}},
        {&FamilyMenuOutlets::zhenGuBtn, {}}};
    for (const auto& [mode, calls] : modes) {
        ModePage p(mode);
        p.container->upArrowKeyDown();
        p.container->downArrowKeyDown();
        p.container->leftArrowKeyDown();
        p.container->rightArrowKeyDown();
        EXPECT_EQ(p.doubles.log, calls);
    }
}

// The page's keys go to the main window only while no view takes them: a click on the bar keeps
// the keyboard focus where it was, so that the arrows and Space still reach the chart.
TEST(AGuPageContainerController, ClicksOnTheBarLeaveTheKeyboardFocusWhereItWas)
{
    ModePage p;
    QWidget* window = p.container->view()->window();
    // A line edit in the same window holds the focus that every click below must leave in place.
    auto* elsewhere = new QLineEdit(p.container->view());
    elsewhere->show();
    window->activateWindow();
    elsewhere->setFocus();
    ASSERT_EQ(window->focusWidget(), elsewhere);
    const FamilyMenuOutlets& m = p.menu();
    const FamilyPageOutlets& o = p.outlets();
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
             m.riKBtn, m.sixtyMinute, m.thirtyMinute, m.cycleSelectBtn, m.geguZiliaoBtn, m.zhenGuBtn, m.fenshiBtn,
             o.showAndHideLeftBtn, o.showAndHideRightBtn, p.bar().ziXunControlBtn(), m.subMenuBtn}) {
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(window->focusWidget(), elsewhere) << button->text().toStdString();
    }
    // The intraday button was the last mode button clicked, and the menu button opened the cycle
    // menu, so the clicks did act.
    EXPECT_EQ(p.selected(), p.menu().fenshiBtn.data()) << "the clicks took effect";
    EXPECT_NE(p.container->subMenuPopOverVC(), nullptr);
}

TEST(AGuPageContainerController, NoKeyOrGestureActsBeforeTheKLineExists)
{
    AGuPage p;
    AGuPageContainerController::Parts parts = p.parts();
    // No K-line factory, so the container has no K-line even after the day K click below.
    parts.children.makeKLineChart = nullptr;
    AGuPageContainerController container(std::move(parts), nullptr, &p.center);
    container.view()->show();
    p.doubles.log.clear();
    container.leftArrowKeyDown();
    container.rightArrowKeyDown();
    container.upArrowKeyDown();
    container.downArrowKeyDown();
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    EXPECT_FALSE(container.keyDownInMainWindow(&space));
    container.menu().riKBtn->click();
    container.upArrowKeyDown();
    PageInputEvent pinch;
    pinch.kind = PageInputEvent::Kind::Magnify;
    pinch.magnification = 0.5;
    pinch.timestamp = 10;
    container.passMagnifyToGeGuWithEvent(pinch);
    // No call may reach a chart, and the pinch must not set the gesture time.
    EXPECT_TRUE(p.doubles.log.filter(u"swipe"_s).isEmpty()) << p.doubles.log.join(u'\n').toStdString();
    EXPECT_EQ(container.currentTime(), 0);
}

// ---- Gestures

namespace {

PageInputEvent overKLine(const ModePage& p, PageInputEvent::Kind kind, double at)
{
    PageInputEvent event;
    event.kind = kind;
    event.timestamp = at;
    // The point (50, 50) inside the K-line double, in global coordinates, as the gesture handlers
    // locate events.
    event.globalPosition = p.doubles.kline->mapToGlobal(QPointF(50, 50));
    return event;
}

PageInputEvent pinch(const ModePage& p, double magnification, double at)
{
    PageInputEvent event = overKLine(p, PageInputEvent::Kind::Magnify, at);
    event.magnification = magnification;
    return event;
}

PageInputEvent scroll(const ModePage& p, double precise, double coarse, double at)
{
    PageInputEvent event = overKLine(p, PageInputEvent::Kind::Scroll, at);
    // The precise delta sets the steps moved; the coarse delta only decides whether the scroll
    // acts.
    event.scrollingDeltaX = precise;
    event.deltaX = coarse;
    return event;
}

} // namespace

TEST(AGuPageContainerController, PinchesZoomNoSoonerThanTheirIntervalAndFromASmallestSize)
{
    ModePage p(&FamilyMenuOutlets::riKBtn);
    // The first pinch zooms in and sets the gesture time to 10.0.
    p.container->passMagnifyToGeGuWithEvent(pinch(p, 0.3, 10.0));
    EXPECT_EQ(p.container->currentTime(), 10.0);
    // Only 0.05 after the last accepted pinch, so ignored.
    p.container->passMagnifyToGeGuWithEvent(pinch(p, 0.3, 10.05));
    // Late enough, but a magnification of 0.005 is too small, so ignored; the time stays 10.0.
    p.container->passMagnifyToGeGuWithEvent(pinch(p, 0.005, 10.2));
    EXPECT_EQ(p.container->currentTime(), 10.0) << "ignored pinches leave the time";
    // 0.1 after 10.0 is enough and 0.02 is large enough: zoom in, time 10.1; then -0.02 at 10.3
    // zooms out.
    p.container->passMagnifyToGeGuWithEvent(pinch(p, 0.02, 10.1));
    p.container->passMagnifyToGeGuWithEvent(pinch(p, -0.02, 10.3));
    EXPECT_EQ(p.doubles.log,
              QStringList({u"kline zoomInKLine"_s, u"kline zoomInKLine"_s, u"kline zoomOutKLine"_s}));
    EXPECT_EQ(p.container->currentTime(), 10.3);
}

TEST(AGuPageContainerController, HorizontalScrollsPageTheKLineByThePreciseDelta)
{
    ModePage p(&FamilyMenuOutlets::riKBtn);
    p.container->passScrollingToGeGuWithEvent(scroll(p, 12.0, 1, 3.0));
    p.container->passScrollingToGeGuWithEvent(scroll(p, -4.9, -1, 3.01));
    EXPECT_EQ(p.container->currentTime(), 3.01) << "no interval applies, and 0 steps still count";
    p.container->passScrollingToGeGuWithEvent(scroll(p, -26.0, -2, 3.02));
    p.container->passScrollingToGeGuWithEvent(scroll(p, 30.0, 0, 3.5));
    // The precise deltas 12.0, -4.9 and -26.0 move the K-line by -2, 0 and 5 steps; the scroll
    // with a coarse delta of 0 at 3.5 moves nothing.
    EXPECT_EQ(p.doubles.log, QStringList({u"kline moveKLineWithSteps -2"_s, u"kline moveKLineWithSteps 0"_s,
                                          u"kline moveKLineWithSteps 5"_s}));
    EXPECT_EQ(p.container->currentTime(), 3.02) << "a zero coarse delta does nothing";
}

TEST(AGuPageContainerController, GesturesOutsideTheKLineOrOutsideAKLineModeAreIgnored)
{
    ModePage kline(&FamilyMenuOutlets::riKBtn);
    PageInputEvent outside = pinch(kline, 0.5, 10);
    // The point (-10, 50) lies left of the K-line, outside it.
    outside.globalPosition = kline.doubles.kline->mapToGlobal(QPointF(-10, 50));
    kline.container->passMagnifyToGeGuWithEvent(outside);
    PageInputEvent away = scroll(kline, 20, 1, 11);
    away.globalPosition = outside.globalPosition;
    kline.container->passScrollingToGeGuWithEvent(away);
    EXPECT_TRUE(kline.doubles.log.isEmpty());

    // The intraday mode has no K-line to take gestures, so the time stays 0.
    ModePage intraday;
    intraday.container->passMagnifyToGeGuWithEvent(pinch(intraday, 0.5, 10));
    intraday.container->passScrollingToGeGuWithEvent(scroll(intraday, 20, 1, 11));
    EXPECT_TRUE(intraday.doubles.log.isEmpty());
    EXPECT_EQ(intraday.container->currentTime(), 0);
}

// ---- Web pages

TEST(AGuPageContainerController, F10LoadsTheCompanyProfileInPlaceOfTheCharts)
{
    ModePage p;
    // The space and the ampersand must be percent-encoded in the page's path, giving
    // "/f10/60%2000%261".
    p.show(u"60 00&1"_s, u"USHA"_s);
    p.doubles.log.clear();
    p.spy.clear();
    p.container->geguClick(p.container->companyProfileButton());

    ASSERT_NE(p.doubles.webView, nullptr);
    EXPECT_EQ(p.doubles.webView->loaded, QList<QUrl>{QUrl(p.http.baseAddress() + u"/f10/60%2000%261"_s)});
    EXPECT_EQ(p.selected(), p.menu().geguZiliaoBtn.data());
    // Leaving for the web page drops the orders of both charts and removes them, in this order,
    // and asks for no data.
    EXPECT_EQ(p.doubles.log.mid(0, 4), QStringList({u"fenshi deleteOrder"_s, u"fenshi remove"_s,
                                                     u"kline deleteOrder"_s, u"kline remove"_s}));
    EXPECT_TRUE(p.doubles.log.filter(u"requestData"_s).isEmpty());
    EXPECT_EQ(p.spy.count(AppNotification::closeHistoryFSNotification), 1);
    EXPECT_TRUE(p.doubles.fenshi->isHidden() && p.doubles.kline->isHidden() && p.doubles.header->headerView()->isHidden());
    EXPECT_TRUE(p.doubles.webView->isVisible());
    // The web holder fills the chart area from its top-left corner.
    EXPECT_EQ(FrameConversion::frame(p.outlets().viewForWebView), QRectF(QPointF(0, 0), p.frames().chartArea.size()));
    EXPECT_TRUE(p.outlets().showAndHideRightBtn->isHidden());
    EXPECT_EQ(p.frames().chartArea, QRectF(0, 0, 1000, 670)) << "the panes move as the pane model says";

    p.show(u"600036"_s, u"USHA"_s);
    EXPECT_EQ(p.doubles.webView->loaded.constLast(), QUrl(p.http.baseAddress() + u"/f10/600036"_s))
        << "a page update loads the new stock's page";
    EXPECT_TRUE(p.doubles.log.filter(u"requestData"_s).isEmpty()) << "no chart is asked for";
}

TEST(AGuPageContainerController, TheCompanyProfileTipShowsOncePerUserForFiveSeconds)
{
    ModePage p;
    p.press(&FamilyMenuOutlets::geguZiliaoBtn);
    QVHUDTipsWindowController* tips = p.container->hudTipsWC();
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(tips->window()->isVisible());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(tips->window()->geometry().center(), screen.center());
    // The tip's flag is stored as 1 on its first showing; it is what stops a second one.
    EXPECT_EQ(UserDefaults(p.dir.filePath(u"defaults.ini"_s)).integerForKey(u"F10SkinChangeTipsFlag"_s), 1);
    // Still shown at 4999 ms and gone at 5000 ms.
    p.timers.advance(4999ms);
    EXPECT_TRUE(tips->window()->isVisible());
    p.timers.advance(1ms);
    EXPECT_FALSE(tips->window()->isVisible());

    p.press(&FamilyMenuOutlets::zhenGuBtn);
    p.press(&FamilyMenuOutlets::geguZiliaoBtn);
    EXPECT_FALSE(tips->window()->isVisible()) << "a second visit shows none";
    // No timer is left running after the second visit.
    EXPECT_EQ(p.timers.activeTimerCount(), 0);
}

TEST(AGuPageContainerController, F9FromAnotherPageSwitchesToTheDiagnosisAndTheKeyGoesOn)
{
    ModePage p(&FamilyMenuOutlets::riKBtn);
    QWidget other;
    int presses = 0;
    struct Counter : QObject
    {
        int* presses;
        explicit Counter(int* count) : presses(count) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress)
                ++*presses;
            return false;
        }
    } counter(&presses);
    other.installEventFilter(&counter);
    QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    // F9 goes to an unrelated widget; the page still switches and the widget still gets the key,
    // so the page does not consume it.
    QApplication::sendEvent(&other, &f9);

    EXPECT_EQ(presses, 1);
    EXPECT_EQ(p.selected(), p.menu().zhenGuBtn.data());
    ASSERT_NE(p.doubles.webView, nullptr);
    EXPECT_EQ(p.doubles.webView->loaded, QList<QUrl>{QUrl(p.http.baseAddress() + u"/diagnosis/600000"_s)});
    EXPECT_EQ(p.container->hudTipsWC(), nullptr) << "the diagnosis shows no tip";
}

TEST(AGuPageContainerController, NewWindowsOfThePagesGoToTheBrowserForHttpAndHttpsOnly)
{
    ModePage p(&FamilyMenuOutlets::geguZiliaoBtn);
    // Shared check with an https address of the page's own kind.
    family_page::expectNewWindowsGoToTheBrowserForHttpAndHttpsOnly(p, u"https://www.qovan.example/f10/600000"_s);
}

// ---- Ex-rights end to end

TEST(AGuPageContainerController, TheChosenExRightsStateTravelsOnEveryRequestOfTheRealKLine)
{
    using namespace kline_chart;
    FakeQuoteLoginService login;
    RecordingSelfStock selfStock;
    OpenModalRunner modalRunner;
    AGuPage p;
    // A fixed server time, so the chart's requests do not depend on the clock.
    login.setServerTime(shanghaiSeconds(2024, 3, 4, 10, 0));
    AGuPageContainerController::Parts parts = p.parts();
    KlineGraphView* chart = nullptr;
    parts.children.makeKLineChart = [&] {
        chart = new KlineGraphView(nullptr, &p.service, &login, &p.timers, &selfStock, &modalRunner);
        return chart;
    };
    AGuPageContainerController container(std::move(parts), nullptr, &p.center);
    container.view()->show();
    container.setParams(QVariantMap{{u"StockCode"_s, u"600000"_s}, {u"Market"_s, u"USHA"_s}});
    container.updatePageControllerView();
    container.menu().riKBtn->click();
    ASSERT_NE(chart, nullptr);
    // Collects the texts written for one request instance, Page or Refresh.
    const auto barRequests = [&](long instance) {
        QStringList texts;
        for (const FakeDataServiceWrite& write : p.service.writes())
            if (write.instance == instance)
                texts.append(write.text);
        return texts;
    };
    const auto chooseExRight = [&](int row) {
        container.kLineStateControlVC()->ex_rightControlBlock()(1);
        choose(container.exRightSubMenuVC(), row);
    };
    // Injects 50 day bars of USHA600000 as the answer to the page request, which lets the chart go
    // on to its refreshes.
    const auto answerFirstPage = [&] {
        const PCDBFileDataModel table(RecordTableBuilder::bars(dayBars(50), "USHA600000").build());
        p.service.injectRecords(Page, table.arrBody(), table.dicExt());
    };

    // Row 1 is forward. Clearing the writes and pressing day K again makes the chart request anew
    // under the chosen state.
    chooseExRight(1);
    p.service.clearRecords();
    container.menu().riKBtn->click();
    answerFirstPage();
    // Four seconds lets at least one refresh go out, which the assertion just below checks for.
    p.timers.advance(4s);
    const QStringList pages = barRequests(Page);
    const QStringList refreshes = barRequests(Refresh);
    ASSERT_FALSE(pages.isEmpty());
    ASSERT_FALSE(refreshes.isEmpty()) << p.service.writtenTexts().join(u'\n').toStdString();
    for (const QString& text : pages + refreshes)
        EXPECT_TRUE(text.endsWith(u"&fuquan=Q"_s)) << text.toStdString();

    // Row 0 removes the state, so no request may carry a fuquan fragment.
    chooseExRight(0);
    p.service.clearRecords();
    container.menu().riKBtn->click();
    answerFirstPage();
    p.timers.advance(4s);
    ASSERT_FALSE(barRequests(Page).isEmpty());
    ASSERT_FALSE(barRequests(Refresh).isEmpty());
    for (const QString& text : barRequests(Page) + barRequests(Refresh))
        EXPECT_FALSE(text.contains(u"fuquan"_s)) << text.toStdString();
}

// ---- The web engine behind the web view

TEST(AGuPageContainerController, TheEnginesPagesOpenNewWindowsInTheBrowserForWebAddressesOnly)
{
    AGuPage p;
    AGuPageContainerController::Parts parts = p.parts();
    // The real web view factory, so a real web engine loads the page from the test server.
    parts.children.makeWebView = AGuPageContainerController::programChildren().makeWebView;
    AGuPageContainerController container(std::move(parts), nullptr, &p.center);
    container.view()->show();
    container.setParams(QVariantMap{{u"StockCode"_s, u"600000"_s}, {u"Market"_s, u"USHA"_s}});
    container.updatePageControllerView();
    UrlOpenerCapture browser;
    container.geguClick(container.companyProfileButton());
    auto* web = qobject_cast<QWebEngineView*>(container.webViewForGeGu()->webWidget());
    ASSERT_NE(web, nullptr);
    // The page's title shows that the engine loaded it; up to 30 seconds is allowed.
    ASSERT_TRUE(waitFor([&] { return web->title() == u"个股资料 600000"_s; }, 30s)) << web->title().toStdString();
    const QUrl page = web->url();
    EXPECT_EQ(page, QUrl(p.http.baseAddress() + u"/f10/600000"_s));

    bool done = false;
    // Opens a file address, a custom-scheme address and an https address in new windows, then
    // navigates the page itself to a custom scheme.
    web->page()->runJavaScript(u"window.open('file:///etc/passwd'); window.open('qovantest://launch?secret=1');"
                               "window.open('https://www.qovan.example/w'); location.href = 'qovantest://go';"_s,
                               [&](const QVariant&) { done = true; });
    ASSERT_TRUE(waitFor([&] { return done && !browser.urls().isEmpty(); }, 10s));
    // Only the https window reaches the browser, and the custom-scheme navigation leaves the page
    // where it was.
    EXPECT_EQ(browser.urls(), QList<QUrl>{QUrl(u"https://www.qovan.example/w"_s)});
    EXPECT_EQ(web->url(), page) << "the page stays";
}
