/*
 * Implements the lists of code entries on top of the quote-list base; only the window of entries
 * around the visible rows is requested. requestForMyTable drives it: when the list is sorted and
 * its entries changed, it first fetches every entry's sort field and reorders m_codeEntries. It
 * then computes the window in setRequestParamsInfo, requests it, aligns the reply to the window
 * and passes it through dealWithRequestData to applyRequestData. Scrolling and the store's notice
 * re-enter requestForMyTable; a notice while hidden only sets m_hasNewCode.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVSelfListController.h"

#include "GUI_Layer/AppKit/AppKitSubClass/QVBaseTableView.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVListCellRules.h"
#include "GUI_Layer/ViewController/模型/QVStockModel.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/行情列表数据请求模块/QVTableRequestModule.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Public/QVTools.h"

#include <QHash>
#include <QPointer>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace {
namespace Ids = QuoteDataTypeIds;

const QString StockCodeKey = u"StockCode"_s;
const QString MarketKey = u"Market"_s;

// The base of change and change %: the previous settlement for index futures.
std::optional<double> changeBase(const QuoteRecord& record)
{
    const QuoteValue* key = record.get(Ids::StockKey);
    const QString market = key ? QVTools::getMarketString(key->toText()) : QString();
    const bool futures = QVTools::getStockTypeWithMarket(market) == QVTools::IndexFuture;
    const std::optional<double> base = QVListCellRules::number(record, futures ? Ids::PreviousSettlement : Ids::PreviousClose);
    // A missing or zero base yields nothing, so neither change nor change % is computed and
    // getZhangFuOfData never divides by zero.
    return base && *base != 0 ? base : std::nullopt;
}

QString marketOf(const QuoteRecord& record)
{
    return QVTools::getMarketString(QVQuoteListController::stockKeyOf(record));
}
}

QVSelfListController::QVSelfListController(const QVTableServices& services, QObject* parent)
    : QVQuoteListController(services, parent)
{
}

QVSelfListController::~QVSelfListController() = default;

void QVSelfListController::viewDidLoad()
{
    QVQuoteListController::viewDidLoad();
    // Registered once the view is loaded; every later store notice goes through selfListUpdated,
    // which defers the reload while the list is hidden.
    notificationCenter()->addObserver(this, updateNotificationName(), [this](const auto&) { selfListUpdated(); });
}

void QVSelfListController::initObjects()
{
    m_codeEntries.clear();
    m_lastVisibleY = NoVisibleY;
    m_hasNewCode = false;
    m_shouldReCalculateCount = false;
    setRequestFromZero(true);
    setSelectedRowDidChange(false);
    setTableInfo(u"SingleStock"_s);
    setDataTypes(fieldList());
    // Sort id 0 keeps the entries in their stored order, and requestForMyTable then rereads
    // storeEntries() on every call.
    setSortID(0);
    setSortOrder(std::nullopt);
}

void QVSelfListController::resetObjectsToOriginalState()
{
    if (QVBaseTableView* table = baseTable())
        table->scrollToTop();
    QVQuoteListController::resetObjectsToOriginalState();
    orderCodeMArray().clear();
}

void QVSelfListController::requestForMyTable()
{
    deleteOrder();
    if (sortID() != 0) {
        // Sorted with changed entries: all entries are fetched and re-sorted first, and the
        // callback calls back here with m_hasNewCode cleared; m_shouldReCalculateCount makes that
        // next window be recounted.
        if (m_hasNewCode) {
            m_hasNewCode = false;
            m_shouldReCalculateCount = true;
            requestAllCodesWithSortID(sortID());
            return;
        }
    } else {
        // Unsorted, the entries are reread from the store each time; sorted, the last sorted order
        // is kept.
        m_codeEntries = storeEntries();
    }
    if (m_codeEntries.isEmpty()) {
        // An empty list still reloads, so the table shows zero rows, numberOfRowsInTableView being
        // the entry count.
        forgetSelectionOfEmptyList();
        reloadTable();
        return;
    }
    setRequestParamsInfo();
    // A window starting beyond the list leaves the subscription list empty, and then nothing is
    // requested.
    if (orderCodeMArray().isEmpty() || !tableRequestModule())
        return;
    const QVariantMap params{{u"datatype"_s, QVariant::fromValue(fieldList())}, {u"StockCodesAndMarket"_s, orderCodeMArray()}};
    QPointer<QVSelfListController> self(this);
    // The window is copied so the reply is aligned to the entries actually requested; the weak
    // pointer drops replies that outlive the list.
    const QVariantList window = orderCodeMArray();
    tableRequestModule()->request(QVTableRequestModule::CodesData, params, [self, window](const QList<QuoteRecord>& records, const QuoteRecord& extension) {
        if (self)
            self->dealWithRequestData(alignedToWindow(records, window), extension);
    });
}

QList<QuoteRecord> QVSelfListController::alignedToWindow(const QList<QuoteRecord>& records, const QVariantList& window)
{
    // Keyed by stock key; of two records with the same key the later one wins. Records of no
    // window entry are dropped.
    QHash<QString, QuoteRecord> byKey;
    for (const QuoteRecord& record : records)
        byKey.insert(stockKeyOf(record), record);
    QList<QuoteRecord> rows;
    for (const QVariant& entry : window) {
        const QString key = stockKeyOfEntry(entry.toMap());
        QuoteRecord placeholder;
        placeholder.set(Ids::StockKey, QuoteValue(key));
        // Example: window [A, B] and records [B] give [a record holding only A's key, B's record],
        // so row positions match the window.
        rows.append(byKey.value(key, placeholder));
    }
    return rows;
}

void QVSelfListController::requestAllCodesWithSortID(qint64 key)
{
    if (!acceptsFullSortKey(key) || !tableRequestModule())
        return;
    const QList<QVariantMap> entries = storeEntries();
    if (entries.isEmpty()) {
        forgetSelectionOfEmptyList();
        return;
    }
    QVariantList codes;
    for (const QVariantMap& entry : entries)
        codes.append(entry);
    // Only the key and the sort field are fetched for every entry; sorting by the key itself
    // fetches change % instead.
    const QList<int> dataTypes{int(StockKeyId), key == StockKeyId ? int(Ids::ChangePercent) : int(key)};
    const QVariantMap params{{u"datatype"_s, QVariant::fromValue(dataTypes)}, {u"StockCodesAndMarket"_s, codes}};
    QPointer<QVSelfListController> self(this);
    tableRequestModule()->request(QVTableRequestModule::CodesData, params, [self, entries, key](const QList<QuoteRecord>& records, const QuoteRecord&) {
        if (!self)
            return;
        QList<QVariantMap> sorted = getCodesAndMarket(self->sortAllCodes(records, key));
        // A stock the server has no record of stays in the list, after the others.
        for (const QVariantMap& entry : entries) {
            if (!sorted.contains(entry))
                sorted.append(entry);
        }
        self->m_codeEntries = sorted;
        // m_hasNewCode is already false here, so this call requests the window of the newly
        // ordered entries instead of sorting again.
        self->requestForMyTable();
    });
}

void QVSelfListController::adjustPageWindow(QVRowRange& range) const
{
    if (!m_recountWindow)
        return;
    const QVBaseTableView* table = baseTable();
    // Example: a 300-pixel viewport with 24-pixel rows gives 12 whole rows; with no table the
    // length is 0.
    range.length = table ? rowsInHeight(table->viewport()->height(), table->rowHeight()) : 0;
}

void QVSelfListController::setRequestParamsInfo()
{
    // The change flags are consumed here, once: they only decide whether this one window is
    // recounted from the viewport.
    m_recountWindow = m_hasNewCode || m_shouldReCalculateCount;
    m_hasNewCode = false;
    m_shouldReCalculateCount = false;
    QVQuoteListController::setRequestParamsInfo();
    m_recountWindow = false;
    orderCodeMArray().clear();
    const quint64 entries = quint64(m_codeEntries.size());
    if (begin() >= entries)
        return;
    // Cuts the window at the list's end: with 30 entries, begin 25 and count 10, count becomes 5
    // and entries 25 to 29 are subscribed.
    setCount(std::min(count(), entries - begin()));
    for (quint64 i = begin(); i < begin() + count(); ++i)
        orderCodeMArray().append(m_codeEntries[qsizetype(i)]);
}

void QVSelfListController::dealWithRequestData(const QList<QuoteRecord>& records, const QuoteRecord& extension)
{
    // The page is re-sorted locally by the current sort id after the computed fields are filled,
    // so a sort by change % uses the recomputed values.
    const QList<QuoteRecord> rows = sortAllCodes(calculateItemsWithRequestData(records), sortID());
    stockModel()->setMainStockTableViewDataArray(rows);
    if (getIndexForSelectedCode() == NotFound)
        selectedStockNotOnPage();
    applyRequestData(rows, extension);
}

QList<QuoteRecord> QVSelfListController::calculateItemsWithRequestData(const QList<QuoteRecord>& records) const
{
    QList<QuoteRecord> rows = records;
    for (QuoteRecord& row : rows)
        computePushedFields(row);
    return rows;
}

QList<quint32> QVSelfListController::mergeDataTypes() const
{
    return {10, 48, 1968584, 2034120, 49, 3541450, 19, 1771976, 8, 9, 1247689, 6, 66};
}

void QVSelfListController::computePushedFields(QuoteRecord& row) const
{
    // A change that cannot be computed is no value, not the change of an older price.
    const std::optional<double> percent = getZhangFuOfData(row);
    row.set(Ids::ChangePercent, QuoteValue(percent.value_or(Ids::NoValue)));
    const std::optional<double> change = getZhangDieOfData(row);
    row.set(Ids::Change, QuoteValue(change.value_or(Ids::NoValue)));
}

QVListRowOrder QVSelfListController::rowOrder() const
{
    // The comparator gets the inverse of m_ascending, as in sortAllCodes, so page re-sorts and
    // full sorts agree.
    return QVListRowOrder(quint32(sortID()), !m_ascending);
}

QList<QuoteRecord> QVSelfListController::sortAllCodes(const QList<QuoteRecord>& records, qint64 key) const
{
    QList<QuoteRecord> rows = records;
    QVListRowOrder(quint32(key), !m_ascending).sort(rows);
    return rows;
}

void QVSelfListController::tableIsScrolling()
{
    const double y = baseTable()->verticalScrollBar()->value();
    // Only a change of the scroll value after the first report asks for a new window; repeated
    // reports at one position do nothing.
    const bool seenBefore = m_lastVisibleY != NoVisibleY;
    if (seenBefore && y != m_lastVisibleY)
        requestForMyTable();
    m_lastVisibleY = y;
}

void QVSelfListController::selfListUpdated()
{
    if (!isViewShowed()) {
        // Hidden: only remembered; the next window is recounted, and a sorted list first sorts all
        // entries again.
        m_hasNewCode = true;
        return;
    }
    if (sortID() != 0)
        requestAllCodesWithSortID(sortID());
    else
        requestForMyTable();
}

std::optional<double> QVSelfListController::getZhangDieOfData(const QuoteRecord& record)
{
    const std::optional<double> latest = QVListCellRules::number(record, Ids::LatestPrice);
    const std::optional<double> base = changeBase(record);
    // Example: latest 10.5 over a base of 10 gives 0.5; a latest price of 0 or missing gives
    // nothing.
    if (!latest || *latest == 0 || !base)
        return std::nullopt;
    return *latest - *base;
}

std::optional<double> QVSelfListController::getZhangFuOfData(const QuoteRecord& record)
{
    const std::optional<double> change = getZhangDieOfData(record);
    if (!change || *change == Ids::NoValue)
        return std::nullopt;
    // changeBase is present and nonzero whenever a change was returned. Example: change 0.5 over
    // base 10 gives 5.
    return *change / *changeBase(record) * 100;
}

QList<QVariantMap> QVSelfListController::getCodesAndMarket(const QList<QuoteRecord>& records)
{
    QList<QVariantMap> entries;
    for (const QuoteRecord& record : records) {
        const QString key = stockKeyOf(record);
        if (!key.isEmpty())
            entries.append({{StockCodeKey, QVTools::getCodeString(key)}, {MarketKey, QVTools::getMarketString(key)}});
    }
    return entries;
}

QString QVSelfListController::stockKeyOfEntry(const QVariantMap& entry)
{
    return entry.value(MarketKey).toString() + entry.value(StockCodeKey).toString();
}

QVariantMap QVSelfListController::menuParams(const QString& stockKey) const
{
    return {{StockCodeKey, QVTools::getCodeString(stockKey)}, {MarketKey, QVTools::getMarketString(stockKey)}};
}

void QVSelfListController::actionForTalbeViewSeclectionDidChange(qint64 row)
{
    const QuoteRecord* record = pageRow(row);
    // A row outside the page posts nothing; a keyless row keeps the selected code and menu stock
    // but still posts its empty selection record.
    if (!record)
        return;
    const QString key = stockKeyOf(*record);
    if (!key.isEmpty())
        setSelectedCode(key);
    notificationCenter()->post(selectionNotificationName(), selectionRecord(*record));
    if (QVBaseTableView* table = baseTable(); table && !key.isEmpty())
        table->setParamsDic(menuParams(key));
}

QVariantMap QVSelfListController::listContextDictionary(qint64 pagePosition) const
{
    ListContext context;
    context.requestType = ListContext::CodeList;
    context.tableId = qint32(tableID());
    context.sortId = qint32(sortID());
    context.sortBegin = qint32(begin());
    context.sortCount = qint32(count());
    // The index is the row in the whole list: begin 20 and page position 3 give 23.
    context.index = qint32(qint64(begin()) + pagePosition);
    const QString key = stockKeyOf(page().value(pagePosition));
    context.selectStock(QVTools::getMarketString(key), QVTools::getCodeString(key));
    context.sortOrder = sortOrder().value_or(QString());
    QVariantMap dictionary = context.dictionary();
    // The context ends before its first absent value, and the sort order comes last.
    if (!sortOrder())
        dictionary.remove(ListContextKey::sortorder);
    return dictionary;
}

void QVSelfListController::myTableIsDoubleClicked(QVListTable* sender)
{
    Q_UNUSED(sender);
    const QVBaseTableView* table = baseTable();
    qint64 position = 0;
    // With no selection the row shown first in the window opens.
    if (selectedRowIndexs()) {
        const qint64 row = table ? table->selectedRow() : -1;
        if (row == -1)
            return;
        position = row - qint64(begin());
    }
    if (position < 0 || position >= page().size() || stockKeyOf(page()[position]).isEmpty())
        return;
    notificationCenter()->post(AppNotification::JumpToGeGuController);
    notificationCenter()->post(AppNotification::DeliverQuotationTableDataNotification, listContextDictionary(position));
}

qint64 QVSelfListController::numberOfRowsInTableView() const
{
    // Every entry is a table row, not only the window's, so the table scrolls over the whole list.
    return m_codeEntries.size();
}

QVListCell QVSelfListController::tableViewCell(qint64 row, int column) const
{
    if (page().isEmpty())
        return {};
    // Rows outside the window show only their 1-based row number, in the neutral colour.
    if (row < qint64(begin()) || row >= qint64(begin() + count()))
        return {column == 1 ? QString::number(row + 1) : QString(), QVTools::neutralColor()};
    const QuoteRecord* record = pageRow(row);
    if (!record)
        return {};
    return {cellText(*record, column, row), cellColor(*record, column)};
}

QString QVSelfListController::cellText(const QuoteRecord& record, int column, qint64 row) const
{
    const QString market = marketOf(record);
    const int precision = QVTools::getPrecisionTypeWithMarket(market);
    const std::optional<double> value = QVListCellRules::number(record, quint32(column));
    switch (column) {
    case 1:
        return QString::number(row + 1);
    case int(Ids::StockKey):
        return QVTools::getCodeString(stockKeyOf(record));
    case int(Ids::StockName):
    case 84: {
        const QuoteValue* text = record.get(quint32(column));
        return QVTools::loadStringForCell(text ? text->toText() : QString());
    }
    case int(Ids::High):
    case int(Ids::Low):
    case int(Ids::LatestPrice):
    case int(Ids::ListBidPrice):
    case int(Ids::ListAskPrice):
        return QVTools::number(value, precision, QVTools::Unsigned, false);
    case int(Ids::Change):
        // Change and change % are recomputed from the record, not read from its stored fields.
        return QVTools::number(getZhangDieOfData(record), precision, 2, false);
    case int(Ids::ChangePercent):
        return QVListCellRules::signedPercent(getZhangFuOfData(record));
    case 48:
    case 1247689:
    case 1771976:
    case 1968584:
    case 2034120:
        return QVListCellRules::format(value, "%.2f");
    case int(Ids::Amount):
    case 3541450:
        return QVListCellRules::withUnit(value);
    case int(Ids::LastTradeVolume):
        // Volume is divided by the market's volume unit and shown without decimals; a missing
        // value shows "--".
        return value ? QVTools::withUnit(QString::asprintf("%.0f", *value / QVTools::getVolumeUintWithMarket(market))) : u"--"_s;
    default:
        return QString();
    }
}
