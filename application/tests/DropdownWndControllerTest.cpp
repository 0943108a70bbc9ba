/*
 * Tests DropdownWndController, the list of a code's markets that hangs under a code field. Each
 * test builds a window holding a QLineEdit, a MarketRows data source and a PickedRows receiver,
 * then sends keys and clicks to the field or to the list's table. Picks reach PickedRows only
 * through the selected-stock block, which holds it through a QPointer, so a receiver destroyed
 * before a pick gets nothing. The notification center and application state source are passed to
 * the controller so a test can deactivate the application. The tests cover placement, size,
 * keyboard routing, clicks, closing and losing the data source.
 */
#include "Trade/GUI_Layer/Controls/DropdownWndController.h"

#include "Platform/NotificationCenter.h"
#include "Trade/GUI_Layer/Controls/DropdownTableDatasource.h"

#include "FakeApplicationStateSource.h"
#include "InputAtRest.h"
#include "LogCapture.h"
#include "QStringPrinting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The markets of one code: column 0 the code, column 1 the market's name.
class MarketRows : public QObject, public DropdownTableDatasource
{
public:
    // Takes the names by value and moves them in; their count is the row count.
    explicit MarketRows(QStringList names)
        : names(std::move(names))
    {
    }

    std::optional<qint64> rowsOfCodeList() override { return names.size(); }
    // Column 0 gives the same code for every row; column 1 gives a name for a row in range;
    // anything else gives no value.
    std::optional<QString> dataOfCodeListAtRow(qint64 row, qint64 column) override
    {
        if (column == 0)
            return u"600000"_s;
        if (column == 1 && row >= 0 && row < names.size())
            return names.at(row);
        return std::nullopt;
    }

    QStringList names;
};

// Where the picks land, held by the selection block through a QPointer as a view would be.
struct PickedRows : QObject
{
    QList<qint64> rows;
};

// Counts the presses that reach a widget.
struct PressCounter : QObject
{
    // Counts presses but returns false, so every event still reaches the widget.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        return false;
    }
    int presses = 0;
};

const QStringList ThreeMarkets = {u"上海A股"_s, u"深圳A股"_s, u"三板"_s};

// A window with a code field, and the list hung under it.
struct DropDown
{
    // Members are built in declaration order, so the center and state exist before the list takes
    // their addresses, even though the initialiser list names them only there.
    explicit DropDown(const QStringList& names = ThreeMarkets, QPoint hostAt = QPoint(100, 100))
        : source(names)
        , list({.center = &center, .applicationState = &state})
        , picked(std::make_unique<PickedRows>())
    {
        host.setGeometry(QRect(hostAt, QSize(220, 60)));
        codeField = new QLineEdit(&host);
        codeField->setGeometry(10, 10, 120, 24);
        // The host is shown and exposed before the field takes focus, so the keys sent later reach
        // the field.
        host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
        codeField->setFocus();
        list.setDataSource(&source);
        list.setParentView(codeField);
        // The QPointer is captured by value and checked before each append, so a pick after
        // picked.reset() appends nothing.
        list.setSelectedStockCode([into = QPointer<PickedRows>(picked.get())](qint64 row) {
            if (into)
                into->rows.append(row);
        });
    }

    void press(Qt::Key key) { QTest::keyClick(codeField, key); }
    QWidget* listWindow() { return list.window(); }
    // Requires the window to be loaded as well as visible.
    bool shown() { return list.isWindowLoaded() && listWindow()->isVisible(); }

    NotificationCenter center;
    FakeApplicationStateSource state{center};
    QWidget host;
    QLineEdit* codeField = nullptr;
    MarketRows source;
    DropdownWndController list;
    // Held in a unique_ptr so a test can destroy the receiver while the list is still open.
    std::unique_ptr<PickedRows> picked;
};

} // namespace

TEST(DropdownWndController, ShowingReturnsAtOnceWithRowZeroSelectedAndTheRowsFilled)
{
    DropDown dropDown;

    dropDown.list.showTable(true);

    EXPECT_TRUE(dropDown.picked->rows.isEmpty()) << "the pick comes later, through the block";
    EXPECT_TRUE(dropDown.shown());
    EXPECT_TRUE(dropDown.list.isRunning());
    EXPECT_FALSE(dropDown.list.bStoped());
    EXPECT_EQ(dropDown.list.selectedRow(), 0);
    const QAbstractItemModel* cells = dropDown.list.table()->model();
    ASSERT_EQ(cells->rowCount(), 3);
    // Row 1 of table column 0 holds the code that MarketRows gives for data column 0.
    EXPECT_EQ(cells->index(1, 0).data().toString(), u"600000"_s) << "column \"1\" shows data column 0";
    EXPECT_EQ(cells->index(1, 1).data().toString(), u"深圳A股"_s);
    EXPECT_FALSE(dropDown.listWindow()->isActiveWindow()) << "the list never takes the keyboard";
}

TEST(DropdownWndController, HangsUnderTheFieldWithRowsTimesEighteenPlusTenOfHeight)
{
    DropDown dropDown;

    dropDown.list.showTable(true);

    const QRect frame = dropDown.listWindow()->geometry();
    // Three rows give 3 × 18 + 10 = 64 points of height.
    EXPECT_EQ(frame.height(), 3 * 18 + 10);
    // The list's top-left corner is the field's bottom-left corner in global coordinates.
    EXPECT_EQ(frame.topLeft(), dropDown.codeField->mapToGlobal(QPoint(0, dropDown.codeField->height())));
}

TEST(DropdownWndController, AFieldAtTheBottomOfTheScreenGetsTheListAboveIt)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The host's top is 40 above the screen's bottom, leaving no room under the field for 64
    // points, so the list goes above.
    DropDown dropDown(ThreeMarkets, QPoint(100, screen.bottom() - 40));

    dropDown.list.showTable(true);

    const QRect frame = dropDown.listWindow()->geometry();
    EXPECT_EQ(frame.height(), 3 * 18 + 10);
    // QRect::bottom is top + height − 1, hence the + 1 to reach the field's top edge.
    EXPECT_EQ(frame.bottom() + 1, dropDown.codeField->mapToGlobal(QPoint(0, 0)).y())
        << "its lower edge touches the field's upper edge";
    EXPECT_EQ(frame.left(), dropDown.codeField->mapToGlobal(QPoint(0, 0)).x());
}

TEST(DropdownWndController, ALongNameWidensTheListToTheNamePlusEighty)
{
    const QString longName = u"一个名字很长很长很长很长很长很长的市场"_s;
    DropDown dropDown({longName});
    const int before = dropDown.listWindow()->width();

    dropDown.list.showTable(true);

    // The width is measured in the application font at 11 points; the assertion makes sure the
    // name is longer than the window's width minus 80, so the widening rule applies.
    QFont font = QApplication::font();
    font.setPointSize(11);
    const int textWidth = QFontMetrics(font).horizontalAdvance(longName);
    ASSERT_GT(textWidth, before - 80);
    EXPECT_EQ(dropDown.listWindow()->width(), textWidth + 80);
    // A single row gives 18 + 10 = 28 points.
    EXPECT_EQ(dropDown.listWindow()->height(), 18 + 10);
}

TEST(DropdownWndController, ArrowsMoveTheSelectionAndStopAtBothEnds)
{
    DropDown dropDown;
    dropDown.list.showTable(true);

    dropDown.press(Qt::Key_Up);
    EXPECT_EQ(dropDown.list.selectedRow(), 0) << "up on row 0 keeps it";
    dropDown.press(Qt::Key_Down);
    dropDown.press(Qt::Key_Down);
    EXPECT_EQ(dropDown.list.selectedRow(), 2);
    dropDown.press(Qt::Key_Down);
    EXPECT_EQ(dropDown.list.selectedRow(), 2) << "down on the last row keeps it";
    dropDown.press(Qt::Key_Up);
    EXPECT_EQ(dropDown.list.selectedRow(), 1);
    EXPECT_EQ(dropDown.codeField->text(), QString()) << "the arrows never reach the field";
    EXPECT_TRUE(dropDown.picked->rows.isEmpty());
}

TEST(DropdownWndController, ReturnLineFeedAndEnterReportTheSelectedRowAndClose)
{
    InputAtRest input;
    // Return and Enter carry a carriage return, while line feed is sent as Control+J carrying a
    // newline.
    const struct
    {
        const char* label;
        int key;
        const char* text;
    } cases[] = {
        {"Return", Qt::Key_Return, "\r"},
        {"Enter", Qt::Key_Enter, "\r"},
        {"line feed", Qt::Key_J, "\n"},
    };
    for (const auto& c : cases) {
        DropDown dropDown;
        dropDown.list.showTable(true);

        // A hand-built event is used so that the key, the modifier and the text can all be set
        // together.
        QKeyEvent key(QEvent::KeyPress, c.key, c.key == Qt::Key_J ? Qt::ControlModifier : Qt::NoModifier,
                      QString::fromLatin1(c.text));
        QApplication::sendEvent(dropDown.codeField, &key);

        EXPECT_EQ(dropDown.picked->rows, QList<qint64>{0}) << c.label;
        EXPECT_FALSE(dropDown.shown()) << c.label;
        EXPECT_TRUE(dropDown.list.bStoped()) << c.label;
        EXPECT_FALSE(dropDown.list.isRunning()) << c.label;
    }
}

TEST(DropdownWndController, EscapeClosesWithoutAReport)
{
    DropDown dropDown;
    dropDown.list.showTable(true);
    dropDown.press(Qt::Key_Down);

    dropDown.press(Qt::Key_Escape);

    EXPECT_TRUE(dropDown.picked->rows.isEmpty());
    EXPECT_FALSE(dropDown.shown());
    EXPECT_TRUE(dropDown.list.bStoped());

    // After Escape the list is stopped, so a later Return reports nothing.
    dropDown.press(Qt::Key_Return);
    EXPECT_TRUE(dropDown.picked->rows.isEmpty()) << "a closed list hears no more keys";
}

TEST(DropdownWndController, ATypedDigitReachesTheCodeFieldAndTheListStays)
{
    DropDown dropDown;
    dropDown.list.showTable(true);
    dropDown.press(Qt::Key_Down);

    // Typed characters land in the field, and the list stays open with row 1 still selected.
    QTest::keyClicks(dropDown.codeField, u"60"_s);

    EXPECT_EQ(dropDown.codeField->text(), u"60"_s);
    EXPECT_TRUE(dropDown.shown());
    EXPECT_EQ(dropDown.list.selectedRow(), 1);
    EXPECT_TRUE(dropDown.picked->rows.isEmpty());
}

TEST(DropdownWndController, ADoubleClickOnARowPicksItAndASingleClickOnlySelects)
{
    InputAtRest input;
    DropDown dropDown;
    dropDown.list.showTable(true);
    QTableView* table = dropDown.list.table();
    // Aims at the centre of the second row's column-1 cell in viewport coordinates.
    const QPoint secondRow = table->visualRect(table->model()->index(1, 1)).center();

    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, secondRow);
    EXPECT_EQ(dropDown.list.selectedRow(), 1);
    EXPECT_TRUE(dropDown.picked->rows.isEmpty());
    EXPECT_TRUE(dropDown.shown());

    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, secondRow);

    EXPECT_EQ(dropDown.picked->rows, QList<qint64>{1});
    EXPECT_FALSE(dropDown.shown());
}

TEST(DropdownWndController, APressInTheFieldsWindowClosesTheListAndTakesEffectThere)
{
    DropDown dropDown;
    PressCounter counter;
    dropDown.codeField->installEventFilter(&counter);
    dropDown.list.showTable(true);

    // A press in the field's window closes the list and is still delivered to the field once.
    QTest::mouseClick(dropDown.codeField, Qt::LeftButton, {}, QPoint(5, 5));

    EXPECT_FALSE(dropDown.shown());
    EXPECT_EQ(counter.presses, 1) << "the press goes on to the field";
    EXPECT_TRUE(dropDown.picked->rows.isEmpty());
}

TEST(DropdownWndController, DeactivatingTheApplicationEndsTheWatchButLeavesTheWindow)
{
    DropDown dropDown;
    dropDown.list.showTable(true);

    // Deactivation stops the watch, but the window stays visible and Return no longer reports.
    dropDown.state.setActive(false);

    EXPECT_TRUE(dropDown.list.bStoped());
    EXPECT_FALSE(dropDown.list.isRunning());
    EXPECT_TRUE(dropDown.shown());
    dropDown.press(Qt::Key_Return);
    EXPECT_TRUE(dropDown.picked->rows.isEmpty());
}

TEST(DropdownWndController, HidingStopsAndClosesAndShowingAgainStartsOver)
{
    DropDown dropDown;
    dropDown.list.showTable(true);
    dropDown.press(Qt::Key_Down);

    dropDown.list.showTable(false);
    EXPECT_FALSE(dropDown.shown());
    EXPECT_TRUE(dropDown.list.bStoped());
    EXPECT_FALSE(dropDown.list.isRunning());

    // Showing again starts at row 0 instead of the row selected before hiding.
    dropDown.list.showTable(true);
    EXPECT_TRUE(dropDown.shown());
    EXPECT_EQ(dropDown.list.selectedRow(), 0);
    dropDown.press(Qt::Key_Return);
    EXPECT_EQ(dropDown.picked->rows, QList<qint64>{0});
}

TEST(DropdownWndController, APickAfterTheReceiverWasDestroyedReachesNothing)
{
    DropDown dropDown;
    dropDown.list.showTable(true);
    // Destroys the receiver; the list must still close when Return picks afterwards.
    dropDown.picked.reset();

    dropDown.press(Qt::Key_Return);

    EXPECT_FALSE(dropDown.shown());
}

TEST(DropdownWndController, AGoneDataSourceIsNoLongerAskedAndASourceThatAnswersNothingHasNoRows)
{
    auto source = std::make_unique<MarketRows>(ThreeMarkets);
    DropdownWndController list;
    list.setDataSource(source.get());
    EXPECT_EQ(list.rowsCount(), 3);

    // The data source is a QObject, and once it is destroyed the list reports no source and 0
    // rows.
    source.reset();
    EXPECT_EQ(list.dataSource(), nullptr);
    EXPECT_EQ(list.rowsCount(), 0);

    // A source that overrides nothing still gives 0 rows.
    struct Silent : QObject, DropdownTableDatasource
    {
    } silent;
    list.setDataSource(&silent);
    EXPECT_EQ(list.rowsCount(), 0);
}

TEST(DropdownWndController, WithoutAParentViewNothingIsPlaced)
{
    NotificationCenter center;
    FakeApplicationStateSource state(center);
    MarketRows source(ThreeMarkets);
    DropdownWndController list({.center = &center, .applicationState = &state});
    list.setDataSource(&source);
    const QRect before = list.window()->geometry();
    LogCapture log;

    // With no parent view set, placing the list leaves its geometry as it was and logs the message
    // checked below.
    list.positionWithTable();

    EXPECT_EQ(list.window()->geometry(), before);
    EXPECT_TRUE(log.contains(u"_parentView must not be nil!!"_s));
}
