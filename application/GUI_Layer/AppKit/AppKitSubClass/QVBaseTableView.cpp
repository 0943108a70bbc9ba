/*
 * Implements the quote-list table on QVTableView. The constructor fixes whole-row, multi-row,
 * read-only selection with fixed row heights, and the mouse, key and selection handlers turn the
 * item view's behaviour into the reports, menu and scrolling the lists expect. A depth counter
 * held by QuietSelection mutes selection reports while reloadData and selectRowIndexes change rows
 * themselves; selectRowIndexes then reports once on its own. contextMenuAt builds the menu on the
 * right-button release, and its self-stock action goes to the injected store or the shared
 * SelfStock.
 */
#include "GUI_Layer/AppKit/AppKitSubClass/QVBaseTableView.h"

#include "GUI_Layer/AppKit/AppKitSubClass/QVListTableModel.h"
#include "GUI_Layer/AppKit/QVScroller.h"
#include "Public/SelfStock.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// A printable, non-space character typed without Ctrl, Meta or Alt; Shift alone still counts, so
// an uppercase letter is typed, while Ctrl+C or a space is not.
bool isTypedCharacter(const QKeyEvent& event)
{
    const QString text = event.text();
    if (text.isEmpty() || !text.front().isPrint() || text.front().isSpace())
        return false;
    return !(event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier));
}

const QString StockCodeKey = u"StockCode"_s;
const QString MarketKey = u"Market"_s;
const QString BatchDeleteKey = u"SelfStockCodesToBeDelete"_s;

// Holds back selection reports while the table changes its selection itself.
class QuietSelection
{
public:
    // A count rather than a flag, so nested quiet scopes keep reports muted until the outermost
    // one ends.
    explicit QuietSelection(int& depth) : m_depth(depth) { ++m_depth; }
    ~QuietSelection() { --m_depth; }

private:
    int& m_depth;
};
}

QVBaseTableView::QVBaseTableView(QWidget* parent)
    : QVTableView(parent)
{
    setVerticalScrollBar(new QVScroller);
    setHorizontalScrollBar(new QVScroller);
    setBackgroundColor(Qt::white);
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setEditTriggers(NoEditTriggers);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollMode(ScrollPerPixel);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    // Selecting by program never scrolls; keys scroll to the row they reach themselves.
    setAutoScroll(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(DefaultRowHeight);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &QVBaseTableView::onHeaderClicked);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &QVBaseTableView::boundsDidChange);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &QVBaseTableView::boundsDidChange);
}

QVBaseTableView::~QVBaseTableView() = default;

void QVBaseTableView::setModel(QAbstractItemModel* model)
{
    QVTableView::setModel(model);
    // Connected after the base class installs the new selection model, so each model set connects
    // the model it brings; without a selection model there is nothing to watch.
    if (selectionModel())
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &QVBaseTableView::onSelectionChanged);
    if (auto* listModel = qobject_cast<QVListTableModel*>(model)) {
        for (int i = 0; i < listModel->columns().size(); ++i)
            setColumnWidth(i, listModel->columns()[i].width);
    }
    showSortIndicator();
}

void QVBaseTableView::setExtensionMenuItem(const QString& name, QAction* item)
{
    // A name already set keeps its place in the menu and only takes the new action; a new name
    // goes last.
    for (auto& entry : m_extensionItems) {
        if (entry.first == name) {
            entry.second = item;
            return;
        }
    }
    m_extensionItems.append({name, item});
}

void QVBaseTableView::removeExtensionMenuItem(const QString& name)
{
    m_extensionItems.removeIf([&](const auto& entry) { return entry.first == name; });
}

QList<QAction*> QVBaseTableView::extensionMenuItems() const
{
    QList<QAction*> items;
    for (const auto& entry : m_extensionItems) {
        // The QPointer is null once the host deletes its action, which is then skipped.
        if (entry.second)
            items.append(entry.second);
    }
    return items;
}

SelfStockStore* QVBaseTableView::selfStockStore() const
{
    return m_selfStocks ? m_selfStocks : &SelfStock::sharedInstance();
}

int QVBaseTableView::rowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

void QVBaseTableView::scrollRowToVisible(int row)
{
    if (!model())
        return;
    executeDelayedItemsLayout();
    scrollTo(model()->index(row, 0));
}

void QVBaseTableView::setRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
}

void QVBaseTableView::setSortDescriptor(const std::optional<SortDescriptor>& descriptor)
{
    m_sortDescriptor = descriptor;
    showSortIndicator();
    emit sortDescriptorsDidChange();
}

void QVBaseTableView::showSortIndicator()
{
    const auto* listModel = qobject_cast<const QVListTableModel*>(model());
    // -1 hides the indicator: no list model, no descriptor, or a key that names no column.
    const int section = listModel && m_sortDescriptor ? listModel->columnOf(m_sortDescriptor->key) : -1;
    horizontalHeader()->setSortIndicatorShown(section >= 0);
    if (section >= 0)
        horizontalHeader()->setSortIndicator(section, m_sortDescriptor->ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void QVBaseTableView::onHeaderClicked(int section)
{
    const auto* listModel = qobject_cast<const QVListTableModel*>(model());
    const QString key = listModel ? listModel->sortKeyOf(section) : QString();
    // A click that cannot sort re-shows the current descriptor so the header keeps matching it.
    if (!listModel || section >= listModel->columns().size() || !listModel->columns()[section].sortable || key.isEmpty()) {
        showSortIndicator();
        return;
    }
    const bool sameColumn = m_sortDescriptor && m_sortDescriptor->key == key;
    // A new column starts descending, and each further click on it flips the direction: {key,
    // false} becomes {key, true}, then sameColumn && !true gives false again.
    setSortDescriptor(SortDescriptor{key, sameColumn && !m_sortDescriptor->ascending});
}

std::set<qint64> QVBaseTableView::selectedRowIndexes() const
{
    std::set<qint64> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.insert(index.row());
    return rows;
}

qint64 QVBaseTableView::selectedRow() const
{
    const std::set<qint64> rows = selectedRowIndexes();
    if (rows.empty())
        return -1;
    const QModelIndex current = currentIndex();
    // The current row wins when it is selected; otherwise the highest selected row, as std::set
    // keeps them in order: {2, 7} without a selected current row gives 7.
    if (current.isValid() && rows.count(current.row()))
        return current.row();
    return *rows.rbegin();
}

void QVBaseTableView::reloadData()
{
    {
        // Selection changes made during the model's reload report nothing.
        QuietSelection quiet(m_quietSelection);
        if (auto* listModel = qobject_cast<QVListTableModel*>(model()))
            listModel->reloadData();
    }
    viewport()->update();
    emit dataReloaded();
}

void QVBaseTableView::reloadDataForRow(qint64 row)
{
    auto* listModel = qobject_cast<QVListTableModel*>(model());
    if (listModel && row >= 0 && row <= std::numeric_limits<int>::max())
        listModel->reloadRow(int(row));
}

QString QVBaseTableView::stockKeyOf(const QVariantMap& params)
{
    return params.value(MarketKey).toString() + params.value(StockCodeKey).toString();
}

std::unique_ptr<QMenu> QVBaseTableView::contextMenuAt(const QPoint& viewportPoint)
{
    if (m_disallowMenu)
        return nullptr;
    const qint64 row = rowAtPoint(viewportPoint);
    if (row < 0)
        return nullptr;
    std::set<qint64> rows = selectedRowIndexes();
    // Opening on a row outside the selection replaces a selection of one row or none and joins a
    // selection of two or more: {3} and row 8 give {8}; {3, 5} and row 8 give {3, 5, 8}.
    // selectRowIndexes reports this before the menu is built.
    if (!rows.count(row)) {
        if (rows.size() < 2)
            rows.clear();
        rows.insert(row);
        selectRowIndexes(rows);
    }
    auto menu = std::make_unique<QMenu>(this);
    // Copied now, so the action works on the stock the list named when the menu opened, even if
    // paramsDic changes while it is open.
    const QVariantMap params = m_paramsDic;
    const bool isSelfStock = selfStockStore()->isSelfStock(stockKeyOf(params));
    QAction* item = menu->addAction(isSelfStock ? u"删除自选"_s : u"加入自选"_s);
    connect(item, &QAction::triggered, this, [this, params] { addOrDeleteSelfStock(params); });
    for (QAction* extension : extensionMenuItems())
        menu->addAction(extension);
    return menu;
}

void QVBaseTableView::addOrDeleteSelfStock()
{
    addOrDeleteSelfStock(m_paramsDic);
}

void QVBaseTableView::addOrDeleteSelfStock(const QVariantMap& params)
{
    SelfStockStore* store = selfStockStore();
    // A batch removal takes precedence over a single code, and an empty batch sends nothing but
    // still reloads. Parameters without a stock code do nothing and do not reload.
    if (params.contains(BatchDeleteKey)) {
        const QStringList keys = params.value(BatchDeleteKey).toStringList();
        if (!keys.isEmpty())
            store->batchDeleteSelfStocksToServer(keys);
        reloadData();
        return;
    }
    if (!params.contains(StockCodeKey))
        return;
    const QString key = stockKeyOf(params);
    if (store->isSelfStock(key))
        store->deleteSelfStockToServer(key);
    else
        store->addSelfStockToServer(key);
    reloadData();
}

void QVBaseTableView::handleRightArrow()
{
    const int width = viewport()->width();
    const int column = columnAt(width - 1);
    if (column < 0)
        return;
    // How far the column at the right edge runs past the viewport: width 500 and a column starting
    // at 450 with width 100 give 50, and the view scrolls right by 50.
    const int overshoot = columnViewportPosition(column) + columnWidth(column) - width;
    if (overshoot > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + overshoot);
}

void QVBaseTableView::handleLeftArrow()
{
    const int column = columnAt(0);
    if (column < 0)
        return;
    // A column starting at -30 is cut off by 30, and the view scrolls left by that much.
    const int hidden = columnViewportPosition(column);
    if (hidden < 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + hidden);
}

qint64 QVBaseTableView::numberOfRows() const
{
    return model() ? model()->rowCount() : 0;
}

QRect QVBaseTableView::visibleRect() const
{
    return viewport()->rect();
}

qint64 QVBaseTableView::rowAtPoint(const QPoint& point) const
{
    return rowAt(point.y());
}

void QVBaseTableView::selectRowIndexes(const std::set<qint64>& rows)
{
    if (!model() || !selectionModel())
        return;
    {
        QuietSelection quiet(m_quietSelection);
        // Each row is selected from its first to its last column; a model without columns still
        // uses column 0.
        const int lastColumn = std::max(model()->columnCount() - 1, 0);
        QItemSelection selection;
        qint64 lastRow = -1;
        for (qint64 row : rows) {
            if (row < 0 || row >= numberOfRows())
                continue;
            selection.select(model()->index(int(row), 0), model()->index(int(row), lastColumn));
            lastRow = row;
        }
        // ClearAndSelect drops the rows not in the set, so an empty or wholly out-of-range set
        // clears the selection.
        selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // The current index moves to the largest selected row, keeping its column, without
        // touching the selection; arrow keys then go on from there.
        if (lastRow >= 0)
            selectionModel()->setCurrentIndex(model()->index(int(lastRow), std::max(currentIndex().column(), 0)),
                                              QItemSelectionModel::NoUpdate);
    }
    // Emitted once, after the quiet scope ends, whether or not the selection changed.
    emit selectionDidChange();
}

void QVBaseTableView::deselectAll()
{
    clearSelection();
}

void QVBaseTableView::setActions(std::function<void()> click, std::function<void()> doubleClick)
{
    m_click = std::move(click);
    m_doubleClick = std::move(doubleClick);
}

void QVBaseTableView::selectVisibleEdgeRow(bool last)
{
    const qint64 first = rowAt(0);
    if (first < 0)
        return;
    // No row at the bottom edge means the rows end inside the viewport, so the last row is the
    // bottom one.
    qint64 bottom = rowAt(viewport()->height() - 1);
    if (bottom < 0)
        bottom = numberOfRows() - 1;
    selectRowIndexes({last ? bottom : first});
}

void QVBaseTableView::keyPressEvent(QKeyEvent* event)
{
    // Typed characters belong to the window, which opens the keyboard spirit with them; the
    // item view would take them for a search it does not make.
    if (isTypedCharacter(*event)) {
        event->ignore();
        return;
    }
    const int key = event->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        const bool up = key == Qt::Key_Up;
        if (event->modifiers() & Qt::ControlModifier) {
            verticalScrollBar()->triggerAction(up ? QAbstractSlider::SliderPageStepSub : QAbstractSlider::SliderPageStepAdd);
            return;
        }
        // Up with nothing selected picks the last visible row, Down the first.
        if (selectedRowIndexes().empty()) {
            selectVisibleEdgeRow(up);
            return;
        }
    } else if (key == Qt::Key_Right) {
        // Rows are selected whole, so sideways keys only scroll.
        handleRightArrow();
        return;
    } else if (key == Qt::Key_Left) {
        handleLeftArrow();
        return;
    }
    QVTableView::keyPressEvent(event);
    // Auto-scroll is off, so the row the key reached is scrolled into view here.
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && currentIndex().isValid())
        scrollTo(currentIndex());
}

void QVBaseTableView::mousePressEvent(QMouseEvent* event)
{
    // The right button acts on release, by the menu's own selection rules.
    if (event->button() == Qt::RightButton)
        return;
    if (event->button() == Qt::LeftButton) {
        // Selection changes from here to the release count as changing; the release reports them
        // once.
        m_leftButtonDown = true;
        m_changedWhileDown = false;
    }
    QVTableView::mousePressEvent(event);
}

void QVBaseTableView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        if (std::unique_ptr<QMenu> menu = contextMenuAt(event->position().toPoint()))
            menu->exec(event->globalPosition().toPoint());
        return;
    }
    QVTableView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // Cleared only after the base release, so changes that release makes are still gathered into
    // this one report, which comes before the click action.
    m_leftButtonDown = false;
    if (m_changedWhileDown) {
        m_changedWhileDown = false;
        emit selectionDidChange();
    }
    if (m_click)
        m_click();
}

void QVBaseTableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QVTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && m_doubleClick)
        m_doubleClick();
}

void QVBaseTableView::onSelectionChanged()
{
    if (m_quietSelection > 0)
        return;
    // While the left button is down, the change is noted and reported as still changing.
    if (m_leftButtonDown) {
        m_changedWhileDown = true;
        emit selectionIsChanging();
    } else {
        emit selectionDidChange();
    }
}
