/*
 * Runs the self-stock table on top of QVSelfListController, supplying its store, fields,
 * notifications and selection rules, and adds reordering by the user. In the user's order (sort ID
 * 0) the move-to-top action and drops on the viewport are on; a header sort turns both off and
 * requests the codes sorted by that column, and a sort on key 0 turns them back on. Every reorder
 * goes through moveRows, which rebuilds the entry list, sends the keys to the store and sets the
 * entries. Meanwhile m_duringRanging holds back reloadTable until finishMove's timer clears it and
 * requests the table again.
 */
#include "GUI_Layer/ViewController/ZiXuanGuTableViewController.h"

#include "GUI_Layer/AppKit/AppKitSubClass/QVBaseTableView.h"
#include "GUI_Layer/AppKit/AppKitSubClass/QVListTableModel.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVListCellRules.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVQuoteListLayout.h"

#include "Platform/Timer.h"
#include "Platform/TimerFactory.h"
#include "Public/AppNotifications.h"
#include "Public/SelfStockStore.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

const QString ZiXuanGuTableViewController::DragType = u"ZiXuanGuTableViewDragAndDropDataType"_s;
const QString ZiXuanGuTableViewController::MoveToTopMenuItem = u"MoveToTopMenuItem"_s;

namespace {
using Layout = QVQuoteListLayout;

// The row-number column sorts by key 0: the user's own order.
QVListTableModel::Column rowNumberColumn()
{
    // showRowNumberHeader finds this column by its identifier "1", and
    // tableViewSortDescriptorsDidChange reads its sort key "0" as a return to the user's order.
    return {u"1"_s, QString(), 44, true, u"0"_s};
}

// Registration runs during static initialisation; the constructor names the constant only so that
// it stays referenced.
const bool Registered = Layout::registerFor(
    u"ZiXuanGuTableViewController"_s,
    {rowNumberColumn(), Layout::column(5, u"代码"_s), Layout::column(55, u"名称"_s, 88), Layout::column(10, u"最新"_s),
     Layout::column(199112, u"涨幅%"_s), Layout::column(264648, u"涨跌"_s), Layout::column(48, u"涨速%"_s),
     Layout::column(1968584, u"换手%"_s), Layout::column(49, u"现手"_s), Layout::column(19, u"金额"_s),
     Layout::column(1771976, u"量比"_s), Layout::column(1247689, u"振幅%"_s), Layout::column(8, u"最高"_s),
     Layout::column(9, u"最低"_s), Layout::column(4065737, u"买价"_s), Layout::column(4131273, u"卖价"_s),
     Layout::column(2034120, u"市盈率"_s), Layout::column(3541450, u"总市值"_s, 88), Layout::column(84, u"所属行业"_s, 88)});

// A move of one row clears its flag once the row would have finished sliding.
constexpr std::chrono::milliseconds SingleRowMoveTime = 300ms;
}

ZiXuanGuTableViewController::ZiXuanGuTableViewController(const QVTableServices& services, QObject* parent)
    : QVSelfListController(services, parent)
{
    Q_UNUSED(Registered);
}

ZiXuanGuTableViewController::~ZiXuanGuTableViewController()
{
    // The viewport may be destroyed before this controller; the QPointer is null then, so no dead
    // widget is touched.
    if (m_viewport)
        m_viewport->removeEventFilter(this);
}

void ZiXuanGuTableViewController::viewDidLoad()
{
    // Owned by this controller; it must exist before addMoveToTopMenuItem below puts it on the
    // table.
    m_moveToTop = new QAction(u"置顶"_s, this);
    connect(m_moveToTop, &QAction::triggered, this, &ZiXuanGuTableViewController::moveSelectedRowToTop);
    QVSelfListController::viewDidLoad();
    if (QVBaseTableView* table = baseTable()) {
        // Kept so eventFilter can recognise the viewport by address, even while the table is being
        // destroyed.
        m_viewport = table->viewport();
        m_viewport->installEventFilter(this);
    }
    // The table starts in the user's order, so the menu item and drops are on.
    addMoveToTopMenuItem();
    registerRowDrag();
}

void ZiXuanGuTableViewController::initObjects()
{
    QVSelfListController::initObjects();
    setTableID(SelfStockTableId);
}

void ZiXuanGuTableViewController::refreshAllModules()
{
    fireRequestTimer();
}

QList<QVariantMap> ZiXuanGuTableViewController::storeEntries() const
{
    return selfStocks()->getSelfStockWithMarket();
}

QList<int> ZiXuanGuTableViewController::fieldList() const
{
    // These are the fields requested for each stock; their order differs from the column order
    // registered above.
    return {5, 55, 199112, 10, 264648, 48, 1968584, 84, 2034120, 49, 3541450, 19, 1771976, 1247689, 4065737, 4131273, 8, 9, 6, 66};
}

QString ZiXuanGuTableViewController::updateNotificationName() const
{
    return AppNotification::MySelfStocksUpdatedNotification;
}

QString ZiXuanGuTableViewController::selectionNotificationName() const
{
    return AppNotification::theSelectRowDidChangedNotificationInZixuanTable;
}

void ZiXuanGuTableViewController::forgetSelectionOfEmptyList()
{
    // With an empty list, neither a selected code nor selected rows are kept.
    setSelectedCode(QString());
    setSelectedRowIndexs(std::nullopt);
}

void ZiXuanGuTableViewController::selectedStockNotOnPage()
{
    setSelectedRowDidChange(true);
}

std::optional<QVBaseTableViewController::RowIndexes> ZiXuanGuTableViewController::selectionOffThePage() const
{
    // With 50 rows loaded, a selection {3,4} stays, {3,60} falls back to the last loaded row {49},
    // and an empty selection picks the row at begin(). With nothing loaded, a non-empty selection
    // becomes none, and an empty or absent one is returned as it is.
    const qint64 loaded = page().size();
    const std::optional<RowIndexes>& rows = selectedRowIndexs();
    if (rows && !rows->empty()) {
        if (loaded == 0)
            return std::nullopt;
        if (*rows->begin() < loaded && *rows->rbegin() < loaded)
            return rows;
        return RowIndexes{loaded - 1};
    }
    if (loaded > 0)
        return RowIndexes{qint64(begin())};
    return rows;
}

QVariantMap ZiXuanGuTableViewController::menuParams(const QString& stockKey) const
{
    QVariantMap params = QVSelfListController::menuParams(stockKey);
    // Every row has its entry, so exactly the selected stocks are deleted.
    QStringList deletion;
    const QVBaseTableView* table = baseTable();
    for (qint64 row : table ? table->selectedRowIndexes() : std::set<qint64>{}) {
        // Selected rows beyond the entries are skipped, so a stale selection adds no key.
        if (row >= 0 && row < codeEntries().size())
            deletion.append(stockKeyOfEntry(codeEntries()[row]));
    }
    params.insert(u"SelfStockCodesToBeDelete"_s, deletion);
    return params;
}

void ZiXuanGuTableViewController::reloadTable()
{
    // Reloads wait while a move is in flight, so the table is not rebuilt mid-move; finishMove's
    // request or startRowDrag's reload brings it up to date afterwards.
    if (!m_duringRanging)
        QVSelfListController::reloadTable();
}

void ZiXuanGuTableViewController::showRowNumberHeader(bool sorted)
{
    QVListTableModel* model = listModel();
    const int section = model ? model->columnOf(u"1"_s) : -1;
    if (section < 0)
        return;
    // When sorted, the row-number header shows "恢复", a tooltip and the self-stock name colour as
    // the way back to the user's order; when unsorted, all three roles are cleared.
    model->setHeaderData(section, Qt::Horizontal, sorted ? u"恢复到默认排序"_s : QString(), Qt::ToolTipRole);
    model->setHeaderData(section, Qt::Horizontal, sorted ? QVListCellRules::selfStockNameColor() : QVariant(), Qt::ForegroundRole);
    model->setHeaderData(section, Qt::Horizontal, sorted ? u"恢复"_s : QString(), Qt::DisplayRole);
}

void ZiXuanGuTableViewController::tableViewSortDescriptorsDidChange(QVBaseTableView* table)
{
    // Nothing happens without a descriptor, which is the state resetOrderToDefault leaves.
    if (!table || !table->sortDescriptor())
        return;
    const QVBaseTableView::SortDescriptor descriptor = *table->sortDescriptor();
    const qint64 key = descriptor.key.toLongLong();
    if (key == 0) {
        showRowNumberHeader(false);
        resetOrderToDefault();
        return;
    }
    showRowNumberHeader(true);
    setSortID(key);
    // The user's order can only change in sort 0: the action leaves the menu and drops are
    // refused, and startRowDrag also checks sortID.
    deleteMoveToTopMenuItem();
    unregisterRowDrag();
    setAscending(descriptor.ascending);
    setSortOrder(descriptor.ascending ? u"A"_s : u"D"_s);
    deleteOrder();
    // Once the list state is reset, all codes are requested sorted by the new ID.
    resetObjectsToOriginalState();
    requestAllCodesWithSortID(sortID());
}

void ZiXuanGuTableViewController::resetOrderToDefault()
{
    // Back to sort 0 first, so the menu item and drag registration match the order requested
    // below.
    setSortID(0);
    addMoveToTopMenuItem();
    registerRowDrag();
    resetObjectsToOriginalState();
    requestForMyTable();
    if (QVBaseTableView* table = baseTable()) {
        // The scroll goes back to the top and the descriptor is cleared;
        // tableViewSortDescriptorsDidChange returns early on a cleared descriptor.
        table->scrollToTop();
        table->setSortDescriptor(std::nullopt);
    }
}

void ZiXuanGuTableViewController::addMoveToTopMenuItem()
{
    QVBaseTableView* table = baseTable();
    // Checked first, so repeated calls do not add the action twice.
    if (table && !table->extensionMenuItems().contains(m_moveToTop))
        table->setExtensionMenuItem(MoveToTopMenuItem, m_moveToTop);
}

void ZiXuanGuTableViewController::deleteMoveToTopMenuItem()
{
    if (QVBaseTableView* table = baseTable())
        table->removeExtensionMenuItem(MoveToTopMenuItem);
}

void ZiXuanGuTableViewController::moveSelectedRowToTop()
{
    const QVBaseTableView* table = baseTable();
    const std::set<qint64> rows = table ? table->selectedRowIndexes() : std::set<qint64>{};
    if (rows.empty())
        return;
    // Set before moveRows so reloads wait for the new order; moveRows clears it again if a row is
    // out of range. Target 0 puts the selected rows, lowest first, above the first row.
    m_duringRanging = true;
    moveRows(rows, 0);
}

void ZiXuanGuTableViewController::registerRowDrag()
{
    // The flag is set even without a table, so startRowDrag and validateDrop follow the mode.
    m_dragRegistered = true;
    if (QVBaseTableView* table = baseTable())
        table->viewport()->setAcceptDrops(true);
}

void ZiXuanGuTableViewController::unregisterRowDrag()
{
    m_dragRegistered = false;
    if (QVBaseTableView* table = baseTable())
        table->viewport()->setAcceptDrops(false);
}

QMimeData* ZiXuanGuTableViewController::rowDragMimeData(const std::set<qint64>& rows)
{
    QStringList numbers;
    // Rows 2, 5 and 7 become the bytes "2,5,7" under DragType.
    for (qint64 row : rows)
        numbers.append(QString::number(row));
    auto* data = new QMimeData;
    data->setData(DragType, numbers.join(u',').toLatin1());
    return data;
}

std::optional<std::set<qint64>> ZiXuanGuTableViewController::rowsOfDragMimeData(const QMimeData* data)
{
    if (!data || !data->hasFormat(DragType))
        return std::nullopt;
    std::set<qint64> rows;
    // Any piece that is not a non-negative number refuses the whole payload; an empty payload
    // splits into one empty piece and is refused too.
    for (const QByteArray& number : data->data(DragType).split(',')) {
        bool ok = false;
        const qint64 row = number.toLongLong(&ok);
        if (!ok || row < 0)
            return std::nullopt;
        rows.insert(row);
    }
    return rows;
}

bool ZiXuanGuTableViewController::startRowDrag(const std::set<qint64>& rows)
{
    QVBaseTableView* table = baseTable();
    // A drag starts only in the user's order, with drags registered, a non-empty selection and a
    // table.
    if (sortID() != 0 || !m_dragRegistered || rows.empty() || !table)
        return false;
    // Reloads are held for the whole drag; exec() blocks in its own event loop until the drag
    // ends.
    m_duringRanging = true;
    auto* drag = new QDrag(table);
    drag->setMimeData(rowDragMimeData(rows));
    drag->exec(Qt::MoveAction);
    // A drop has finished its move by now; a drag that ended elsewhere moved nothing.
    if (m_duringRanging) {
        m_duringRanging = false;
        reloadTable();
    }
    return true;
}

bool ZiXuanGuTableViewController::validateDrop(const QObject* source, const QMimeData* data) const
{
    const QVBaseTableView* table = baseTable();
    // The source must be this very table, so drags from other widgets, or from outside the
    // application (null source), are refused.
    return table && source == table && m_dragRegistered && rowsOfDragMimeData(data).has_value();
}

bool ZiXuanGuTableViewController::acceptDrop(const QMimeData* data, qint64 row)
{
    const std::optional<std::set<qint64>> rows = rowsOfDragMimeData(data);
    // An empty row set is refused before it reaches moveRows.
    return rows && !rows->empty() && moveRows(*rows, row);
}

bool ZiXuanGuTableViewController::moveRows(const std::set<qint64>& rows, qint64 targetRow)
{
    const QList<QVariantMap> all = codeEntries();
    QList<QVariantMap> moved;
    for (qint64 row : rows) {
        if (row < 0 || row >= all.size()) {
            // Nothing moves; reloads must not stay suspended.
            m_duringRanging = false;
            return false;
        }
        moved.append(all[row]);
    }
    QList<QVariantMap> rest;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (!rows.count(i))
            rest.append(all[i]);
    }
    // Rows {1,3} of A B C D E moved to target 4: moved is B D and rest is A C E; both rows lie
    // below 4, so above is 2 and at is 2, giving A C B D E.
    const qint64 above = std::distance(rows.begin(), rows.lower_bound(targetRow));
    // Clamped, so a target past the end appends the rows and a negative target puts them first.
    const qsizetype at = qsizetype(std::clamp<qint64>(targetRow - above, 0, rest.size()));
    QList<QVariantMap> ordered = rest.mid(0, at) + moved + rest.mid(at);
    // The store gets the new order before the local entries change.
    updateSelfStockOrderToServer(ordered);
    setCodeEntries(ordered);
    finishMove(rows.size() == 1);
    return true;
}

void ZiXuanGuTableViewController::finishMove(bool singleRow)
{
    const auto clear = [this] {
        m_duringRanging = false;
        // The window shows the new order at once instead of at the next timed load.
        requestForMyTable();
    };
    // A single row waits for its slide to finish; several rows clear with no delay.
    services().timers->singleShot(singleRow ? SingleRowMoveTime : 0ms, this, clear);
}

void ZiXuanGuTableViewController::updateSelfStockOrderToServer(const QList<QVariantMap>& entries)
{
    QStringList keys;
    for (const QVariantMap& entry : entries) {
        // Entries lacking a code or a market are left out of the order sent.
        if (entry.contains(u"StockCode"_s) && entry.contains(u"Market"_s))
            keys.append(stockKeyOfEntry(entry));
    }
    selfStocks()->changeSelfStockOrderToServer(keys);
}

// The viewport is known by address: while the table widget is being destroyed its children's
// last events still arrive here, and the table may no longer be cast then.
bool ZiXuanGuTableViewController::eventFilter(QObject* watched, QEvent* event)
{
    // Events the viewport handling does not consume go on to the base filter.
    if (watched == m_viewport && handleViewportEvent(event))
        return true;
    return QVSelfListController::eventFilter(watched, event);
}

bool ZiXuanGuTableViewController::handleViewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const QVBaseTableView* table = baseTable();
        const auto* mouse = static_cast<QMouseEvent*>(event);
        m_pressPosition = mouse->position().toPoint();
        // A drag may start only from a left press on a row already selected; the press itself
        // still goes on to the table.
        m_pressOnSelection = mouse->button() == Qt::LeftButton && table->selectedRowIndexes().count(table->rowAtPoint(m_pressPosition));
        return false;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A move of 3 px right and 2 down has a Manhattan length of 5, which is compared with the
        // platform's drag distance.
        const bool far = (mouse->position().toPoint() - m_pressPosition).manhattanLength() >= QApplication::startDragDistance();
        if (!m_pressOnSelection || !(mouse->buttons() & Qt::LeftButton) || !far)
            return false;
        // Cleared first, so further moves during the same press start no second drag.
        m_pressOnSelection = false;
        return startRowDrag(baseTable()->selectedRowIndexes());
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (validateDrop(drag->source(), drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        // Drag events are consumed either way, so the table's own drag handling never sees them.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QVBaseTableView* table = baseTable();
        // Below the last row rowAtPoint is negative, and the rows go to the end.
        const qint64 row = table->rowAtPoint(drop->position().toPoint());
        const bool accepted = validateDrop(drop->source(), drop->mimeData())
            && acceptDrop(drop->mimeData(), row < 0 ? table->numberOfRows() : row);
        drop->setDropAction(accepted ? Qt::MoveAction : Qt::IgnoreAction);
        drop->setAccepted(accepted);
        return true;
    }
    default:
        return false;
    }
}
