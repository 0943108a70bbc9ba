/*
 * Drives the US market container offscreen, with recording list doubles, real chart views and a
 * fake data service. It checks what a selected row does to the charts, the header strip and the
 * title block. The UsContainer fixture declares the notification centre and the parts before the
 * controller. Members are built in declaration order, so both exist when their addresses are
 * passed in. The fixture also keeps every title record the controller hands to its reload block.
 * The tests cover start-up, well-formed and malformed row records, the tab buttons, the
 * right-column toggle, the theme and leaving the screen.
 */
#include "GUI_Layer/ViewController/MeiGuContainerController.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVTabbarController.h"
#include "GUI_Layer/AppKit/QVThemeManager.h"
#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/Drawing/IndexTitleView.h"
#include "GUI_Layer/Drawing/KlineGraphView.h"
#include "GUI_Layer/Drawing/TitleTextField.h"
#include "GUI_Layer/ViewController/RightChartColumn.h"
#include "Platform/NotificationCenter.h"

#include "CandlestickColumnLeaving.h"
#include "FakeContainerParts.h"
#include "QStringPrinting.h"
#include "RecordingMeiGuList.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Class name of the all-US-stocks list. It is the tab shown at start-up, and select() always goes
// through its double.
const QString AllMeiGu = u"AllMeiGuTableViewController"_s;
// A whole six-entry title record, with the market last. The header tests compare the received
// record against it entry by entry, so it must keep this shape.
const QVariantList AppleTitle{u"苹果"_s, u"AAPL"_s, 189.84, 0.5, 0.95, u"UNQS"_s};

// Builds a row record in the order the container reads it: code, market, list key, title record.
QVariantList usRecord(const QVariant& code, const QVariant& market, const QVariant& key, const QVariant& title)
{
    return {code, market, key, title};
}

// The container over US list doubles and real charts on the fake data service, loaded and
// shown offscreen.
struct UsContainer
{
    // The controller is built in the initialiser list even though it is the last member. Members
    // are initialised in declaration order, so center and parts already exist here.
    UsContainer()
        : controller(nullptr, &center, &parts)
    {
        // Installed before show(), so the placeholder record sent on appearing is caught. A block
        // set after show() would miss it, and the start-up test expects exactly that one record.
        controller.setReloadFSTitleBlock([this](const QVariantList& title) { titles.append(QVariant(title)); });
        // Showing runs the appearance path, so the first list's appearances counter reaches 1. The
        // leaving tests also rely on the view having been shown before it is hidden.
        controller.view()->show();
    }

    // The double the fake parts made for that list class; the parts make one for each class.
    RecordingMeiGuList* list(const QString& className) const { return parts.meiGuList(className); }
    // Null when the tab bar's current list is not a recording double.
    RecordingMeiGuList* onShow() const { return qobject_cast<RecordingMeiGuList*>(controller.currentTableVC()); }
    RightChartColumn& column() { return controller.rightColumn(); }
    // The header strip above the charts. It reads "--" before any stock, otherwise a space, the
    // cycle name, a space and the stock name when that name is text.
    QString strip() { return column().indexTitleView()->indexNameAndStockTF()->text(); }
    // Selection always goes through the all-stocks list's double. The test fails at once when its
    // select() returns false.
    void select(const QVariantList& record) { ASSERT_TRUE(list(AllMeiGu)->select(record)); }
    // Selected states of the three tab buttons, in tab order: all US stocks, China concept, well
    // known.
    QList<bool> highlights()
    {
        return {controller.allMeiGuBtn()->isSelected(), controller.zhongGaiGuBtn()->isSelected(),
                controller.wellKnownBtn()->isSelected()};
    }

    // Declared before the controller so that it is destroyed after it.
    NotificationCenter center;
    FakeContainerParts parts;
    // Every record passed to the reload-title block, in order, starting with the placeholder sent
    // on showing.
    QVariantList titles;
    MeiGuContainerController controller;
};

} // namespace

TEST(MeiGuContainerController, LoadsOnAllUsStocksWithEmptyCharts)
{
    UsContainer c;
    EXPECT_EQ(c.controller.meiGuTabbarController()->selectedIndex(), 0u);
    ASSERT_NE(c.onShow(), nullptr);
    EXPECT_EQ(c.onShow()->standsFor(), AllMeiGu);
    EXPECT_EQ(c.onShow()->appearances, 1);
    // One double per list class, all made at start-up rather than on the first switch to a tab.
    EXPECT_EQ(c.parts.listsMade(), 3);
    EXPECT_EQ(c.highlights(), (QList<bool>{true, false, false}));
    for (const QString& className : MeiGuContainerController::listClasses())
        EXPECT_TRUE(c.list(className)->seletedRowDidChangedBlock()) << className.toStdString();

    EXPECT_EQ(c.column().fenShiView()->instanceId(), QuoteInstanceIds::MeiGuIntraday);
    EXPECT_EQ(c.column().kLineView()->instanceId(), QuoteInstanceIds::MeiGuKLine);
    EXPECT_TRUE(c.column().kLineView()->disableKLineSettingBtn());
    EXPECT_TRUE(c.column().indexTitleView()->averageLineTypeTF()->isHidden());
    EXPECT_EQ(c.strip(), u"--"_s);
    // With no stock, the empty charts must not write anything to the service.
    EXPECT_TRUE(c.parts.service.writes().isEmpty());
    // Only the placeholder arrives on showing: a list of five "-" texts.
    EXPECT_EQ(c.titles, QVariantList{QVariant(QVariantList(5, u"-"_s))});
}

TEST(MeiGuContainerController, RecordPointsBothChartsAtTheStock)
{
    UsContainer c;
    c.select(usRecord(u"AAPL"_s, u"UNQS"_s, u"MeiGuStock"_s, AppleTitle));
    // The order is checked, not just the set. A push delete for the code comes first, then one
    // request under each of three instances, and the push add comes last.
    EXPECT_EQ(c.parts.service.shortForms(),
              (QStringList{u"id=10101&instance=20011&action=delete&codelist=AAPL"_s,
                           u"id=1&instance=482002&codelist=AAPL"_s, u"id=3&instance=241001&code=AAPL"_s,
                           u"id=5&instance=241002&code=AAPL"_s,
                           u"id=10131&instance=20010&action=add&codelist=AAPL"_s}));
    // After a selection the k-line keeps cycle 5, and the strip below names the cycle before the
    // stock.
    EXPECT_EQ(c.column().kLineView()->currentKLineCycleType(), 5u);
    EXPECT_EQ(c.strip(), u" 日线 苹果"_s);
    EXPECT_EQ(c.titles.last().toList(), AppleTitle);
}

// The China-concept and well-known lists have no change before a push, so their title record
// stops after the price: the header still gets the stock, with the rest marked as no value.
TEST(MeiGuContainerController, TheHeaderFollowsAStockWhoseRowHasNoChangeYet)
{
    // Each case pairs a title record as a list may send it with the record the header block must
    // receive. Missing entries from the price on are filled with the no-value marker 4294967295.0,
    // and the sixth entry is the market.
    const struct
    {
        const char* name;
        QVariantList title;
        QVariantList shown;
    } cases[] = {
        {"price, no change", {u"苹果"_s, u"AAPL"_s, 189.84},
         {u"苹果"_s, u"AAPL"_s, 189.84, 4294967295.0, 4294967295.0, u"UNQS"_s}},
        {"no price", {u"苹果"_s, u"AAPL"_s}, {u"苹果"_s, u"AAPL"_s, 4294967295.0, 4294967295.0, 4294967295.0, u"UNQS"_s}},
        {"whole", AppleTitle, AppleTitle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh container per case, so titles.last() can only come from this case's selection.
        UsContainer container;
        container.select(usRecord(u"AAPL"_s, u"UNQS"_s, u"MeiGuStock"_s, c.title));
        EXPECT_EQ(container.column().fenShiView()->stockCode(), u"AAPL"_s);
        EXPECT_EQ(container.titles.last().toList(), c.shown);
    }
}

TEST(MeiGuContainerController, NameThatIsNotATextStillMovesTheCharts)
{
    // A title whose first entry is a number still moves both charts and sends requests. Only the
    // strip loses the name, and the record reaches the header block as it came, without padding.
    UsContainer c;
    const QVariantList title{189.84, u"AAPL"_s};
    c.select(usRecord(u"AAPL"_s, u"UNQS"_s, u"MeiGuStock"_s, title));
    EXPECT_EQ(c.column().fenShiView()->stockCode(), u"AAPL"_s);
    EXPECT_EQ(c.column().kLineView()->stockCode(), u"AAPL"_s);
    EXPECT_TRUE(c.parts.service.shortForms().contains(u"id=3&instance=241001&code=AAPL"_s));
    EXPECT_EQ(c.strip(), u" 日线 "_s);
    EXPECT_EQ(c.titles.last().toList(), title) << "the title record as it came";
}

// A code or market that is not a QString is not converted: the chart gets empty text for that
// field.
TEST(MeiGuContainerController, CodeOrMarketThatIsNotATextReachesTheChartsEmpty)
{
    const struct {
        const char* what;
        QVariant code;
        QVariant market;
    } cases[] = {
        {"numeric code", 600000, u"UNQS"_s},
        {"code as bytes", QByteArray("AAPL"), u"UNQS"_s},
        {"market as a list", u"AAPL"_s, QVariantList{u"UNQS"_s}},
        {"numeric market", u"AAPL"_s, 7},
    };
    for (const auto& each : cases) {
        UsContainer c;
        c.select(usRecord(each.code, each.market, u"MeiGuStock"_s, AppleTitle));
        // The numeric code and the bytes code are the non-text codes, and the charts then get an
        // empty code but the market. The other two cases have a non-text market, and the charts
        // then get the code with an empty market.
        const bool codeIsText = each.code.typeId() == QMetaType::QString;
        EXPECT_EQ(c.column().fenShiView()->stockCode(), codeIsText ? each.code.toString() : QString()) << each.what;
        EXPECT_EQ(c.column().kLineView()->market(), codeIsText ? QString() : u"UNQS"_s) << each.what;
        // A chart missing either its code or its market writes nothing, not even the push delete
        // that a good record sends first.
        EXPECT_TRUE(c.parts.service.writes().isEmpty()) << each.what << ": the charts send nothing";
        EXPECT_EQ(c.strip(), u" 日线 苹果"_s) << each.what;
        // The header is still updated, so titles holds the placeholder plus this record.
        EXPECT_EQ(c.titles.size(), 2) << each.what;
    }
}

TEST(MeiGuContainerController, RecordsOfOtherListsOrMalformedOnesChangeNothing)
{
    // Each case is rejected entirely. The key must be the text MeiGuStock, so another list's key
    // or the same letters as bytes count like a short record. The title record must be a non-empty
    // list.
    const struct {
        const char* what;
        QVariantList record;
    } cases[] = {
        {"three entries", {u"AAPL"_s, u"UNQS"_s, u"MeiGuStock"_s}},
        {"title record not an array", usRecord(u"AAPL"_s, u"UNQS"_s, u"MeiGuStock"_s, u"苹果"_s)},
        {"empty title record", usRecord(u"AAPL"_s, u"UNQS"_s, u"MeiGuStock"_s, QVariantList{})},
        {"a Hong Kong list's key", usRecord(u"00700"_s, u"UHKM"_s, u"GangGuStock"_s, AppleTitle)},
        {"key as bytes", usRecord(u"AAPL"_s, u"UNQS"_s, QByteArray("MeiGuStock"), AppleTitle)},
    };
    for (const auto& each : cases) {
        UsContainer c;
        c.select(each.record);
        EXPECT_TRUE(c.parts.service.writes().isEmpty()) << each.what;
        EXPECT_TRUE(c.column().fenShiView()->stockCode().isEmpty()) << each.what;
        EXPECT_EQ(c.strip(), u"--"_s) << each.what;
        // A rejected record leaves the container exactly as at start-up.
        EXPECT_EQ(c.titles.size(), 1) << each.what << ": only the placeholder";
    }
}

TEST(MeiGuContainerController, OnlyAButtonChangesTheHighlightsWhileAnySenderSelectsTheTab)
{
    UsContainer c;
    MeiGuContainerController& us = c.controller;
    us.zhongGaiGuBtn()->click();
    ASSERT_EQ(c.highlights(), (QList<bool>{false, true, false}));
    ASSERT_EQ(c.onShow(), c.list(u"ZhongGaiGuTableViewController"_s));

    // A widget that is not a button. Passing it or null to setSelectedItem leaves the highlights
    // where the China-concept click put them.
    QLabel notAButton;
    us.setSelectedItem(&notAButton);
    us.setSelectedItem(nullptr);
    EXPECT_EQ(c.highlights(), (QList<bool>{false, true, false}));

    // With a non-button sender, the handler still moves the tab bar to index 2 but not the
    // highlight. The highlights therefore stay on China concept while the well-known list is
    // shown.
    us.wellKnownBtnClicked(&notAButton);
    EXPECT_EQ(us.meiGuTabbarController()->selectedIndex(), 2u);
    EXPECT_EQ(c.highlights(), (QList<bool>{false, true, false}));
    RecordingMeiGuList* wellKnown = c.list(u"WellKnowMGTableViewController"_s);
    ASSERT_EQ(c.onShow(), wellKnown);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // Key presses and refreshes are forwarded only to the list currently shown, here once each to
    // the well-known list.
    us.keyDownFromSuper(&down);
    us.refreshAllModules();
    EXPECT_EQ(wellKnown->keys, QList<int>{Qt::Key_Down});
    EXPECT_EQ(wellKnown->refreshes, 1);

    us.allMeiGuBtnClicked(us.allMeiGuBtn());
    EXPECT_EQ(c.highlights(), (QList<bool>{true, false, false}));
    EXPECT_EQ(us.meiGuTabbarController()->selectedIndex(), 0u);
}

TEST(MeiGuContainerController, TwoTogglesRestoreListMenuBarAndColumn)
{
    UsContainer c;
    MeiGuContainerController& us = c.controller;
    const QRect listBefore = us.viewForTable()->geometry();
    const QRect barBefore = us.topView()->geometry();
    const QRect rightBefore = us.rightView()->geometry();
    // The toggle moves everything by the right column's own width.
    const int width = rightBefore.width();

    // Hiding widens the list and the menu bar by that width on the right and slides the column off
    // by the same amount.
    us.showAndHideRightView();
    EXPECT_EQ(us.viewForTable()->geometry(), listBefore.adjusted(0, 0, width, 0));
    EXPECT_EQ(us.topView()->geometry(), barBefore.adjusted(0, 0, width, 0));
    EXPECT_EQ(us.rightView()->geometry(), rightBefore.translated(width, 0));

    // Pending events are processed before the second toggle and before the checks, so each move
    // has taken effect when the frames are compared.
    QCoreApplication::processEvents();
    us.showAndHideRightView();
    QCoreApplication::processEvents();
    EXPECT_EQ(us.viewForTable()->geometry(), listBefore);
    EXPECT_EQ(us.topView()->geometry(), barBefore);
    EXPECT_EQ(us.rightView()->geometry(), rightBefore);
}

TEST(MeiGuContainerController, DarkThemeKeepsTheContainersOwnViewsWhite)
{
    QVThemeManager& themes = QVThemeManager::sharedInstance();
    const quint64 before = themes.themeType();
    // The dark theme holds only while the container is built and is restored at once, so later
    // tests start from the previous theme.
    themes.setThemeType(QVThemeManager::Black);
    UsContainer c;
    themes.setThemeType(before);

    // The container's own three areas stay white and the top bar keeps its light top border
    // whatever the theme.
    for (QVBaseView* area : {c.controller.topView(), c.controller.viewForTable(), c.controller.rightView()})
        EXPECT_EQ(area->backgroundColor(), QColor(255, 255, 255));
    EXPECT_TRUE(c.controller.topView()->topBorder());
    EXPECT_EQ(c.controller.topView()->borderColor(), QColor(226, 233, 239));
    ASSERT_NE(c.column().fenShiView()->plotItem(), nullptr);
    ASSERT_NE(c.column().kLineView()->plotItem(), nullptr);
}

TEST(MeiGuContainerController, LeavingCancelsAndUnregistersEveryChartHoldingACode)
{
    UsContainer c;
    c.select(usRecord(u"AAPL"_s, u"UNQS"_s, u"MeiGuStock"_s, AppleTitle));
    // Shared check: on hiding the view, the chart holding the code is cancelled and unregistered
    // with the service for that market and code.
    expectLeavingTakesTheWaitingChartsOff(c.parts, c.column(), c.controller.view(), QuoteInstanceIds::MeiGuIntraday,
                                          u"UNQS"_s, u"AAPL"_s);
}

TEST(MeiGuContainerController, LeavingWithEmptyChartsSendsNothing)
{
    UsContainer c;
    // With no stock selected, hiding writes nothing, yet the shown list is still told once that it
    // disappeared.
    c.controller.view()->hide();
    EXPECT_TRUE(c.parts.service.writes().isEmpty());
    EXPECT_EQ(c.list(AllMeiGu)->disappearances, 1);
}
