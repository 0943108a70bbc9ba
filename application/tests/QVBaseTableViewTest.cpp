/*
 * Tests the base table view over a real model fed by CountedRows, checking its context menu,
 * keyboard handling, selection signals and header sorting. The Fixture sizes the table to show
 * exactly ten rows and three and a half of eight 100-point columns, with no scroll bars or frame,
 * so row and column positions follow from plain arithmetic. Context menus are built through
 * contextMenuAt at a point and handed to the test. Self-stock changes go to a recording store
 * whose calls list each add, delete or batch delete as text. Keys are sent straight to the table
 * as events.
 */
#include "GUI_Layer/AppKit/AppKitSubClass/QVBaseTableView.h"
#include "GUI_Layer/AppKit/AppKitSubClass/QVListTableDataSource.h"
#include "GUI_Layer/AppKit/AppKitSubClass/QVListTableModel.h"

#include "InputAtRest.h"
#include "RecordingSelfStock.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
using Rows = std::set<qint64>;

class CountedRows : public QVListTableDataSource
{
public:
    // The count is read on each reload, so tests change rows and call reloadData to shrink or grow
    // the table.
    qint64 numberOfRowsInTableView() const override { return rows; }
    QVListCell tableViewCell(qint64 row, int column) const override
    {
        // Cells read "row/column" in red; no check depends on their content.
        return {u"%1/%2"_s.arg(row).arg(column), QColor(Qt::red)};
    }
    qint64 rows = 40;
};

// A table of eight 100-point columns showing ten rows of 24 points in a 350-point width.
struct Fixture
{
    explicit Fixture(qint64 rows = 40)
    {
        source.rows = rows;
        // Column 0 has id "1" and false as its fourth field; the header test shows that clicking
        // it changes no sort.
        QList<QVListTableModel::Column> columns{{u"1"_s, u"序号"_s, 100, false}};
        for (int id : {5, 55, 10, 199112, 264648, 13, 19})
            columns.append({QString::number(id), QString::number(id), 100});
        model = new QVListTableModel(columns, &table);
        model->setDataSource(&source);
        model->reloadData();
        table.setModel(model);
        table.setSelfStockStore(&selfStocks);
        table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table.setFrameShape(QFrame::NoFrame);
        // The header's height plus ten rows, so exactly ten rows show below the header.
        table.resize(350, table.horizontalHeader()->sizeHint().height() + 10 * table.rowHeight());
        table.show();
    }
    // Viewport coordinates: 5 points into the given row and 10 into column 0.
    QPoint rowPoint(int row) const { return {10, row * table.rowHeight() + 5}; }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        // Sent straight to the table, so whether it was accepted and its effect on selection and
        // scroll bars can be read right after.
        QApplication::sendEvent(&table, &event);
    }
    void setStock(const QString& market, const QString& code)
    {
        // The stock is given as a market and a code; the store's calls join them, as in
        // "USHA600000".
        table.setParamsDic({{u"StockCode"_s, code}, {u"Market"_s, market}});
    }

    CountedRows source;
    RecordingSelfStock selfStocks;
    QVBaseTableView table;
    QVListTableModel* model = nullptr;
};
}

TEST(QVBaseTableView, RightClickSelectionRules)
{
    const struct
    {
        const char* name;
        Rows before;
        int clicked;
        Rows after;
    } cases[] = {
        {"outside a single selection moves it", {2}, 5, {5}},
        {"outside no selection selects the row", {}, 5, {5}},
        {"outside a 3-row selection adds the row", {1, 2, 3}, 7, {1, 2, 3, 7}},
        {"on a selected row keeps the selection", {1, 2, 3}, 2, {1, 2, 3}},
        {"on the single selected row keeps it", {4}, 4, {4}},
    };
    // A right click outside the selection moves a single or empty selection to the clicked row but
    // adds the row to a larger one; a click on a selected row leaves the selection alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.table.selectRowIndexes(c.before);
        const std::unique_ptr<QMenu> menu = f.table.contextMenuAt(f.rowPoint(c.clicked));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(f.table.selectedRowIndexes(), c.after);
    }
}

TEST(QVBaseTableView, NoMenuBelowTheLastRowOrWhenDisallowed)
{
    Fixture few(3);
    few.table.selectRowIndexes({1});
    // Row 5 lies below the last of three rows, so no menu is built and the selection stays on row
    // 1.
    EXPECT_EQ(few.table.contextMenuAt(few.rowPoint(5)), nullptr);
    EXPECT_EQ(few.table.selectedRowIndexes(), Rows{1});

    Fixture f;
    f.table.setDisallowMenu(true);
    f.table.selectRowIndexes({1});
    EXPECT_EQ(f.table.contextMenuAt(f.rowPoint(5)), nullptr);
    EXPECT_EQ(f.table.selectedRowIndexes(), Rows{1});
    // The right button never changes the selection through the plain table.
    QTest::mousePress(f.table.viewport(), Qt::RightButton, {}, f.rowPoint(6));
    EXPECT_EQ(f.table.selectedRowIndexes(), Rows{1});
    // A button left down would turn every later test's mouse moves into drags.
    QTest::mouseRelease(f.table.viewport(), Qt::RightButton, {}, f.rowPoint(6));
}

TEST(QVBaseTableView, TheSelfStockItemFollowsTheListAndDecidesAgainWhenChosen)
{
    Fixture f;
    // The list sets the stock of the row the click selects.
    QObject::connect(&f.table, &QVBaseTableView::selectionDidChange, [&] { f.setStock(u"USHA"_s, u"600000"_s); });
    // Building the menu selects row 2, which emits selectionDidChange and so sets the stock before
    // the first item's title is chosen; the store is still empty, so it offers adding.
    std::unique_ptr<QMenu> menu = f.table.contextMenuAt(f.rowPoint(2));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().value(0)->text(), u"加入自选"_s);

    // Added elsewhere while the menu was open: choosing the item removes it.
    f.selfStocks.setSelfStocks({u"USHA600000"_s});
    QSignalSpy reloads(&f.table, &QVBaseTableView::dataReloaded);
    // The item checks the store when triggered, not when the menu was built: the code is now
    // stored, so it is deleted and the table reloads once.
    menu->actions()[0]->trigger();
    EXPECT_EQ(f.selfStocks.calls(), QStringList({u"delete USHA600000"_s}));
    EXPECT_EQ(reloads.count(), 1);

    // Each new menu reads the store afresh for its title, and the last trigger again decides by
    // the store at that moment, so it adds.
    menu = f.table.contextMenuAt(f.rowPoint(2));
    EXPECT_EQ(menu->actions().value(0)->text(), u"加入自选"_s);
    f.selfStocks.setSelfStocks({u"USHA600000"_s});
    menu = f.table.contextMenuAt(f.rowPoint(2));
    EXPECT_EQ(menu->actions().value(0)->text(), u"删除自选"_s);
    f.selfStocks.setSelfStocks({});
    menu->actions()[0]->trigger();
    EXPECT_EQ(f.selfStocks.calls().last(), u"add USHA600000"_s);
}

// Pushes re-sort the list while the menu is open, and the list then chooses the stock now in
// that row: the item still acts on the stock that was under the pointer.
TEST(QVBaseTableView, TheMenuActsOnTheStockUnderThePointerWhenItOpened)
{
    Fixture f;
    f.setStock(u"UNQS"_s, u"AAPL"_s);
    // The code present when the menu opens is kept with the menu, so changing it before triggering
    // does not change what is added.
    const std::unique_ptr<QMenu> menu = f.table.contextMenuAt(f.rowPoint(2));
    ASSERT_NE(menu, nullptr);
    f.setStock(u"UNQS"_s, u"INTC"_s);
    menu->actions()[0]->trigger();
    EXPECT_EQ(f.selfStocks.calls(), QStringList({u"add UNQSAAPL"_s}));
}

TEST(QVBaseTableView, BatchRemovalAndAMissingStock)
{
    Fixture f;
    QSignalSpy reloads(&f.table, &QVBaseTableView::dataReloaded);
    // An empty batch list beside a code with no market makes no store call, yet the table still
    // reloads.
    f.table.setParamsDic({{u"SelfStockCodesToBeDelete"_s, QStringList{}}, {u"StockCode"_s, u"600000"_s}});
    f.table.addOrDeleteSelfStock();
    EXPECT_TRUE(f.selfStocks.calls().isEmpty());
    EXPECT_EQ(reloads.count(), 1);

    // A non-empty list goes out as one batch delete with the codes joined by commas.
    f.table.setParamsDic({{u"SelfStockCodesToBeDelete"_s, QStringList{u"USHA600000"_s, u"USZA000001"_s}}});
    f.table.addOrDeleteSelfStock();
    EXPECT_EQ(f.selfStocks.calls(), QStringList({u"batchDelete USHA600000,USZA000001"_s}));
    EXPECT_EQ(reloads.count(), 2);

    // No stock: the menu offers adding, and choosing it does nothing.
    f.table.setParamsDic({});
    const std::unique_ptr<QMenu> menu = f.table.contextMenuAt(f.rowPoint(1));
    EXPECT_EQ(menu->actions().value(0)->text(), u"加入自选"_s);
    menu->actions()[0]->trigger();
    EXPECT_EQ(f.selfStocks.calls().size(), 1);
    EXPECT_EQ(reloads.count(), 2);
}

TEST(QVBaseTableView, HostItemsFollowInTheOrderTheyWereAdded)
{
    Fixture f;
    QAction top(u"置顶"_s), other(u"其它"_s), replaced(u"替换"_s);
    auto gone = std::make_unique<QAction>(u"已删除"_s);
    // Titles follow the order keys were first added; "AAA" is set twice and then removed, and the
    // action behind "Gone" is destroyed before the menu is built, so neither shows, while the
    // self-stock item comes first.
    f.table.setExtensionMenuItem(u"MoveToTopMenuItem"_s, &top);
    f.table.setExtensionMenuItem(u"Gone"_s, gone.get());
    f.table.setExtensionMenuItem(u"Another"_s, &other);
    f.table.setExtensionMenuItem(u"AAA"_s, &replaced);
    f.table.setExtensionMenuItem(u"AAA"_s, &top);
    f.table.removeExtensionMenuItem(u"AAA"_s);
    gone.reset();
    const std::unique_ptr<QMenu> menu = f.table.contextMenuAt(f.rowPoint(1));
    QStringList titles;
    for (QAction* action : menu->actions())
        titles.append(action->text());
    EXPECT_EQ(titles, QStringList({u"加入自选"_s, u"置顶"_s, u"其它"_s}));
}

TEST(QVBaseTableView, CtrlUpAndDownPageWithoutChangingTheSelection)
{
    InputAtRest input;
    Fixture f;
    f.table.selectRowIndexes({2});
    QScrollBar* bar = f.table.verticalScrollBar();
    // Ctrl+Down scrolls one page step and leaves the selection on row 2; down twice then up once
    // ends one page down.
    f.key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), bar->pageStep());
    f.key(Qt::Key_Down, Qt::ControlModifier);
    f.key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), bar->pageStep());
    EXPECT_EQ(f.table.selectedRowIndexes(), Rows{2});
}

TEST(QVBaseTableView, UpAndDownWithoutASelectionPickTheVisibleEdgeRows)
{
    const struct
    {
        Qt::Key key;
        int scrolledRows;
        qint64 rows;
        Rows selected;
    } cases[] = {
        {Qt::Key_Down, 0, 40, {0}}, {Qt::Key_Up, 0, 40, {9}},  {Qt::Key_Down, 7, 40, {7}},
        {Qt::Key_Up, 7, 40, {16}},  {Qt::Key_Up, 0, 4, {3}},   {Qt::Key_Down, 0, 0, {}},
        {Qt::Key_Up, 0, 0, {}},
    };
    // With nothing selected, Down picks the top visible row and Up the bottom one: ten rows show,
    // so scrolled by 7 they are 7 and 16; with 4 rows Up takes row 3, and with none nothing is
    // selected and no signal is sent.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " scrolled " << c.scrolledRows << " rows " << c.rows);
        Fixture f(c.rows);
        // The scroll value is in points, so scrolling by 7 rows means 7 times the row height.
        f.table.verticalScrollBar()->setValue(c.scrolledRows * f.table.rowHeight());
        QSignalSpy changes(&f.table, &QVBaseTableView::selectionDidChange);
        f.key(c.key);
        EXPECT_EQ(f.table.selectedRowIndexes(), c.selected);
        EXPECT_EQ(changes.count(), c.selected.empty() ? 0 : 1);
    }
    // With a selection the keys move it.
    Fixture f;
    f.table.selectRowIndexes({4});
    f.key(Qt::Key_Down);
    EXPECT_EQ(f.table.selectedRowIndexes(), Rows{5});
}

TEST(QVBaseTableView, RightAndLeftRevealTheCutOffColumn)
{
    Fixture f;
    // 350 points show columns 0 to 2 and half of column 3.
    QScrollBar* bar = f.table.horizontalScrollBar();
    // Column 3 spans 300 to 400 against a 350-point width, so Right scrolls by 50 to bring its end
    // to the edge.
    f.key(Qt::Key_Right);
    EXPECT_EQ(bar->value(), 50);
    // Column 3 now ends at the edge: nothing is cut off.
    f.key(Qt::Key_Right);
    EXPECT_EQ(bar->value(), 50);
    // At 130, column 1, spanning 100 to 200, is cut on the left, so Left scrolls back to its start
    // at 100.
    bar->setValue(130);
    f.key(Qt::Key_Left);
    EXPECT_EQ(bar->value(), 100);
    f.table.selectRowIndexes({3});
    // With a row selected, Right leaves the selection on row 3.
    f.key(Qt::Key_Right);
    EXPECT_EQ(f.table.selectedRowIndexes(), Rows{3});
}

TEST(QVBaseTableView, SelectionReports)
{
    Fixture f;
    QSignalSpy changing(&f.table, &QVBaseTableView::selectionIsChanging);
    QSignalSpy changed(&f.table, &QVBaseTableView::selectionDidChange);
    f.table.selectRowIndexes({3});
    // Selecting the same row again still reports a change, so the count is two.
    f.table.selectRowIndexes({3});
    EXPECT_EQ(changed.count(), 2);
    f.table.reloadData();
    f.source.rows = 2;
    // Neither reload reports a change; shrinking to two rows drops row 3, leaving nothing
    // selected.
    f.table.reloadData();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(f.table.selectedRowIndexes().empty());

    f.source.rows = 40;
    f.table.reloadData();
    // A press only reports that the selection is changing; the change itself is reported on
    // release, and the pressed row 1 becomes the selected row.
    QTest::mousePress(f.table.viewport(), Qt::LeftButton, {}, f.rowPoint(1));
    EXPECT_EQ(changing.count(), 1);
    EXPECT_EQ(changed.count(), 2);
    QTest::mouseRelease(f.table.viewport(), Qt::LeftButton, {}, f.rowPoint(1));
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(f.table.selectedRow(), 1);
}

TEST(QVBaseTableView, HeaderClicksSortDescendingFirstThenToggle)
{
    Fixture f;
    QSignalSpy sorts(&f.table, &QVBaseTableView::sortDescriptorsDidChange);
    QHeaderView* header = f.table.horizontalHeader();
    auto click = [&](int section) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(section) + 5, 5));
    };
    // Column 3 has id "10": its first click sorts descending and the second ascending, with the
    // header's indicator following.
    click(3);
    EXPECT_EQ(f.table.sortDescriptor(), (QVBaseTableView::SortDescriptor{u"10"_s, false}));
    click(3);
    EXPECT_EQ(f.table.sortDescriptor(), (QVBaseTableView::SortDescriptor{u"10"_s, true}));
    EXPECT_EQ(header->sortIndicatorSection(), 3);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    // Column 0 was made with false as its fourth field; a click there sends no sort and leaves the
    // indicator on column 3.
    click(0);
    EXPECT_EQ(sorts.count(), 2);
    EXPECT_EQ(header->sortIndicatorSection(), 3);
}

// Typed characters go on to the window (the keyboard spirit); keys the table uses stay.
TEST(QVBaseTableView, TypedCharactersPassOnToTheWindow)
{
    struct Case
    {
        Qt::Key key;
        QString text;
        Qt::KeyboardModifiers modifiers;
        bool passesOn;
    };
    // Plain or shifted characters stay unaccepted so they reach the window; with Ctrl, or for an
    // arrow key, the table takes the event.
    const Case cases[] = {
        {Qt::Key_6, u"6"_s, Qt::NoModifier, true},
        {Qt::Key_A, u"a"_s, Qt::NoModifier, true},
        {Qt::Key_A, u"A"_s, Qt::ShiftModifier, true},
        {Qt::Key_A, u"a"_s, Qt::ControlModifier, false},
        {Qt::Key_Down, QString(), Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        Fixture fixture;
        fixture.table.selectRowIndexes({3});
        QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
        QApplication::sendEvent(&fixture.table, &event);
        // An unaccepted event is what goes on to the parent, and for those the selection on row 3
        // must be untouched.
        EXPECT_EQ(!event.isAccepted(), c.passesOn) << c.text.toStdString();
        if (c.passesOn) {
            EXPECT_EQ(fixture.table.selectedRowIndexes(), Rows{3}) << c.text.toStdString();
        }
    }
}
