/*
 * Checks by pixel how QVTableView rows are painted: a QVTableRowView_Highlight delegate draws a
 * selected row's gradient, and a QVTableRowView_Hover lights the row under the pointer. It also
 * checks that QVScroller claims overlay compatibility only for its own class. Each test builds a
 * fresh Table, attaches a delegate or hover, drives selection or mouse moves, then reads pixels
 * from viewport snapshots. The Table fixture fixes the geometry, hides headers, grid and frame,
 * and paints the background white, so any non-white pixel comes from the code under test.
 */
#include "GUI_Layer/AppKit/QVScroller.h"
#include "GUI_Layer/AppKit/QVTableRowView_Highlight.h"
#include "GUI_Layer/AppKit/QVTableRowView_Hover.h"
#include "GUI_Layer/AppKit/QVTableView.h"

#include "InputAtRest.h"
#include "WidgetPixels.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTest>

namespace {

const QColor White(255, 255, 255);
// Both the header's section size and the unit that at() and hoverRow() use to turn a row index
// into a y coordinate; the middle of row 2 is 2 * 24 + 12 = 60.
constexpr int RowHeight = 24;

// A shown white table of four empty rows and two columns, whole rows selected; the pointer
// starts outside it.
struct Table
{
    // Declared first, so it is constructed before the window and view and destroyed after them.
    InputAtRest input;
    QWidget window;
    // Parented to window, so deleting the window deletes the view; it is never deleted on its own.
    QVTableView* view = new QVTableView(&window);
    QStandardItemModel model{4, 2};

    Table()
    {
        window.resize(220, 140);
        view->setGeometry(0, 0, 220, 140);
        view->setModel(&model);
        view->setBackgroundColor(White);
        view->setShowGrid(false);
        view->horizontalHeader()->hide();
        view->verticalHeader()->hide();
        view->verticalHeader()->setDefaultSectionSize(RowHeight);
        view->horizontalHeader()->setStretchLastSection(true);
        // Whole-row selection makes selectRow cover both columns, so pixels at x 10 and x 180 of
        // one row can be compared.
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setFrameShape(QFrame::NoFrame);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QImage rows() { return snapshot(*view->viewport()); }
    // dy defaults to the row's middle; dy 1 and RowHeight - 1 sample the row's top and bottom
    // edges, so at(10, 1, 1) reads y = 25.
    QColor at(int x, int row, int dy = RowHeight / 2) { return pixelAt(rows(), x, row * RowHeight + dy); }
    // Moves the pointer to the vertical middle of the row, for example y = 60 for row 2.
    void hoverRow(int row) { QTest::mouseMove(view->viewport(), QPoint(100, row * RowHeight + RowHeight / 2)); }
};

Gradient redToBlue()
{
    return Gradient(QColor(255, 0, 0), QColor(0, 0, 255));
}

} // namespace

TEST(QVTableRowView_Highlight, SelectedRowShowsTheGradientTopToBottom)
{
    Table table;
    QVTableRowView_Highlight highlight;
    highlight.setGradient(redToBlue());
    table.view->setItemDelegate(&highlight);

    table.view->selectRow(1);

    // Near the top the row is mostly red and near the bottom mostly blue, so the gradient runs
    // downward within the row.
    EXPECT_GT(table.at(10, 1, 1).red(), 200);
    EXPECT_GT(table.at(10, 1, RowHeight - 1).blue(), 200);
    // Equal pixels at both ends of the row show one gradient painted across the row rather than
    // one per cell.
    EXPECT_EQ(table.at(180, 1, 1), table.at(10, 1, 1)) << "one gradient across the whole row";
    EXPECT_EQ(table.at(10, 0), White);
}

TEST(QVTableRowView_Highlight, NoSelectionDrawnWithoutGradientOrHighlight)
{
    struct Case
    {
        const char* name;
        bool gradient;
        QVTableView::SelectionHighlightStyle style;
    };
    const Case cases[] = {
        {"no gradient", false, QVTableView::SelectionHighlightStyle::Regular},
        {"table without highlight", true, QVTableView::SelectionHighlightStyle::None},
    };
    // Each case gets its own table and delegate, so no selection or gradient carries over between
    // cases.
    for (const Case& c : cases) {
        Table table;
        QVTableRowView_Highlight highlight;
        if (c.gradient)
            highlight.setGradient(redToBlue());
        table.view->setSelectionHighlightStyle(c.style);
        table.view->setItemDelegate(&highlight);

        table.view->selectRow(1);

        // Both the middle and the top edge stay white, so neither a fill nor a gradient edge is
        // drawn.
        EXPECT_EQ(table.at(10, 1), White) << c.name;
        EXPECT_EQ(table.at(10, 1, 1), White) << c.name;
    }
}

TEST(QVTableRowView_Hover, DefaultColourGradientIsStrongestAtTheEnds)
{
    Table table;
    QVTableRowView_Hover hover;
    hover.attach(table.view);

    table.hoverRow(2);

    // ASSERT stops here because the pixel checks mean nothing if the hover tracks the wrong row.
    ASSERT_EQ(hover.mouseInsideRow(), 2);
    // Over white: the default colour at half strength at the ends, a fifth in the middle.
    EXPECT_TRUE(sameColor(table.at(0, 2), QColor(166, 166, 191), 3)) << describe(table.at(0, 2));
    // At the row's middle the tint is weaker than at its ends.
    EXPECT_TRUE(sameColor(table.at(110, 2), QColor(219, 219, 230), 3)) << describe(table.at(110, 2));
    EXPECT_TRUE(sameColor(table.at(219, 2), QColor(166, 166, 191), 3)) << describe(table.at(219, 2));
    EXPECT_EQ(table.at(0, 1), White);
}

TEST(QVTableRowView_Hover, LightsOnlyTheRowUnderTheMouse)
{
    Table table;
    QVTableRowView_Hover hover;
    hover.setBgColorForMouseEnter(QColor(255, 0, 0));
    hover.attach(table.view);

    // Moving from row 0 to row 1 must clear row 0's highlight, which the next check confirms.
    table.hoverRow(0);
    table.hoverRow(1);

    EXPECT_EQ(table.at(0, 0), White);
    // Red at half strength over white keeps red at 255 and brings green and blue to about 128.
    EXPECT_TRUE(sameColor(table.at(0, 1), QColor(255, 128, 128), 2)) << describe(table.at(0, 1));
    // A Leave event on the viewport resets the tracked row to -1 and removes the tint.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(table.view->viewport(), &leave);
    EXPECT_EQ(hover.mouseInsideRow(), -1);
    EXPECT_EQ(table.at(0, 1), White);
}

TEST(QVTableRowView_Hover, SelectedRowDrawsLikeAnyOther)
{
    Table table;
    QVTableRowView_Hover hover;
    hover.attach(table.view);
    table.hoverRow(1);
    const QImage unselected = table.rows();

    table.view->selectRow(1);

    // Selecting the hovered row changes no pixel, so with the hover attached, selection adds no
    // painting of its own.
    EXPECT_EQ(table.rows(), unselected);
}

// The viewport still sends events while the table is destroyed; they must not reach into the
// half-destroyed table (the sanitizer build catches the bad cast).
TEST(QVTableRowView_Hover, ATableDestroyedWhileARowIsLitLeavesTheHoverUsable)
{
    // Declared outside the block so it outlives the table it was attached to.
    QVTableRowView_Hover hover;
    {
        Table table;
        hover.attach(table.view);
        table.hoverRow(2);
        ASSERT_EQ(hover.mouseInsideRow(), 2);
    }
    // After the table is gone, the hover's setter and getter still work.
    hover.setBgColorForMouseEnter(QColor(255, 0, 0));
    EXPECT_EQ(hover.bgColorForMouseEnter(), QColor(255, 0, 0));
}

TEST(QVScroller, OnlyTheClassItselfClaimsOverlayCompatibility)
{
    // An empty subclass shows that the answer depends on the exact class, not on anything the
    // subclass overrides.
    class Subclass : public QVScroller
    {
    };
    QVScroller scroller;
    Subclass subclass;

    EXPECT_TRUE(scroller.isCompatibleWithOverlayScrollers());
    EXPECT_FALSE(subclass.isCompatibleWithOverlayScrollers());
}
