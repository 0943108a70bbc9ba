/*
 * Drives a paged quote list. It works out which rows the table needs, asks the request module for
 * that page sorted on the server, stores the reply in the stock model, and then subscribes to
 * pushes for the page's stock keys. Pushed records are merged into matching rows, and the page is
 * then redrawn row by row, or re-sorted locally when a sort value moved. m_begin and m_count hold
 * the page window: table rows are absolute, and a page position is the row minus m_begin, which
 * pageRow, reselection and listContext all rely on. Selection changes, double clicks, Return or
 * Enter, and sort header clicks end in notifications or in a new request.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVQuoteListController.h"

#include "GUI_Layer/AppKit/AppKitSubClass/QVBaseTableView.h"
#include "GUI_Layer/AppKit/AppKitSubClass/QVListTableModel.h"
#include "GUI_Layer/AppKit/QVTableRowView_Highlight.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVListCellRules.h"
#include "GUI_Layer/ViewController/模型/QVStockModel.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/行情列表数据请求模块/QVTableRequestModule.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Platform/KeyCodeTable.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Public/QVTools.h"
#include "Public/SelfStock.h"
#include "Public/SelfStockStore.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>

#include <limits>

using namespace Qt::StringLiterals;

namespace {
namespace Ids = QuoteDataTypeIds;

// Codes as KeyCodeTable::keyCode reports them, not Qt key values; keyDownFromSuper treats both as
// a double click.
constexpr quint16 ReturnKeyCode = 36;
constexpr quint16 EnterKeyCode = 76;
// A stock key is a four-letter market and the code.
constexpr qsizetype MarketLength = 4;
// No list is longer; it bounds counts read from the server and from the table's height.
constexpr double MaximumRows = std::numeric_limits<int>::max();

// page() returns a reference, so when there is no stock model it needs a list that outlives the
// call.
const QList<QuoteRecord> NoRows;
}

// Reads the server's total row count from the reply's extension record. Example: 5321.0 gives
// 5321, while 0, a negative value, NaN, a text value or 1e10 (above MaximumRows) give 0.
quint64 QVQuoteListController::totalRows(const QuoteRecord& extension)
{
    const QuoteValue* value = extension.get(TotalRowsId);
    if (!value || !value->isNumber())
        return 0;
    const double rows = value->toDouble();
    // The no-value mark (4294967295) and counts no table can hold are no count.
    return std::isfinite(rows) && rows > 0 && rows <= MaximumRows ? quint64(rows) : 0;
}

QVQuoteListController::QVQuoteListController(const QVTableServices& services, QObject* parent)
    : QVBaseTableViewController(services, parent)
{
}

// Drops the table's connections to this controller and clears the model's data source, so neither
// keeps pointing at a destroyed controller.
QVQuoteListController::~QVQuoteListController()
{
    if (isViewLoaded() && baseTable()) {
        baseTable()->disconnect(this);
        if (QVListTableModel* model = listModel())
            model->setDataSource(nullptr);
    }
}

void QVQuoteListController::viewDidLoad()
{
    // The base class loads the view first; connectTable needs the table. initObjects then sets the
    // default sort, and addNotificationForSelf starts listening for scrolls and resizes.
    QVBaseTableViewController::viewDidLoad();
    connectTable();
    initObjects();
    addNotificationForSelf();
}

void QVQuoteListController::connectTable()
{
    QVBaseTableView* table = baseTable();
    if (!table)
        return;
    table->setSelfStockStore(services().selfStocks);
    // Parented to the table, so the table owns and deletes the delegate.
    auto* rowView = new QVTableRowView_Highlight(table);
    rowView->setGradient(Gradient(QColor(212, 229, 250), QColor(212, 229, 250)));
    table->setItemDelegate(rowView);
    if (QVListTableModel* model = listModel()) {
        // The source is set before reloadData, so the reload already asks this controller for
        // rows.
        model->setDataSource(this);
        model->reloadData();
    }
    // The connections use this controller as context, so they end when it is destroyed.
    connect(table, &QVBaseTableView::sortDescriptorsDidChange, this, [this, table] { tableViewSortDescriptorsDidChange(table); });
    connect(table, &QVBaseTableView::selectionIsChanging, this, [this, table] { tableViewSelectionIsChanging(table); });
    connect(table, &QVBaseTableView::selectionDidChange, this, [this, table] { tableViewSelectionDidChange(table); });
}

void QVQuoteListController::viewDidAppear()
{
    QVBaseTableViewController::viewDidAppear();
    // The next reply announces the selected row again after the list comes back on screen.
    m_selectedRowDidChange = true;
}

void QVQuoteListController::initObjects()
{
    m_dataTypes.clear();
    m_blockID = 0;
    m_tableInfo.clear();
    m_tableID = 0;
    m_selectedRowDidChange = true;
    m_requestFromZero = true;
    // The default sort is change percent, descending.
    setSortInfoByCode(ChangePercentId, false);
}

void QVQuoteListController::addNotificationForSelf()
{
    if (QVBaseTableView* table = baseTable())
        connect(table, &QVBaseTableView::boundsDidChange, this, &QVQuoteListController::tableIsScrolling);
    view()->installEventFilter(this);
}

// Stores the sort id and "A" or "D", then shows the same descriptor in the table header. The flag
// is set only when a table exists; the next sortDescriptorsDidChange is then dropped once, because
// this code chose the sort rather than a header click.
void QVQuoteListController::setSortInfoByCode(qint64 sortID, bool ascending)
{
    setSortID(sortID);
    setSortOrder(ascending ? u"A"_s : u"D"_s);
    if (QVBaseTableView* table = baseTable()) {
        m_isSetSortInfoByCode = true;
        table->setSortDescriptor(QVBaseTableView::SortDescriptor{QString::number(sortID), ascending});
    }
}

void QVQuoteListController::resetObjectsToOriginalState()
{
    // Selects table row 0, makes the next request start at row 0 and announce its selection, and
    // empties the page.
    setSelectedRowIndexs(RowIndexes{0});
    m_requestFromZero = true;
    m_selectedRowDidChange = true;
    setPostSelectedRowDidChangedNotify(true);
    stockModel()->setMainStockTableViewDataArray({});
}

void QVQuoteListController::refreshAllModules()
{
    fireRequestTimer();
}

// Counts the whole rows that fit a height. Example: a height of 610 and a row height of 24 give
// floor(25.4) = 25. A non-positive or NaN row height, or a non-positive, NaN or infinite height,
// gives 0.
quint64 QVQuoteListController::rowsInHeight(double visibleHeight, double rowHeight)
{
    if (!(rowHeight > 0) || !(visibleHeight > 0) || !std::isfinite(visibleHeight))
        return 0;
    return quint64(std::min(std::floor(visibleHeight / rowHeight), MaximumRows));
}

void QVQuoteListController::setRequestParamsInfo()
{
    const QVRowRange visible = getVisibleRange();
    setVisibleRange(visible);
    // After a reset the window starts at row 0 but keeps the visible length.
    QVRowRange range{m_requestFromZero ? 0 : visible.location, visible.length};
    // An empty visible range falls back to the number of rows that fit the viewport.
    if (range.length == 0) {
        const QVBaseTableView* table = baseTable();
        range.length = table ? rowsInHeight(table->viewport()->height(), table->rowHeight()) : 0;
    }
    // adjustPageWindow and preload may change the range before it becomes m_begin and m_count,
    // which the cells and listContext read.
    adjustPageWindow(range);
    preload(range);
    m_begin = range.location;
    m_count = range.length;
}

void QVQuoteListController::requestForMyTable()
{
    // The old page's subscription is cancelled before the window moves; the window is recomputed
    // even when no request follows.
    deleteOrder();
    setRequestParamsInfo();
    if (!canRequest() || !tableRequestModule())
        return;
    // A reply that arrives after the controller is destroyed is dropped through the QPointer.
    QPointer<QVQuoteListController> self(this);
    tableRequestModule()->request(requestType(), pageRequestParams(m_dataTypes), [self](const QList<QuoteRecord>& records, const QuoteRecord& extension) {
        if (self)
            self->dealWithRequestData(records, extension);
    });
}

QVariantMap QVQuoteListController::pageRequestParams(const QList<int>& dataTypes) const
{
    // The window, the sort order ("D" when none is set), the sort id and the requested data types;
    // addListKey then adds what names the list.
    QVariantMap params{{u"sortbegin"_s, m_begin},
                       {u"sortcount"_s, m_count},
                       {u"sortorder"_s, sortOrder().value_or(u"D"_s)},
                       {u"sortid"_s, sortID()},
                       {u"datatype"_s, QVariant::fromValue(dataTypes)}};
    addListKey(params);
    return params;
}

quint64 QVQuoteListController::requestType() const
{
    return QVTableRequestModule::BlockServerPage;
}

bool QVQuoteListController::canRequest() const
{
    // A block id of -1 means there is no list to ask for; without a sort order there is no request
    // either.
    return m_blockID != -1 && sortOrder().has_value();
}

void QVQuoteListController::addListKey(QVariantMap& params) const
{
    params.insert(u"blockid"_s, m_blockID);
}

void QVQuoteListController::dealWithRequestData(const QList<QuoteRecord>& records, const QuoteRecord& extension)
{
    applyRequestData(calculateItemsWithRequestData(records), extension);
}

QList<QuoteRecord> QVQuoteListController::calculateItemsWithRequestData(const QList<QuoteRecord>& records) const
{
    // Hands the server rows on unchanged.
    return records;
}

void QVQuoteListController::applyRequestData(const QList<QuoteRecord>& rows, const QuoteRecord& extension)
{
    // The order of steps matters. The page is stored first, so the total count, the reload and the
    // search for the remembered code all see the new rows. order() runs last, so it subscribes
    // this page's keys.
    stockModel()->setMainStockTableViewDataArray(rows);
    m_allCodesNum = totalRows(extension);
    reloadTable();
    setTableHasData(true);
    setSelectedRowIndexs(reselection(getIndexForSelectedCode()));
    // A list off screen (covered by another in its window) tells nobody of its row: the charts
    // follow the list on show, and this one tells its row when it comes back.
    codingToSelectedRowIndexes(selectedRowIndexs(), m_selectedRowDidChange && isViewShowed());
    // Both flags are cleared only after the first announcement, so later replies keep the window's
    // start and stay quiet.
    m_selectedRowDidChange = false;
    m_requestFromZero = false;
    order();
}

// Turns a page position into a table row. Example: m_begin 40 and position 3 give row 43. A code
// not on the page is left to selectionOffThePage.
std::optional<QVBaseTableViewController::RowIndexes> QVQuoteListController::reselection(qint64 position) const
{
    if (position == NotFound)
        return selectionOffThePage();
    return RowIndexes{qint64(m_begin) + position};
}

std::optional<QVBaseTableViewController::RowIndexes> QVQuoteListController::firstRowUnlessRemembered() const
{
    // With no remembered code, the first row of the page is selected; otherwise nothing is chosen
    // here.
    if (selectedCode().isEmpty())
        return RowIndexes{qint64(m_begin)};
    return std::nullopt;
}

// Returns market plus code for a row, or an empty string when the row has no text stock key.
QString QVQuoteListController::stockKeyOf(const QuoteRecord& record)
{
    const QuoteValue* value = record.get(Ids::StockKey);
    if (!value || value->kind() != QuoteValue::Kind::Text)
        return {};
    const QString key = value->toText();
    // Market and code are the whole key unless it is short or cut by a NUL.
    if (key.size() > MarketLength && !key.contains(QChar(u'\0')))
        return key;
    // Keys of four characters or fewer, or keys holding a NUL, are rebuilt from their parts;
    // either part empty gives no key.
    const QString code = QVTools::getCodeString(key);
    const QString market = QVTools::getMarketString(key);
    return code.isEmpty() || market.isEmpty() ? QString() : market + code;
}

// Builds the record a selection announces: the code, the market, the table info and a field list.
QVariantList QVQuoteListController::selectionRecord(const QuoteRecord& row) const
{
    const QString key = stockKeyOf(row);
    if (key.isEmpty())
        return {};
    const QString code = QVTools::getCodeString(key);
    const QString market = QVTools::getMarketString(key);
    // A missing number gives an invalid QVariant, which ends the field list below.
    const auto number = [&row](quint32 id) { return row.contains(id) ? QVariant(row.get(id)->toDouble()) : QVariant(); };
    const QVariant fields[] = {
        row.contains(Ids::StockName) ? QVariant(row.get(Ids::StockName)->toText()) : QVariant(),
        code,
        number(Ids::LatestPrice),
        number(quint32(ChangePercentId)),
        number(quint32(ChangeId)),
        market,
    };
    QVariantList rowList;
    // Fields are kept only up to the first missing one. Example: a row without a latest price
    // gives [name, code]; a row without a name gives an empty list.
    for (const QVariant& field : fields) {
        if (!field.isValid())
            break;
        rowList.append(field);
    }
    return {code, market, tableInfo(), rowList};
}

void QVQuoteListController::rememberSelectedStock(const QuoteRecord& row)
{
    const QString key = stockKeyOf(row);
    if (key.isEmpty())
        return;
    // stockKeyOf returned a key, so StockKey exists and is text. The raw key is remembered, not
    // the rebuilt one.
    setSelectedCode(row.get(Ids::StockKey)->toText());
    if (QVBaseTableView* table = baseTable())
        table->setParamsDic({{u"StockCode"_s, QVTools::getCodeString(key)}, {u"Market"_s, QVTools::getMarketString(key)}});
}

QStringList QVQuoteListController::stockKeysOf(const QList<QuoteRecord>& rows)
{
    QStringList keys;
    for (const QuoteRecord& row : rows)
        keys.append(stockKeyOf(row));
    return keys;
}

// Copies only the listed ids from each record into the page row with the same stock key. Records
// whose key is not on the page are skipped. The positions are looked up once, not once per record.
void QVQuoteListController::mergeFieldsByStockKey(QList<QuoteRecord>& rows, const QList<QuoteRecord>& records,
                                                  const QList<int>& dataTypes)
{
    if (records.isEmpty() || dataTypes.isEmpty())
        return;
    const QHash<QString, qsizetype> positions = QVStockModel::positionsOfKeys(rows, &stockKeyOf);
    for (const QuoteRecord& record : records) {
        const qsizetype position = positions.value(stockKeyOf(record), -1);
        if (position < 0)
            continue;
        for (int id : dataTypes) {
            if (const QuoteValue* value = record.get(quint32(id)))
                rows[position].set(quint32(id), *value);
        }
    }
}

void QVQuoteListController::mergeMainStockArrayWithArray(const QList<QuoteRecord>& records, int dataItemID)
{
    // Works on a copy and stores it back whole; nothing is stored when either list is empty.
    QList<QuoteRecord> rows = page();
    if (records.isEmpty() || rows.isEmpty())
        return;
    mergeFieldsByStockKey(rows, records, {dataItemID});
    stockModel()->setMainStockTableViewDataArray(rows);
}

// Rebuilds the subscription list as one StockCode/Market map per page row, in page order, skipping
// rows without a key.
void QVQuoteListController::getOrderCodeList()
{
    QVariantList& codes = orderCodeMArray();
    codes.clear();
    for (const QuoteRecord& row : page()) {
        const QString key = stockKeyOf(row);
        if (!key.isEmpty())
            codes.append(QVariantMap{{u"StockCode"_s, QVTools::getCodeString(key)}, {u"Market"_s, QVTools::getMarketString(key)}});
    }
}

void QVQuoteListController::order()
{
    // Leaving cancelled the page's pushes; a reply that arrives later fills the page for the
    // return but must not subscribe it again, or nobody would cancel that subscription.
    if (!isViewShowed())
        return;
    // The list is rebuilt from the current page before subscribing, so a new page subscribes its
    // own keys.
    getOrderCodeList();
    if (!tableRequestModule())
        return;
    QPointer<QVQuoteListController> self(this);
    tableRequestModule()->subscribe(orderCodeMArray(), subscriptionDataTypes(), [self](const QList<QuoteRecord>& records) {
        if (self)
            self->dealWithPushData(records);
    });
}

void QVQuoteListController::deleteOrder()
{
    // Unsubscribes the current keys, then empties the list so they are not cancelled twice.
    if (tableRequestModule())
        tableRequestModule()->dissubscribe(orderCodeMArray());
    orderCodeMArray().clear();
}

QList<quint32> QVQuoteListController::mergeDataTypes() const
{
    // The only data-type ids updateData takes from a push.
    return {10, 48, 1968584, 2034120, 49, 3541450, 19, 1771976, 8, 9, 1247689, 6, 13, 7};
}

// Merges a push into a copy of the row. A numeric no-value in the push leaves the old field in
// place. computePushedFields then works on the merged row.
QuoteRecord QVQuoteListController::updateData(const QuoteRecord& row, const QuoteRecord& pushed) const
{
    QuoteRecord merged = row;
    for (quint32 id : mergeDataTypes()) {
        const QuoteValue* value = pushed.get(id);
        if (value && !(value->isNumber() && value->toDouble() == Ids::NoValue))
            merged.set(id, *value);
    }
    computePushedFields(merged);
    return merged;
}

void QVQuoteListController::dealWithPushData(const QList<QuoteRecord>& records)
{
    // Pushes are ignored while there is no page.
    if (page().isEmpty())
        return;
    QList<qsizetype> changedRows;
    for (const QuoteRecord& record : records) {
        const qsizetype position = stockModel()->positionOfKey(stockKeyOf(record), &stockKeyOf);
        if (position < 0)
            continue;
        const QuoteRecord& row = page()[position];
        QuoteRecord merged = updateData(row, record);
        // Unchanged rows are neither stored nor reloaded.
        if (merged == row)
            continue;
        stockModel()->replaceRecord(position, std::move(merged));
        changedRows.append(position);
    }
    // A stable sort leaves a page in order as it is: only a moved sort value costs a re-sort.
    if (rowOrder().isSorted(page())) {
        reloadPageRows(changedRows);
    } else {
        // Re-sorts the page, rebuilds the code list to the new page order, and reloads the whole
        // table because rows moved.
        sortVisiblePart();
        getOrderCodeList();
        reloadTable();
    }
    // Runs on both branches, because a re-sort may move the selected stock.
    reselectAfterPush();
}

// When the subclass asks for it, the selection follows the remembered code after a push. If the
// code has left the page, nothing is selected. No notification is sent, because the stock did not
// change.
void QVQuoteListController::reselectAfterPush()
{
    if (!reselectsAfterPush())
        return;
    const qint64 position = getIndexForSelectedCode();
    setSelectedRowIndexs(position == NotFound ? std::nullopt : std::optional(RowIndexes{qint64(m_begin) + position}));
    codingToSelectedRowIndexes(selectedRowIndexs(), false);
}

void QVQuoteListController::reloadPageRows(const QList<qsizetype>& positions)
{
    QVBaseTableView* table = baseTable();
    if (!table)
        return;
    // Page positions become table rows by adding m_begin.
    for (qsizetype position : positions)
        table->reloadDataForRow(qint64(m_begin) + position);
}

QVListRowOrder QVQuoteListController::rowOrder() const
{
    // The sort is descending only when the order is exactly "D"; with no order set, it is
    // ascending.
    return QVListRowOrder(quint32(sortID()), sortOrder() == u"D"_s);
}

void QVQuoteListController::sortVisiblePart()
{
    QList<QuoteRecord> rows = page();
    if (rows.isEmpty())
        return;
    rowOrder().sort(rows);
    stockModel()->setMainStockTableViewDataArray(rows);
}

void QVQuoteListController::tableViewSortDescriptorsDidChange(QVBaseTableView* table)
{
    if (!table || !table->sortDescriptor())
        return;
    // Skips the descriptor that setSortInfoByCode just placed in the header.
    if (m_isSetSortInfoByCode) {
        m_isSetSortInfoByCode = false;
        return;
    }
    const QVBaseTableView::SortDescriptor descriptor = *table->sortDescriptor();
    bool isNumber = false;
    const qint64 id = descriptor.key.toLongLong(&isNumber);
    // A key that is not a number, or that the list refuses, restores the previous descriptor
    // instead of sorting.
    if (!isNumber || !acceptsSortKey(id)) {
        setSortInfoByCode(sortID(), sortOrder() == u"A"_s);
        return;
    }
    setSortID(id);
    setSortOrder(descriptor.ascending ? u"A"_s : u"D"_s);
    // Some columns are sorted on the loaded page alone. Any other column resets the selection and
    // asks the server again from row 0.
    if (sortsLocally(id)) {
        sortVisiblePart();
        getOrderCodeList();
        reloadTable();
    } else {
        resetObjectsToOriginalState();
        requestForMyTable();
    }
    table->scrollToTop();
}

void QVQuoteListController::tableIsScrolling()
{
    const double y = baseTable()->verticalScrollBar()->value();
    // Requests only when the vertical offset changed, or on the first call while m_visibleY is
    // NaN, so a horizontal scroll asks for nothing.
    if (y != m_visibleY || std::isnan(m_visibleY))
        requestForMyTable();
    m_visibleY = y;
}

void QVQuoteListController::frameDidChange()
{
    // No request before the first reply has filled the table.
    if (tableHasData())
        requestForMyTable();
}

bool QVQuoteListController::eventFilter(QObject* watched, QEvent* event)
{
    // The base filter's answer is passed on unchanged; only a resize of this controller's own view
    // starts a request.
    const bool handled = QVBaseTableViewController::eventFilter(watched, event);
    if (event->type() == QEvent::Resize && isViewLoaded() && watched == view())
        frameDidChange();
    return handled;
}

void QVQuoteListController::tableViewSelectionIsChanging(QVBaseTableView* table)
{
    // Announces the last selected row while the selection is still changing. It then marks the
    // selection as changing, so the final DidChange for the same rows does not announce it again.
    const RowIndexes rows = table->selectedRowIndexes();
    if (selectedRowIndexs() == rows)
        return;
    setSelectedRowIndexs(rows);
    if (!rows.empty())
        actionForTalbeViewSeclectionDidChange(*rows.rbegin());
    setTableViewSelectionIsChanging(true);
}

void QVQuoteListController::tableViewSelectionDidChange(QVBaseTableView* table)
{
    const RowIndexes rows = table->selectedRowIndexes();
    // The same rows were already announced while the selection was changing.
    if (selectedRowIndexs() == rows && tableViewSelectionIsChanging()) {
        setTableViewSelectionIsChanging(false);
        return;
    }
    setSelectedRowIndexs(rows);
    // A false postSelectedRowDidChangedNotify suppresses a single announcement; it is set back to
    // true straight after.
    if (postSelectedRowDidChangedNotify() && !rows.empty())
        actionForTalbeViewSeclectionDidChange(*rows.rbegin());
    setPostSelectedRowDidChangedNotify(true);
    setTableViewSelectionIsChanging(false);
}

void QVQuoteListController::myTableIsSelected(QVListTable* sender)
{
    Q_UNUSED(sender);
    notificationCenter()->post(AppNotification::FocusDidChangedBetweenViews, QString::fromLatin1(metaObject()->className()));
}

// Describes the block list and the stock at a page position for the stock view. The index is the
// absolute row. A position off the page gives an empty record and so an empty stock.
ListContext QVQuoteListController::listContext(qint64 pagePosition) const
{
    ListContext context;
    context.requestType = ListContext::BlockList;
    context.tableId = qint32(m_tableID);
    context.blockId = qint32(m_blockID);
    context.sortId = qint32(sortID());
    context.sortOrder = sortOrder().value_or(u"D"_s);
    context.sortBegin = qint32(m_begin);
    context.sortCount = qint32(m_count);
    context.index = qint32(qint64(m_begin) + pagePosition);
    const QString key = stockKeyOf(page().value(pagePosition));
    context.selectStock(QVTools::getMarketString(key), QVTools::getCodeString(key));
    return context;
}

void QVQuoteListController::myTableIsDoubleClicked(QVListTable* sender)
{
    Q_UNUSED(sender);
    // The table's own selection: the remembered one may be gone after a push.
    const QVBaseTableView* table = baseTable();
    const qint64 row = table ? table->selectedRow() : -1;
    // Rows outside the page, or rows without a stock key, open nothing.
    if (!pageRow(row) || stockKeyOf(*pageRow(row)).isEmpty())
        return;
    notificationCenter()->post(AppNotification::JumpToGeGuController);
    notificationCenter()->post(AppNotification::DeliverQuotationTableDataNotification,
                               listContext(row - qint64(m_begin)).dictionary());
}

// Adds the table's selected stock to the recently viewed list and returns its page position.
// Nothing is added when no row with a key is selected.
std::optional<qint64> QVQuoteListController::addSelectedToRecentlyViewed()
{
    const QVBaseTableView* table = baseTable();
    const qint64 row = table ? table->selectedRow() : -1;
    const QuoteRecord* record = pageRow(row);
    const QString key = record ? stockKeyOf(*record) : QString();
    if (key.isEmpty())
        return std::nullopt;
    selfStocks()->addRecentlyScanStock(QVTools::getCodeString(key), QVTools::getMarketString(key), true);
    return row - qint64(begin());
}

// A code-list context: only the table id, the sort order and the stock, with no block or page
// window.
ListContext QVQuoteListController::recentlyViewedContext(qint64 pagePosition) const
{
    ListContext context;
    context.requestType = ListContext::CodeList;
    context.tableId = qint32(tableID());
    context.sortOrder = sortOrder().value_or(u"D"_s);
    const QString key = stockKeyOf(page().value(pagePosition));
    context.selectStock(QVTools::getMarketString(key), QVTools::getCodeString(key));
    return context;
}

void QVQuoteListController::openSelectedStock()
{
    // The stock is recorded as recently viewed before the same two notifications a double click
    // sends.
    const std::optional<qint64> position = addSelectedToRecentlyViewed();
    if (!position)
        return;
    notificationCenter()->post(AppNotification::JumpToGeGuController);
    notificationCenter()->post(AppNotification::DeliverQuotationTableDataNotification,
                               listContext(*position).dictionary());
}

void QVQuoteListController::keyDownFromSuper(const QKeyEvent& event)
{
    const std::optional<quint16> code = KeyCodeTable::keyCode(Qt::Key(event.key()));
    if (code == ReturnKeyCode || code == EnterKeyCode)
        myTableIsDoubleClicked(myTable());
}

// The table is as long as the whole list on the server, not the loaded page; rows off the page get
// placeholder cells.
qint64 QVQuoteListController::numberOfRowsInTableView() const
{
    return qint64(m_allCodesNum);
}

const QList<QuoteRecord>& QVQuoteListController::page() const
{
    return stockModel() ? stockModel()->mainStockTableViewDataArray() : NoRows;
}

// Example: with m_begin 40, row 43 is page position 3. Rows below m_begin or past the page's end
// give nullptr.
const QuoteRecord* QVQuoteListController::pageRow(qint64 row) const
{
    if (row < 0 || row < qint64(m_begin))
        return nullptr;
    const qint64 position = row - qint64(m_begin);
    return position < page().size() ? &page()[position] : nullptr;
}

QVListCell QVQuoteListController::tableViewCell(qint64 row, int column) const
{
    if (page().isEmpty())
        return {};
    const qint64 first = qint64(m_begin) + upPreloadCount();
    const qint64 end = qint64(m_begin) + qint64(m_count) - downPreloadCount();
    // Rows in the preload margins show only their number. Example: m_begin 20, m_count 30 and
    // margins of 5 give real cells for rows 25 to 44, while row 22 shows "23" in column 1 in the
    // neutral colour.
    if (row < first || row >= end)
        return {column == 1 ? QString::number(row + 1) : QString(), QVTools::neutralColor()};
    const QuoteRecord* record = pageRow(row);
    if (!record)
        return {};
    return {cellText(*record, column, row), cellColor(*record, column)};
}

QString QVQuoteListController::cellText(const QuoteRecord& record, int column, qint64 row) const
{
    return QVListCellRules::referenceText(record, column, row);
}

QColor QVQuoteListController::cellColor(const QuoteRecord& record, int column) const
{
    // The self-stock lookup is done only for the name column, the one column whose colour depends
    // on it.
    const bool isSelfStock = column == int(Ids::StockName) && selfStocks()->isSelfStock(stockKeyOf(record));
    return QVListCellRules::referenceColor(record, column, isSelfStock);
}

QVBaseTableView* QVQuoteListController::baseTable() const
{
    return dynamic_cast<QVBaseTableView*>(myTable());
}

bool QVQuoteListController::isFocus() const
{
    const QVBaseTableView* table = baseTable();
    // Focus here means the table has a selected row.
    return table && table->selectedRow() != -1;
}

QVListTableModel* QVQuoteListController::listModel() const
{
    const QVBaseTableView* table = baseTable();
    return table ? qobject_cast<QVListTableModel*>(table->model()) : nullptr;
}

void QVQuoteListController::reloadTable()
{
    if (QVBaseTableView* table = baseTable())
        table->reloadData();
}

SelfStockStore* QVQuoteListController::selfStocks() const
{
    // Falls back to the shared store when the services carry none.
    return services().selfStocks ? services().selfStocks : &SelfStock::sharedInstance();
}
