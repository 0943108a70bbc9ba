/*
 * Tests the sub-menu controllers built on QVSubMenuViewController: which row a button title
 * checks, and how a choice reaches a delegate or a notification. They also check the busy spinner
 * shown around a choice and the size and position of a popover holding a menu. Helpers either
 * select a row's item directly or click it with a real mouse event, and two host classes record
 * what the menus call. Spinners go away only when queued events run, so tests check them before
 * and after processEvents.
 */
#include "GUI_Layer/ViewController/ExRightSubMenuViewController.h"
#include "GUI_Layer/ViewController/ExRightSwitchDelegate.h"
#include "GUI_Layer/ViewController/GeGuSubMenuDelegate.h"
#include "GUI_Layer/ViewController/GeguSubMenuViewController.h"
#include "GUI_Layer/ViewController/HuShenAStockSubMenuViewController.h"
#include "GUI_Layer/ViewController/ShowInfoSubMenuController.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Popover.h"
#include "Public/AppNotifications.h"

#include "NotificationSpy.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QProgressBar>
#include <QScreen>
#include <QTest>

namespace {

// Collects the rows whose check mark is set, in ascending order, for comparison with the expected
// rows.
std::vector<int> checkedRows(const QVSubMenuViewController& menu)
{
    std::vector<int> rows;
    for (int row = 0; row < menu.subMenuTable()->count(); ++row) {
        if (menu.hasCheckMark(row))
            rows.push_back(row);
    }
    return rows;
}

// Selecting the item directly drives the menu's selection handling without a mouse event or a
// shown view.
void choose(QVSubMenuViewController& menu, int row)
{
    menu.subMenuTable()->item(row)->setSelected(true);
}

// Shows the list so the item has an on-screen rect, then clicks its centre through the viewport,
// the same path a user's click takes.
void click(QVSubMenuViewController& menu, int row)
{
    QListWidget* table = menu.subMenuTable();
    table->show();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(row)).center());
}

// Records each choice with whether the menu's spinner showed at that moment.
class CycleHost : public QObject, public GeGuSubMenuDelegate
{
public:
    // Stores the row and whether the menu's spinner was already up when the call came; a null menu
    // records false.
    void callBackWhenItemSelected(qint64 row) override
    {
        rows.push_back(row);
        spinnerShown.push_back(menu && menu->isProgressIndicatorShown());
    }
    GeguSubMenuViewController* menu = nullptr;
    std::vector<qint64> rows;
    std::vector<bool> spinnerShown;
};

class ExRightHost : public QObject, public ExRightSwitchDelegate
{
public:
    // handles sets what handlesExRightSubMenuItemSelected answers; rows are recorded whenever
    // exRightSubMenuItemSelected is called.
    explicit ExRightHost(bool handles)
        : handles(handles)
    {
    }
    bool handlesExRightSubMenuItemSelected() const override { return handles; }
    void exRightSubMenuItemSelected(qint64 row) override { rows.push_back(row); }
    bool handles;
    std::vector<qint64> rows;
};

} // namespace

TEST(GeguSubMenuViewController, ChecksTheRowOfTheButtonTitle)
{
    // The seven titles map to rows 0 to 6. Matching is exact, so a title outside the seven, an
    // empty title or one with a leading space checks no row.
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"1分钟", {0}}, {"5分钟", {1}}, {"15分钟", {2}}, {"周K", {3}}, {"月K", {4}},
        {"季K", {5}},   {"年K", {6}},   {"日K", {}},     {"", {}},     {" 季K", {}},
    };
    for (const auto& [title, rows] : cases) {
        GeguSubMenuViewController menu;
        menu.setBtnTitle(QString::fromUtf8(title));
        menu.view();
        EXPECT_EQ(menu.subMenuTable()->count(), 7);
        EXPECT_EQ(checkedRows(menu), rows) << title;
    }
}

TEST(GeguSubMenuViewController, RowsMapToCycleIdsBothWays)
{
    // Row i maps to ids[i] and back; out-of-range rows give 0 and unknown ids give NoRow.
    const qint64 ids[] = {15, 16, 17, 11, 12, 13, 14};
    for (qint64 row = 0; row < 7; ++row) {
        EXPECT_EQ(GeguSubMenuViewController::cycleIdOfRow(row), ids[row]);
        EXPECT_EQ(GeguSubMenuViewController::rowOfCycleId(ids[row]), row);
    }
    EXPECT_EQ(GeguSubMenuViewController::cycleIdOfRow(-1), 0);
    EXPECT_EQ(GeguSubMenuViewController::cycleIdOfRow(7), 0);
    EXPECT_EQ(GeguSubMenuViewController::rowOfCycleId(5), QVSubMenuViewController::NoRow);
    EXPECT_EQ(GeguSubMenuViewController::titles().at(3), QStringLiteral("周K"));
}

TEST(GeguSubMenuViewController, ChoosingACycleCallsTheDelegateWhileTheSpinnerShowsThenRemovesIt)
{
    CycleHost host;
    GeguSubMenuViewController menu;
    host.menu = &menu;
    menu.setBtnTitle(QStringLiteral("季K"));
    menu.setSubMenudelegate(&host);
    menu.view()->show();

    choose(menu, 3);

    // The delegate gets row 3 (cycle id 11) while the spinner shows, and row 3 alone is checked
    // rather than the title's row 5.
    EXPECT_EQ(host.rows, std::vector<qint64>{3});
    EXPECT_EQ(host.spinnerShown, std::vector<bool>{true});
    EXPECT_EQ(GeguSubMenuViewController::cycleIdOfRow(host.rows.front()), 11);
    EXPECT_EQ(menu.subSelectedIndex(), 3);
    EXPECT_EQ(checkedRows(menu), std::vector<int>{3});
    ASSERT_TRUE(menu.isProgressIndicatorShown());
    // The spinner sits 8 px up and left of the view's centre.
    const QPoint centre(menu.view()->width() / 2 - 8, menu.view()->height() / 2 - 8);
    EXPECT_EQ(menu.progressIndicator()->pos(), centre);

    // Running queued events removes the spinner without calling the delegate a second time.
    QCoreApplication::processEvents();

    EXPECT_FALSE(menu.isProgressIndicatorShown());
    EXPECT_EQ(host.rows.size(), 1u);
}

TEST(GeguSubMenuViewController, AGoneDelegateIsNotCalled)
{
    // The host is destroyed before the choice and must not be called; the index still moves, and
    // the spinner is gone once events run.
    GeguSubMenuViewController menu;
    {
        CycleHost host;
        menu.setSubMenudelegate(&host);
    }
    menu.view();
    choose(menu, 0);

    EXPECT_EQ(menu.subSelectedIndex(), 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(menu.isProgressIndicatorShown());
}

TEST(ExRightSubMenuViewController, ChecksOnlyTheExactTitle)
{
    // A title must match exactly, including the two leading spaces of each menu entry.
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"  除权", {0}}, {"  前复权", {1}}, {"  后复权", {2}},
        {"前复权", {}},  {"除权", {}},      {" 前复权", {}},  {"", {}},
    };
    for (const auto& [title, rows] : cases) {
        ExRightSubMenuViewController menu;
        menu.setBtnTitle(QString::fromUtf8(title));
        menu.view();
        // The menu's items are exactly its titles, in order.
        EXPECT_EQ(menu.subMenuItemsArray(), ExRightSubMenuViewController::titles());
        EXPECT_EQ(checkedRows(menu), rows) << title;
    }
}

TEST(ExRightSubMenuViewController, ACheckMarkMovesWhetherOrNotTheDelegateHandlesTheChoice)
{
    for (const bool handles : {true, false}) {
        ExRightHost host(handles);
        ExRightSubMenuViewController menu;
        menu.setBtnTitle(QStringLiteral("  除权"));
        menu.setSwitchDelegate(&host);
        menu.view();

        // The check moves to row 2 either way; exRightSubMenuItemSelected is called only when the
        // host says it handles the choice.
        choose(menu, 2);

        EXPECT_EQ(checkedRows(menu), std::vector<int>{2}) << handles;
        EXPECT_EQ(menu.subSelectedIndex(), 2);
        EXPECT_EQ(host.rows, handles ? std::vector<qint64>{2} : std::vector<qint64>{}) << handles;
    }
}

// A menu of three rows opens as three rows under its button, not as a list's default 256 x 192.
TEST(QVSubMenuViewController, APopOverTakesTheMenusOwnSizeUnderItsButton)
{
    // The button sits at the centre of the available screen area, leaving the popover room below
    // it.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget button(nullptr, Qt::FramelessWindowHint);
    button.setGeometry(QRect(area.center(), QSize(20, 18)));
    button.show();
    ExRightSubMenuViewController menu;
    Popover popover;
    popover.setContentViewController(&menu);
    popover.showRelativeTo(&button);
    ASSERT_TRUE(popover.isShown());
    const QRect shown = popover.panel()->geometry();
    const int frame = menu.subMenuTable()->frameWidth();
    // Width is 100, and height is three 22 px rows plus the list frame at top and bottom: 66 + 2 ×
    // frame.
    EXPECT_EQ(shown.size(), QSize(100, 3 * 22 + 2 * frame));
    // The top is one pixel past the button's inclusive bottom edge, so the popover sits flush
    // under the button, centred on it within 1 px.
    EXPECT_EQ(shown.top(), button.geometry().bottom() + 1);
    EXPECT_NEAR(shown.center().x(), button.geometry().center().x(), 1);
    EXPECT_TRUE(area.contains(shown));
    const QListWidget* list = menu.subMenuTable();
    // Each row must lie wholly inside the viewport, so no row is cut off.
    for (int row = 0; row < 3; ++row) {
        const QRect rowArea = list->visualItemRect(list->item(row));
        EXPECT_GE(rowArea.top(), 0) << row;
        EXPECT_LE(rowArea.bottom(), list->viewport()->height() - 1) << row << ": every row whole";
    }
}

TEST(HuShenAStockSubMenuViewController, AClickPostsTheRowNumberAsText)
{
    NotificationCenter center;
    NotificationSpy spy(center, {QString(AppNotification::SwitchHuSheAGuSubTableNotification)});
    HuShenAStockSubMenuViewController menu(&center);
    menu.view();
    // Six items. A click on row 4 posts the switch notification once with the text "4" as its
    // object, checks no row, and shows the spinner until queued events run.
    EXPECT_EQ(menu.subMenuItemsArray().size(), 6);
    EXPECT_EQ(menu.subMenuItemsArray().last(), QStringLiteral("风险警示股"));

    click(menu, 4);

    EXPECT_EQ(spy.count(QString(AppNotification::SwitchHuSheAGuSubTableNotification)), 1);
    EXPECT_EQ(spy.lastObject(QString(AppNotification::SwitchHuSheAGuSubTableNotification)), QVariant(QStringLiteral("4")));
    EXPECT_TRUE(checkedRows(menu).empty());
    EXPECT_TRUE(menu.isProgressIndicatorShown());
    QCoreApplication::processEvents();
    EXPECT_FALSE(menu.isProgressIndicatorShown());
}

TEST(ShowInfoSubMenuController, AClickDoesNothing)
{
    // Spies on the shared center because this menu is built without a center argument; the click
    // must post nothing there.
    NotificationCenter& center = NotificationCenter::sharedInstance();
    NotificationSpy spy(center, {QString(AppNotification::SwitchHuSheAGuSubTableNotification)});
    ShowInfoSubMenuController menu;
    menu.view();

    click(menu, 0);

    EXPECT_EQ(menu.subMenuItemsArray(), QStringList{QStringLiteral("信息地雷")});
    EXPECT_TRUE(spy.posts().empty());
    EXPECT_TRUE(checkedRows(menu).empty());
    EXPECT_FALSE(menu.isProgressIndicatorShown());
    // No row ends up checked or selected; subSelectedIndex stays NoRow.
    EXPECT_EQ(menu.subSelectedIndex(), QVSubMenuViewController::NoRow);
}
