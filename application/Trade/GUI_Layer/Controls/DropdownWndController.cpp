/*
 * Runs a code-completion drop-down: a frameless tool list placed against a parent view, whose rows
 * come from a DropdownTableDatasource. showTable places and fills the list, selects row 0, then
 * installs an application-wide event filter. While that filter runs, the arrow keys move the
 * selection, and Return, Enter or a double click hand the selected row to the selection block.
 * Escape, a press in another window or the application going inactive close the list. m_running
 * tells whether the filter and the inactive observer are installed; m_bStoped marks the list as
 * closed until the next show or load.
 */
#include "Trade/GUI_Layer/Controls/DropdownWndController.h"

#include "Platform/ApplicationStateSource.h"
#include "Platform/KeyCodeTable.h"
#include "Platform/NotificationCenter.h"
#include "Trade/GUI_Layer/Controls/DropdownTableDatasource.h"
#include "Trade/TradeLayoutRegistry.h"
#include "Trade/tools.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QtDebug>

using namespace Qt::StringLiterals;

const QString DropdownWndController::LayoutName = u"DropdownWndController"_s;

namespace {

// Only the starting width: positionWithTable widens the list for a long name.
constexpr int LayoutWidth = 160;
constexpr int CodeColumnWidth = 60;

// A frameless tool window that is shown without taking the keyboard, over a table of a code and a
// name column, padded by half the height allowance above and below.
QWidget* buildLayout()
{
    auto* list = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    list->setAttribute(Qt::WA_ShowWithoutActivating);
    list->setFocusPolicy(Qt::NoFocus);
    // Two rows tall at first because positionWithTable returns early on a zero-sized list, so the
    // built window needs a size before its first placement.
    list->resize(LayoutWidth, 2 * DropdownWndController::RowHeight + DropdownWndController::HeightPadding);
    auto* table = new QTableView(list);
    table->setObjectName(u"table"_s);
    auto* cells = new QStandardItemModel(0, 2, table);
    // The labels "1" and "2" are column identifiers, not shown text (the header is hidden):
    // reloadTable reads them to pick data columns 0 and 1.
    cells->setHorizontalHeaderLabels({u"1"_s, u"2"_s});
    table->setModel(cells);
    table->setFocusPolicy(Qt::NoFocus);
    // The window's size is the controller's to set, whatever the table would like.
    table->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    table->setFrameShape(QFrame::NoFrame);
    table->setShowGrid(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->horizontalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setColumnWidth(0, CodeColumnWidth);
    table->verticalHeader()->hide();
    table->verticalHeader()->setMinimumSectionSize(DropdownWndController::RowHeight);
    table->verticalHeader()->setDefaultSectionSize(DropdownWndController::RowHeight);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    auto* layout = new QVBoxLayout(list);
    const int padding = DropdownWndController::HeightPadding / 2;
    layout->setContentsMargins(0, padding, 0, padding);
    layout->addWidget(table);
    return list;
}

// Registers the builder when this file's statics are initialised, so that loadWindow finds it
// under LayoutName.
[[maybe_unused]] const bool registered = [] {
    TradeLayoutRegistry::sharedInstance().registerLayout(DropdownWndController::LayoutName, buildLayout);
    return true;
}();

bool isPress(const QEvent* event)
{
    // A double click counts as a press too, so the filter sees both presses of a double click.
    return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
}

} // namespace

DropdownWndController::DropdownWndController(QObject* parent)
    : DropdownWndController(Collaborators{}, parent)
{
}

DropdownWndController::DropdownWndController(const Collaborators& collaborators, QObject* parent)
    : WindowController(parent)
    , m_center(collaborators.center ? *collaborators.center : NotificationCenter::sharedInstance())
    , m_applicationState(collaborators.applicationState ? *collaborators.applicationState
                                                        : ApplicationStateSource::sharedInstance())
    , m_layouts(collaborators.layouts)
{
}

DropdownWndController::~DropdownWndController()
{
    // Takes down the filter and the inactive observer if the list is still running.
    endLoop();
}

void DropdownWndController::setDataSource(DropdownTableDatasource* dataSource)
{
    // A source that is not also a QObject is not kept: dataSource() answers only while
    // m_dataSourceObject is set, and rowsCount then gives 0.
    m_dataSourceObject = dynamic_cast<QObject*>(dataSource);
    m_dataSource = m_dataSourceObject ? dataSource : nullptr;
}

DropdownTableDatasource* DropdownWndController::dataSource() const
{
    return m_dataSourceObject ? m_dataSource : nullptr;
}

QWidget* DropdownWndController::loadWindow()
{
    QWidget* built = tools::loadFormNibName(LayoutName, m_layouts);
    // With no registered layout, the controller's default window is used; it has no "table", so
    // every row operation does nothing.
    return built ? built : WindowController::loadWindow();
}

void DropdownWndController::windowDidLoad()
{
    // Loading the window clears an earlier stop, so the list can run again.
    m_bStoped = false;
    if (QWidget* list = window())
        m_table = list->findChild<QTableView*>(u"table"_s);
}

void DropdownWndController::showTable(bool show)
{
    if (!show) {
        closeList();
        return;
    }
    // The order matters. positionWithTable fills the rows before selectRow(0) needs them, and
    // showWindow clears m_bStoped, which would otherwise stop runLoopWithTable from starting.
    positionWithTable();
    showWindow();
    selectRow(0);
    runLoopWithTable();
}

void DropdownWndController::showWindow()
{
    m_bStoped = false;
    QWidget* list = window();
    if (!list)
        return;
    list->show();
    list->raise();
}

qint64 DropdownWndController::rowsCount() const
{
    DropdownTableDatasource* source = dataSource();
    const std::optional<qint64> rows = source ? source->rowsOfCodeList() : std::nullopt;
    // No source, no answer or a negative count all give 0 rows.
    return rows ? qMax<qint64>(*rows, 0) : 0;
}

void DropdownWndController::moveUpSelection()
{
    const qint64 row = selectedRow();
    // With no selection (−1) up does nothing. Down gives row + 1 = 0, which selects the first row
    // when there is one.
    if (m_table && !m_table->isHidden() && row > 0)
        selectRow(row - 1);
}

void DropdownWndController::moveDownSelection()
{
    const qint64 row = selectedRow();
    if (m_table && !m_table->isHidden() && row + 1 < rowsCount())
        selectRow(row + 1);
}

// Hangs from the parent's lower edge; when that would run past the bottom of the screen, the
// list's lower edge touches the parent's upper one instead.
void DropdownWndController::positionWithTable()
{
    if (!m_parentView) {
        qWarning() << "_parentView must not be nil!!";
        return;
    }
    QWidget* list = window();
    if (!list || list->width() == 0 || list->height() == 0)
        return;
    // For example, 5 rows give a height of 5 × RowHeight + HeightPadding; the width keeps the
    // window's current width unless the name text needs more.
    const int height = int(rowsCount()) * RowHeight + HeightPadding;
    int width = list->width();
    QFont font = QApplication::font();
    font.setPointSize(TextFontSize);
    // Only row 0's name is measured, in a font of TextFontSize points. When it is wider than width
    // − TextPadding, the width becomes that text width + TextPadding.
    const int textWidth = QFontMetrics(font).horizontalAdvance(cellText(0, 1));
    if (textWidth > width - TextPadding)
        width = textWidth + TextPadding;
    QPoint origin = m_parentView->mapToGlobal(QPoint(0, m_parentView->height()));
    const QScreen* screen = m_parentView->screen();
    // QRect::bottom is top + height − 1, hence the + 1. For example, with the available area
    // ending at 1080, a list at y 900 and 200 tall (1100) flips to parent top − 200.
    if (screen && origin.y() + height > screen->availableGeometry().bottom() + 1)
        origin = m_parentView->mapToGlobal(QPoint(0, 0)) - QPoint(0, height);
    list->setGeometry(origin.x(), origin.y(), width, height);
    // Rows are filled after the geometry is set, from the same source that was measured.
    reloadTable();
}

QTableView* DropdownWndController::table() const
{
    return m_table;
}

qint64 DropdownWndController::selectedRow() const
{
    if (!m_table || !m_table->selectionModel())
        return -1;
    const QModelIndexList selected = m_table->selectionModel()->selectedRows();
    // Single selection, so the first selected row is the only one.
    return selected.isEmpty() ? -1 : selected.first().row();
}

void DropdownWndController::runLoopWithTable()
{
    // A second start is ignored, and a stopped list does not restart until showWindow or
    // windowDidLoad clears the stop.
    if (m_bStoped || m_running)
        return;
    m_running = true;
    // Application-wide, so the filter sees the keys typed in the field that still holds the focus.
    qApp->installEventFilter(this);
    m_center.addObserver(this, QString(ApplicationStateSource::DidResignActiveNotification), [this](const Notification&) {
        m_bStoped = true;
        endLoop();
    });
    m_applicationState.startNotifier();
}

void DropdownWndController::endLoop()
{
    if (!m_running)
        return;
    m_running = false;
    qApp->removeEventFilter(this);
    // Removes only the inactive observer and leaves this controller's other observers in place.
    m_center.removeObserver(this, QString(ApplicationStateSource::DidResignActiveNotification));
}

void DropdownWndController::closeList()
{
    m_bStoped = true;
    endLoop();
    close();
}

// Only widgets count: the same input reaches the window's platform object first.
bool DropdownWndController::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_running || !watched->isWidgetType())
        return false;
    if (isPress(event))
        return mousePressed(watched, static_cast<const QMouseEvent*>(event));
    if (event->type() == QEvent::KeyPress)
        return keyPressed(static_cast<const QKeyEvent*>(event));
    return false;
}

bool DropdownWndController::mousePressed(QObject* watched, const QMouseEvent* event)
{
    // Other mouse buttons pass through untouched.
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return false;
    // A press in another window closes the list but returns false, so the press still reaches what
    // was clicked.
    if (static_cast<QWidget*>(watched)->window() != window()) {
        closeList();
        return false;
    }
    // A single press inside the list passes through, so the table selects the row itself; only a
    // double click picks.
    if (event->type() != QEvent::MouseButtonDblClick)
        return false;
    if (!m_table || m_table->isHidden()) {
        closeList();
        return true;
    }
    const qint64 row = selectedRow();
    if (row >= 0)
        pick(row);
    return true;
}

bool DropdownWndController::keyPressed(const QKeyEvent* event)
{
    // A key with no Mac code gives none, which matches no case below.
    const std::optional<quint16> code = KeyCodeTable::keyCode(Qt::Key(event->key()));
    if (code == MacKeyCode::UpArrowKey) {
        moveUpSelection();
        return true;
    }
    if (code == MacKeyCode::DownArrowKey) {
        moveDownSelection();
        return true;
    }
    // The "\n" text also catches a line feed whose key has no code.
    if (code == MacKeyCode::ReturnKey || code == MacKeyCode::EnterKey || event->text() == u"\n"_s)
        return pickOnReturn();
    if (code == MacKeyCode::EscapeKey) {
        closeList();
        return true;
    }
    // All other keys pass through, so typing goes on in the field.
    return false;
}

// Without a selection the key goes on to the field.
bool DropdownWndController::pickOnReturn()
{
    // On a stopped list the key passes through to the field.
    if (m_bStoped)
        return false;
    if (!m_table || m_table->isHidden()) {
        closeList();
        return true;
    }
    const qint64 row = selectedRow();
    if (row < 0)
        return false;
    pick(row);
    return true;
}

// The block may drop this controller; a copy runs, and the list closes only when it is still
// there.
void DropdownWndController::pick(qint64 row)
{
    const QPointer<DropdownWndController> alive(this);
    const SelectionBlock block = m_selectedStockCode;
    if (block)
        block(row);
    if (alive)
        closeList();
}

void DropdownWndController::selectRow(qint64 row)
{
    const QStandardItemModel* cells = rows();
    // Rows out of range are ignored, for example selectRow(0) on an empty list.
    if (!cells || row < 0 || row >= cells->rowCount())
        return;
    m_table->selectRow(int(row));
    m_table->scrollTo(cells->index(int(row), 0));
}

// Identifier n of a column shows data column n - 1.
void DropdownWndController::reloadTable()
{
    QStandardItemModel* cells = rows();
    if (!cells)
        return;
    const int count = int(rowsCount());
    // Clearing to 0 first drops every old item, so no stale cell is left once the new count is
    // set.
    cells->setRowCount(0);
    cells->setRowCount(count);
    for (int column = 0; column < cells->columnCount(); ++column) {
        // The label "1" parses to 1 and so reads data column 0; a label that is not a number
        // parses to 0 and reads column −1.
        const qint64 dataColumn = cells->headerData(column, Qt::Horizontal).toString().toLongLong() - 1;
        for (int row = 0; row < count; ++row)
            cells->setItem(row, column, new QStandardItem(cellText(row, dataColumn)));
    }
}

QString DropdownWndController::cellText(qint64 row, qint64 column) const
{
    DropdownTableDatasource* source = dataSource();
    const std::optional<QString> text = source ? source->dataOfCodeListAtRow(row, column) : std::nullopt;
    // A cell with no text shows an empty string.
    return text.value_or(QString());
}

QStandardItemModel* DropdownWndController::rows() const
{
    return m_table ? qobject_cast<QStandardItemModel*>(m_table->model()) : nullptr;
}
