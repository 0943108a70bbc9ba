/*
 * Tests the base list controller against a real QTableView standing in for its table, with a fake
 * data service, fake timers and a private notification center handed in through the services
 * struct. The Fixture registers a layout that builds the table and gives it to the controller
 * through setMyTable, so the view the controller loads contains an OffscreenListTable.
 * CountingList replaces the request, delete-order and click hooks with counters. Timers move only
 * when a test advances the fake factory, so each request count follows exactly from the fires,
 * turns, notifications and showing or hiding done in the test.
 */
#include "GUI_Layer/AppKit/AppKitSubClass/QVBaseTableViewController.h"
#include "GUI_Layer/AppKit/AppKitSubClass/QVListTable.h"
#include "GUI_Layer/AppKit/AppKitSubClass/QVTableLayoutRegistry.h"
#include "GUI_Layer/ViewController/模型/QVStockModel.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/行情列表数据请求模块/QVTableRequestModule.h"

#include "Deep_Layer/SubscribeDataPool.h"
#include "Platform/NotificationCenter.h"

#include "FakeDataService.h"
#include "FakeTimerFactory.h"
#include "Public/AppNotifications.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
constexpr int RowHeight = 20;

// A table of fixed row height over a plain model.
class OffscreenListTable : public QTableView, public QVListTable
{
public:
    // Two columns of empty cells are enough, since the controller only asks about rows, points and
    // selection.
    explicit OffscreenListTable(int rows)
    {
        model.setRowCount(rows);
        model.setColumnCount(2);
        setModel(&model);
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // Fixed 20-point rows make the visible range a plain division of the viewport height.
        verticalHeader()->setDefaultSectionSize(RowHeight);
        horizontalHeader()->hide();
        setSelectionBehavior(SelectRows);
        setSelectionMode(ExtendedSelection);
        // The controller installs its actions later through setActions; until then the lambdas
        // find empty functions and do nothing.
        connect(this, &QTableView::clicked, this, [this] { if (click) click(); });
        connect(this, &QTableView::doubleClicked, this, [this] { if (doubleClick) doubleClick(); });
    }

    // Each QVListTable call is answered by the matching QTableView call, so the controller's
    // questions get Qt's own answers.
    QWidget* tableWidget() override { return this; }
    qint64 numberOfRows() const override { return model.rowCount(); }
    QRect visibleRect() const override { return viewport()->rect(); }
    qint64 rowAtPoint(const QPoint& point) const override { return rowAt(point.y()); }
    void selectRowIndexes(const std::set<qint64>& rows) override
    {
        clearSelection();
        for (qint64 row : rows)
            selectionModel()->select(model.index(int(row), 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    void deselectAll() override { clearSelection(); }
    void setActions(std::function<void()> onClick, std::function<void()> onDoubleClick) override
    {
        click = std::move(onClick);
        doubleClick = std::move(onDoubleClick);
    }
    QList<int> selectedRowNumbers() const
    {
        QList<int> rows;
        for (const QModelIndex& index : selectionModel()->selectedRows())
            rows.append(index.row());
        // Sorted so comparisons do not depend on the order the selection model reports rows in.
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    QStandardItemModel model;
    std::function<void()> click;
    std::function<void()> doubleClick;
};

// A list that counts its hooks.
class CountingList : public QVBaseTableViewController
{
    Q_OBJECT

public:
    using QVBaseTableViewController::QVBaseTableViewController;

    void requestForMyTable() override { ++requests; }
    void deleteOrder() override { ++deleteOrders; }
    void myTableIsSelected(QVListTable*) override { ++clicks; }

    int requests = 0;
    int deleteOrders = 0;
    int clicks = 0;
};

struct Fixture
{
    explicit Fixture(int rows = 100)
    {
        // Registered under the name CountingList, matching the subclass, on every construction;
        // the call to view() below is what runs it and hands the table to the controller.
        QVTableLayoutRegistry::sharedInstance().registerLayout("CountingList", [rows](QVBaseTableViewController& c) {
            auto* root = new QWidget;
            auto* table = new OffscreenListTable(rows);
            auto* layout = new QVBoxLayout(root);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(table);
            c.setMyTable(table);
            return root;
        });
        // Ten rows of 20 plus two points, so exactly ten rows fit, as the visible-range test
        // expects.
        list.view()->resize(300, 10 * RowHeight + 2);
    }
    OffscreenListTable* table() const { return dynamic_cast<OffscreenListTable*>(list.myTable()); }

    FakeDataService service;
    SubscribeDataPool pool{&service};
    FakeTimerFactory timers;
    NotificationCenter center;
    // Declared last so it is destroyed first, before the service, pool, timers and center it was
    // given.
    CountingList list{{&service, &pool, &timers, &center}};
};

QuoteRecord keyed(const QString& key)
{
    QuoteRecord record;
    // Field 5 holds the code that getIndexForSelectedCode compares with the selected code.
    record.set(5, QuoteValue(key));
    return record;
}
}

TEST(QVBaseTableViewController, LoadsFromItsLayoutWithTheDefaults)
{
    Fixture f;
    ASSERT_NE(f.table(), nullptr);
    EXPECT_NE(f.list.tableRequestModule(), nullptr);
    EXPECT_EQ(f.list.tableRequestModule()->dataService(), &f.service);
    EXPECT_EQ(f.list.tableRequestModule()->subscribeDataPool(), &f.pool);
    EXPECT_TRUE(f.list.stockModel()->mainStockTableViewDataArray().isEmpty());
    // A fresh list starts with row 0 selected, no code, no sort order, both flags on and no
    // request timer.
    EXPECT_EQ(f.list.selectedRowIndexs(), QVBaseTableViewController::RowIndexes{0});
    EXPECT_TRUE(f.list.selectedCode().isEmpty());
    EXPECT_TRUE(f.list.orderCodeMArray().isEmpty());
    EXPECT_FALSE(f.list.sortOrder().has_value());
    EXPECT_TRUE(f.list.postSelectedRowDidChangedNotify());
    EXPECT_TRUE(f.list.beFirstResponderWhenAppear());
    EXPECT_EQ(f.list.requestTimer(), nullptr);
    // Calls the action the controller installed through setActions, which reaches
    // myTableIsSelected.
    f.table()->click();
    EXPECT_EQ(f.list.clicks, 1);
}

TEST(QVBaseTableViewController, WidensARangeByOnePreloadRowAboveAndBelow)
{
    const struct
    {
        QVRowRange in, out;
        int up;
    } cases[] = {{{0, 20}, {0, 21}, 0}, {{1, 20}, {0, 22}, 1}, {{5, 20}, {4, 22}, 1}};
    // Ranges read as start and length: one row is added above unless the start is 0, and one
    // below, so {1, 20} becomes {0, 22} with one row up, while {0, 20} becomes {0, 21} with none.
    for (const auto& c : cases) {
        Fixture f;
        QVRowRange range = c.in;
        f.list.preload(range);
        EXPECT_EQ(range, c.out);
        EXPECT_EQ(f.list.upPreloadCount(), c.up);
        EXPECT_EQ(f.list.downPreloadCount(), 1);
    }
}

TEST(QVBaseTableViewController, GivesTheRowsWithinTheVisibleRectangle)
{
    Fixture f;
    f.list.view()->show();
    EXPECT_EQ(f.list.getVisibleRange(), (QVRowRange{0, 10}));
    // QTableView scrolls per item by default, so a value of 5 puts row 5 at the top and the range
    // starts there.
    f.table()->verticalScrollBar()->setValue(5);
    EXPECT_EQ(f.list.getVisibleRange(), (QVRowRange{5, 10}));

    Fixture few(3);
    few.list.view()->show();
    EXPECT_EQ(few.list.getVisibleRange(), (QVRowRange{0, 3}));
    Fixture none(0);
    none.list.view()->show();
    // With no rows, or with a list whose view was never loaded, the range is empty.
    EXPECT_EQ(none.list.getVisibleRange(), (QVRowRange{}));
    CountingList bare;
    EXPECT_EQ(bare.getVisibleRange(), (QVRowRange{}));
}

TEST(QVBaseTableViewController, FindsTheFirstRecordOfTheSelectedCode)
{
    Fixture f;
    // The two records keyed "USZA000001" at indexes 2 and 3 show that the first match wins.
    f.list.stockModel()->setMainStockTableViewDataArray({keyed(""), keyed("USHA600000"), keyed("USZA000001"),
                                                         keyed("USZA000001")});
    EXPECT_EQ(f.list.getIndexForSelectedCode(), QVBaseTableViewController::NotFound);
    f.list.setSelectedCode("USZA000001");
    EXPECT_EQ(f.list.getIndexForSelectedCode(), 2);
    f.list.setSelectedCode("USHA601398");
    EXPECT_EQ(f.list.getIndexForSelectedCode(), QVBaseTableViewController::NotFound);
    // NotFound is the largest qint64, so it can never equal a real index.
    EXPECT_EQ(QVBaseTableViewController::NotFound, std::numeric_limits<qint64>::max());
}

TEST(QVBaseTableViewController, FiringTwiceRequestsTwiceAndKeepsOneTimer)
{
    Fixture f;
    f.list.fireRequestTimer();
    f.timers.advance(3s);
    // Each fire requests at once and restarts the 8-second wait: after fires at 0 and 3 s the next
    // turn is due at 11 s, so 7999 ms later nothing has happened and 1 ms more gives the third
    // request.
    f.list.fireRequestTimer();
    EXPECT_EQ(f.list.requests, 2);
    EXPECT_EQ(f.timers.activeTimerCount(), 1);
    f.timers.advance(7999ms);
    EXPECT_EQ(f.list.requests, 2);
    f.timers.advance(1ms);
    EXPECT_EQ(f.list.requests, 3);
    f.timers.advance(8s);
    EXPECT_EQ(f.list.requests, 4);
}

TEST(QVBaseTableViewController, TheTimerSkipsItsTurnsFromAConnectionUntilTheReloadThatFollowsIt)
{
    const QString connected = QString(AppNotification::socketDidConnectToHost);
    const QString reload = QString(AppNotification::AppReloadDataWhenReConnectedOrServerDidInitNotification);
    Fixture f;
    f.list.fireRequestTimer();
    ASSERT_EQ(f.list.requests, 1);
    f.center.post(connected);
    f.timers.advance(8s);
    EXPECT_EQ(f.list.requests, 1) << "a turn during the reconnection subscribes beside the reload's";
    // The reload refreshes the shown lists itself (here by hand); the turns come back after it.
    f.center.post(reload);
    f.list.fireRequestTimer();
    EXPECT_EQ(f.list.requests, 2);
    f.timers.advance(8s);
    EXPECT_EQ(f.list.requests, 3);
    // A reload that never comes holds the turns back for a while only.
    f.center.post(connected);
    f.timers.advance(8s);
    EXPECT_EQ(f.list.requests, 3);
    // Advancing by ReloadWaitAfterConnect after the second connection ends the wait: the reload is
    // no longer due and the next turn requests again, giving 4.
    f.timers.advance(QVBaseTableViewController::ReloadWaitAfterConnect);
    EXPECT_FALSE(f.list.isReloadDue());
    EXPECT_EQ(f.list.requests, 4);
}

TEST(QVBaseTableViewController, DisappearingStopsAndReappearingRequestsOnceWithTheFocus)
{
    // Runs once with focus taking on and once off; only the final focus check differs between the
    // two.
    for (bool takesFocus : {true, false}) {
        SCOPED_TRACE(takesFocus);
        Fixture f;
        QWidget other(f.list.view());
        other.setFocusPolicy(Qt::StrongFocus);
        f.list.setBeFirstResponderWhenAppear(takesFocus);
        f.list.view()->show();
        EXPECT_EQ(f.list.requests, 1);
        // Hiding calls deleteOrder once and stops the timer, so 16 seconds later no turn has
        // requested.
        f.list.view()->hide();
        EXPECT_EQ(f.list.deleteOrders, 1);
        EXPECT_EQ(f.timers.activeTimerCount(), 0);
        f.timers.advance(16s);
        EXPECT_EQ(f.list.requests, 1);
        // Focus is moved to a sibling first, so the check after showing tells whether showing
        // brought it back to the table.
        other.setFocus();
        f.list.view()->show();
        EXPECT_EQ(f.list.requests, 2);
        EXPECT_EQ(f.list.view()->window()->focusWidget() == f.table(), takesFocus);
        f.timers.advance(8s);
        EXPECT_EQ(f.list.requests, 3);
    }
}

TEST(QVBaseTableViewController, SelectsRowsByProgramAndIgnoresAnEmptySet)
{
    Fixture f;
    f.list.view()->show();
    // The flag is set by hand so the next two calls can be seen leaving it, the notify flag and
    // the table selection alone.
    f.list.setTableViewSelectionIsChanging(true);
    f.list.codingToSelectedRowIndexes(QVBaseTableViewController::RowIndexes{}, false);
    f.list.codingToSelectedRowIndexes(std::nullopt, false);
    EXPECT_TRUE(f.list.tableViewSelectionIsChanging());
    EXPECT_TRUE(f.list.postSelectedRowDidChangedNotify());
    EXPECT_TRUE(f.table()->selectedRowNumbers().isEmpty());

    // Row 7 is selected beforehand and is gone afterwards: a non-empty set replaces the selection
    // and clears both flags.
    f.table()->selectRow(7);
    f.list.codingToSelectedRowIndexes(QVBaseTableViewController::RowIndexes{2, 4}, false);
    EXPECT_FALSE(f.list.tableViewSelectionIsChanging());
    EXPECT_FALSE(f.list.postSelectedRowDidChangedNotify());
    EXPECT_EQ(f.table()->selectedRowNumbers(), QList<int>({2, 4}));
}

TEST(QVBaseTableViewController, DestructionStopsTheTimerAndTheObservers)
{
    FakeTimerFactory timers;
    NotificationCenter center;
    FakeDataService service;
    SubscribeDataPool pool(&service);
    auto list = std::make_unique<CountingList>(QVTableServices{&service, &pool, &timers, &center});
    // The view is loaded before the timer is fired, as the Fixture does in its constructor.
    list->view();
    list->fireRequestTimer();
    center.addObserver(list.get(), "X", [](const Notification&) {});
    list.reset();
    EXPECT_EQ(timers.activeTimerCount(), 0);
    EXPECT_EQ(center.observerCount("X"), 0);
    // This turn runs with the list gone, so any timer it left behind would reach a destroyed
    // object.
    timers.advance(8s);
}

#include "QVBaseTableViewControllerTest.moc"
