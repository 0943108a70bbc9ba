/*
 * Runs the small list beside a quote page. A quotation-table notification carries a list context
 * that readListContext turns into request type, table, sort and source-window settings.
 * requestForMyTable then either pages a block, fund or sector list through the table request
 * module or leaves self and recent code lists to the base controller. Answers land in the stock
 * model; reloadMyTableData redraws, reselects the chosen code, scrolls once after a switch and
 * orders pushes. Rows are painted by a ThumbnailRowDelegate fed by rowCell, and a
 * QueryQuotaDataModule keeps the latest prices of three reference codes while the view is visible.
 */
#include "GUI_Layer/ViewController/ThumbnailTableViewController.h"

#include "GUI_Layer/AppKit/AppKitSubClass/QVBaseTableView.h"
#include "GUI_Layer/AppKit/AppKitSubClass/QVListTableModel.h"
#include "GUI_Layer/AppKit/AppKitSubClass/QVTableLayoutRegistry.h"
#include "GUI_Layer/AppKit/ScrollBarClearLabel.h"
#include "GUI_Layer/ViewController/ThumbnailRowDelegate.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVListCellRules.h"
#include "GUI_Layer/ViewController/模型/QVStockModel.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/行情列表数据请求模块/QVTableRequestModule.h"
#include "Platform/Notification.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Public/ListContext.h"
#include "Public/QVTools.h"
#include "Public/QueryQuotaDataModule.h"
#include "Public/SelfStockStore.h"

#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Asked once per appearance by queryReferenceIndexes and refreshed from pushes by
// receiveRealTimeQuotaData.
const QStringList ThumbnailTableViewController::AdditionalStockCodes{u"1B0905"_s, u"1B0016"_s, u"399300"_s};

namespace {
namespace Ids = QuoteDataTypeIds;

constexpr qint64 SelfStockTableId = 11;
constexpr qint64 RecentlyTableId = 12;
constexpr qint64 SectorMembersTableId = 335;
// Every block request and every self-list field list start from these ids; the sort id is appended
// when it is not already one of them.
const QList<int> BaseDataItems{5, 55, 10, 6, 66};

bool isOneOfFinancialSorts(qint64 id)
{
    return id == 619 || id == 1005 || id == 1002 || id == 1566;
}

// Builds the widget tree that the registry hands out under this controller's name: a right-aligned
// sort-item label above a one-column table with its header hidden. dealWithQuotationTableData
// finds the label again by its object name.
QWidget* buildLayout(QVBaseTableViewController& controller)
{
    auto* root = new QWidget;
    auto* label = new QLabel(root);
    label->setObjectName(u"sortItemTF"_s);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* table = new QVBaseTableView(root);
    table->setModel(new QVListTableModel({{u"1"_s, QString(), 240, false}}, table));
    table->horizontalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    // Right-aligned over the value column, which ends where the rows' viewport ends.
    label->setContentsMargins(ThumbnailRowDelegate::TextInset, 0, 0, 0);
    new ScrollBarClearLabel(label, table, ThumbnailRowDelegate::TextInset);
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(label);
    layout->addWidget(table);
    controller.setMyTable(table);
    return root;
}

// Registration runs once, while the program's statics are initialised; the constructor refers to
// this flag.
const bool Registered = [] {
    QVTableLayoutRegistry::sharedInstance().registerLayout(u"ThumbnailTableViewController"_s, buildLayout);
    return true;
}();
}

ThumbnailTableViewController::ThumbnailTableViewController(const QVTableServices& services, QObject* parent)
    : QVSelfListController(services, parent)
{
    Q_UNUSED(Registered);
}

ThumbnailTableViewController::~ThumbnailTableViewController() = default;

void ThumbnailTableViewController::viewDidLoad()
{
    QVSelfListController::viewDidLoad();
    // The reference-price module is created here, after the base class's viewDidLoad, and reports
    // back to this controller as its delegate.
    m_queryQuotaDataModule = std::make_unique<QueryQuotaDataModule>(services().dataService, services().pool);
    m_queryQuotaDataModule->setDelegate(this);
    addObserverForListContexts();
    if (QVBaseTableView* table = baseTable()) {
        // The delegate asks rowCell for each row it paints, so the table model's own cells stay
        // empty.
        auto* rows = new ThumbnailRowDelegate([this](qint64 row) { return rowCell(row); }, table);
        rows->setGradient(Gradient(QColor(212, 229, 250), QColor(212, 229, 250)));
        table->setItemDelegate(rows);
    }
}

void ThumbnailTableViewController::viewDidAppear()
{
    QVSelfListController::viewDidAppear();
    // The reference codes are asked on every appearance, and viewDidDisappear cancels their
    // subscription.
    queryReferenceIndexes();
}

void ThumbnailTableViewController::viewDidDisappear()
{
    QVSelfListController::viewDidDisappear();
    if (m_queryQuotaDataModule)
        m_queryQuotaDataModule->disSubscribe();
}

void ThumbnailTableViewController::refreshAllModules()
{
    fireRequestTimer();
}

void ThumbnailTableViewController::initObjects()
{
    QVSelfListController::initObjects();
    // Zero matches no request type in requestForMyTable, so nothing is asked until a list context
    // arrives.
    m_requestType = 0;
    setRequestFromZero(false);
    setSelectedRowIndexs(std::nullopt);
    setBeFirstResponderWhenAppear(false);
    if (QVBaseTableView* table = baseTable())
        table->setDisallowMenu(true);
}

void ThumbnailTableViewController::addObserverForListContexts()
{
    notificationCenter()->addObserver(this, AppNotification::DeliverQuotationTableDataNotification,
                                      [this](const Notification& notification) { dealWithQuotationTableData(notification.object); });
}

bool ThumbnailTableViewController::isSelfKind() const
{
    // True only for a code list whose table is the self-stock or recently-viewed table.
    return m_requestType == ListContext::CodeList && (tableID() == SelfStockTableId || tableID() == RecentlyTableId);
}

bool ThumbnailTableViewController::isFinancialSort() const
{
    return isOneOfFinancialSorts(sortID());
}

void ThumbnailTableViewController::requestForMyTable()
{
    // A code list that is not a self kind asks nothing, and neither does any other request type.
    switch (m_requestType) {
    case ListContext::BlockList:
    case ListContext::FundList:
    case ListContext::SectorConstituents:
        requestForBlock();
        return;
    case ListContext::CodeList:
        if (isSelfKind())
            QVSelfListController::requestForMyTable();
        return;
    default:
        return;
    }
}

qint64 ThumbnailTableViewController::rowsThatFit() const
{
    const QVBaseTableView* table = baseTable();
    return table ? qint64(rowsInHeight(table->viewport()->height(), table->rowHeight())) : 0;
}

void ThumbnailTableViewController::adjustPageWindow(QVRowRange& range) const
{
    // Without a pending switch the base class's window applies.
    if (!m_isTableSwitched) {
        QVSelfListController::adjustPageWindow(range);
        return;
    }
    range.location = m_quotaBegin;
    // After a switch the window starts at the source list's begin and covers at least a screenful,
    // for example a source count of 5 with 20 rows fitting gives a length of 20.
    range.length = std::max<quint64>(m_quotaCount, quint64(rowsThatFit()));
}

void ThumbnailTableViewController::addListKey(QVariantMap& params) const
{
    // Sector members are keyed by the link code, block and fund lists by the block id.
    if (m_requestType == ListContext::SectorConstituents)
        params.insert(u"linkcode"_s, m_linkCode);
    else
        params.insert(u"blockid"_s, blockID());
}

void ThumbnailTableViewController::requestForBlock()
{
    // The previous push subscription is dropped before the window changes.
    deleteOrder();
    if (m_isTableSwitched) {
        // The source list's window, without preload rows.
        setBegin(m_quotaBegin);
        setCount(std::max<quint64>(m_quotaCount, quint64(rowsThatFit())));
    } else {
        QVQuoteListController::setRequestParamsInfo();
    }
    const bool linked = m_requestType == ListContext::SectorConstituents;
    // Without a block id, a link code or a request module there is nothing to ask, and the
    // subscription stays dropped.
    if ((!linked && blockID() == -1) || (linked && m_linkCode.isEmpty()) || !tableRequestModule())
        return;
    QList<int> dataItems = BaseDataItems;
    // A financial sort is not asked here; dealWithBlockData fetches it afterwards for the received
    // codes.
    if (sortID() != 0 && !isFinancialSort()) {
        if (!dataItems.contains(int(sortID())))
            dataItems.append(int(sortID()));
        handleSpectialDataItem(sortID(), dataItems);
    }
    QPointer<ThumbnailTableViewController> self(this);
    // The guard drops an answer that arrives after this controller is gone.
    tableRequestModule()->request(m_requestType, pageRequestParams(dataItems), [self](const QList<QuoteRecord>& records, const QuoteRecord& extension) {
        if (self)
            self->dealWithBlockData(records, extension);
    });
}

void ThumbnailTableViewController::dealWithBlockData(const QList<QuoteRecord>& records, const QuoteRecord& extension)
{
    // The total comes from the answer's extension record, so the row count follows the server's
    // list size, not the page size.
    setAllCodesNum(totalRows(extension));
    // For a financial sort the page is shown as received and requestFinancialFollowUp merges the
    // sort item's values afterwards.
    if (isFinancialSort()) {
        stockModel()->setMainStockTableViewDataArray(records);
        QVariantList entries;
        for (const QVariantMap& entry : QVTools::getCodesAndMarketArray(records))
            entries.append(entry);
        requestFinancialFollowUp(entries, int(sortID()), true);
        return;
    }
    QList<QuoteRecord> rows = records;
    // Only the index-futures block is reordered on this side after preprocessing; other blocks
    // keep the server's order.
    if (blockID() == IndexFuturesBlock) {
        preprocessOriginalData(rows, sortID());
        rows = sortAllCodes(rows, sortID());
    }
    stockModel()->setMainStockTableViewDataArray(rows);
    reloadMyTableData();
}

// Two steps: first the sort item for the given codes, merged and then reloaded, then total shares
// for the same codes with reload false, which merges without redrawing and ends the chain.
void ThumbnailTableViewController::requestFinancialFollowUp(const QVariantList& entries, int dataItem, bool reload)
{
    if (!tableRequestModule())
        return;
    const QVariantMap params{{u"datatype"_s, QVariant::fromValue(QList<int>{dataItem})}, {u"StockCodesAndMarket"_s, entries}};
    QPointer<ThumbnailTableViewController> self(this);
    tableRequestModule()->request(QVTableRequestModule::CodesData, params, [self, entries, dataItem, reload](const QList<QuoteRecord>& records, const QuoteRecord&) {
        if (!self)
            return;
        self->mergeMainStockArrayWithArray(records, dataItem);
        if (!reload)
            return;
        self->reloadMyTableData();
        // The total shares, for the market value that pushes compute.
        self->requestFinancialFollowUp(entries, int(Ids::TotalShares), false);
    });
}

void ThumbnailTableViewController::dealWithRequestData(const QList<QuoteRecord>& records, const QuoteRecord& extension)
{
    Q_UNUSED(extension);
    // These rows are sorted by sortAllCodes before the table shows them.
    stockModel()->setMainStockTableViewDataArray(sortAllCodes(records, sortID()));
    reloadMyTableData();
}

void ThumbnailTableViewController::reloadMyTableData()
{
    reloadTable();
    setTableHasData(true);
    // If the chosen code is on the page its row is selected; otherwise the first row of the window
    // is selected when no code was chosen, and nothing is selected when a chosen code is off the
    // page.
    if (m_isCurrentList) {
        const qint64 position = getIndexForSelectedCode();
        if (position != NotFound)
            setSelectedRowIndexs(RowIndexes{qint64(begin()) + position});
        else
            setSelectedRowIndexs(selectedCode().isEmpty() ? std::optional(RowIndexes{qint64(begin())}) : std::nullopt);
    }
    // The scroll to the source list's position happens once per switch; clearing the flag also
    // makes later requests use the base window.
    if (m_isTableSwitched) {
        if (QVBaseTableView* table = baseTable())
            table->scrollRowToVisible(int(getScorllPosition()));
        m_isTableSwitched = false;
    }
    codingToSelectedRowIndexes(selectedRowIndexs(), selectedRowDidChange());
    setSelectedRowDidChange(false);
    // Pushes are ordered for the page after every reload.
    order();
}

void ThumbnailTableViewController::dealWithQuotationTableData(const QVariant& object)
{
    // A payload that is not a map leaves the previous context in place, but the title and switch
    // state below are still applied.
    if (object.typeId() == QMetaType::QVariantMap)
        readListContext(object.toMap());
    m_tableTitle = tableTitleFor(tableID());
    if (QLabel* label = view()->findChild<QLabel*>(u"sortItemTF"_s))
        label->setText(sortItemText());
    m_isCurrentList = true;
    m_isTableSwitched = true;
    // A hidden list keeps the new context and is asked when it shows again.
    if (isViewShowed()) {
        setSelectedRowDidChange(true);
        requestForMyTable();
    }
    if (m_buttonSelectCallBack)
        m_buttonSelectCallBack();
}

void ThumbnailTableViewController::readListContext(const QVariantMap& context)
{
    using namespace ListContextKey;
    // The request type is stored before the check, so an unknown type clears it while keeping the
    // other settings.
    m_requestType = context.value(requesttype).toULongLong();
    const bool block = m_requestType == ListContext::BlockList || m_requestType == ListContext::FundList;
    const bool linked = m_requestType == ListContext::SectorConstituents;
    const bool codes = m_requestType == ListContext::CodeList;
    if (!block && !linked && !codes)
        return;
    setTableID(context.value(TableID).toLongLong());
    setSortID(context.value(sortid).toLongLong());
    if (block)
        setBlockID(context.value(blockid).toInt());
    if (linked) {
        m_linkCode = context.value(linkcode).toString();
        if (context.contains(BlockName))
            m_blockName = context.value(BlockName).toString();
    }
    // A missing sort order means descending; any order other than "D" is ascending.
    setSortOrder(context.contains(sortorder) ? context.value(sortorder).toString() : u"D"_s);
    setAscending(sortOrder() != u"D"_s);
    setSelectedCode(context.value(SelectedCode).toString());
    m_quotaBegin = context.value(sortbegin).toULongLong();
    m_quotaCount = context.value(sortcount).toULongLong();
    m_quotaIndex = context.value(Index).toULongLong();
    // A self or recent code list marks that its codes are to be read anew.
    if (codes && (tableID() == SelfStockTableId || tableID() == RecentlyTableId))
        setHasNewCode(true);
}

QString ThumbnailTableViewController::sortItemText() const
{
    // An unknown sort item leaves the label empty.
    return getSortItemName(getSortID(sortID())).value_or(QString());
}

QString ThumbnailTableViewController::getTableTitle(qint64 tableID)
{
    static const QHash<qint64, QString> titles{
        {12, u"最近浏览"_s},     {311, u"沪深指数"_s},   {312, u"重要指数"_s},   {313, u"股指期货"_s},
        {321, u"沪深A股"_s},     {322, u"沪市A股"_s},    {323, u"深市A股"_s},    {324, u"中小板"_s},
        {325, u"创业板"_s},      {326, u"风险警示股"_s}, {331, u"全部板块"_s},   {332, u"概念板块"_s},
        {333, u"行业板块"_s},    {334, u"大盘风向"_s},   {341, u"全部港股"_s},   {342, u"港股主板"_s},
        {343, u"港股创业板"_s},  {351, u"全部美股"_s},   {352, u"中概股"_s},     {353, u"知名美股"_s},
        {361, u"沪深封闭基金"_s}, {362, u"上海封闭基金"_s}, {363, u"深圳封闭基金"_s}, {364, u"ETF基金"_s},
        {365, u"LOF基金"_s},     {366, u"T+0基金"_s},    {367, u"分级基金"_s}};
    // Any id not in the table falls back to the default title.
    return titles.value(tableID, u"自选股"_s);
}

QString ThumbnailTableViewController::tableTitleFor(qint64 tableID) const
{
    // The sector-members table shows the block name from its context when one was given.
    if (tableID == SectorMembersTableId)
        return m_blockName.value_or(u"板块个股"_s);
    return getTableTitle(tableID);
}

qint64 ThumbnailTableViewController::scrollPosition(qint64 n, qint64 L, qint64 B, qint64 E, qint64 I)
{
    // A chosen row at the window's first row counts as inside the first screen.
    const bool firstScreen = B <= I && I < B + n;
    const bool laterScreen = B + n <= I && I < E;
    if (!firstScreen && !laterScreen)
        return 0;
    if (L + n > E)
        return firstScreen ? B : I - n;
    if (L < B)
        return firstScreen ? B + n : I;
    return firstScreen ? B : I;
}

qint64 ThumbnailTableViewController::getScorllPosition() const
{
    const QVBaseTableView* table = baseTable();
    // A negative row from rowAtPoint, above any row, is counted as row 0.
    const qint64 first = table ? table->rowAtPoint(table->visibleRect().topLeft()) : 0;
    return scrollPosition(rowsThatFit(), std::max<qint64>(first, 0), qint64(m_quotaBegin), qint64(m_quotaBegin + m_quotaCount),
                          qint64(m_quotaIndex));
}

void ThumbnailTableViewController::selectRow(qint64 row, bool scroll)
{
    // The change flag is set only while the selection is encoded, so that encoding sees it as a
    // user change.
    setSelectedRowDidChange(true);
    setSelectedRowIndexs(RowIndexes{row});
    codingToSelectedRowIndexes(selectedRowIndexs(), true);
    if (QVBaseTableView* table = baseTable(); table && scroll)
        table->scrollRowToVisible(int(row));
    setSelectedRowDidChange(false);
}

void ThumbnailTableViewController::geGuPageSwitchWithDelta(int delta)
{
    const qint64 rows = numberOfRowsInTableView();
    if (rows <= 0)
        return;
    // With a selection, the last selected row moves by delta within [0, rows-1]; for example 50
    // rows, row 49 and delta +1 stay at 49 and select nothing new.
    if (selectedRowIndexs()) {
        if (selectedRowIndexs()->empty())
            return;
        const qint64 current = *selectedRowIndexs()->rbegin();
        const qint64 target = std::clamp<qint64>(current + delta, 0, rows - 1);
        if (target != current)
            selectRow(target, true);
        return;
    }
    // Without a selection, moving up starts at the window's last row and moving down at its first,
    // both without scrolling.
    const qint64 target = delta < 0 ? qint64(begin() + count()) - 1 : qint64(begin());
    selectRow(std::clamp<qint64>(target, 0, rows - 1), false);
}

void ThumbnailTableViewController::setRowSwitchCallBack(const RowSwitchCallBack& callBack)
{
    // An empty callback leaves the current one in place.
    if (callBack)
        m_rowSwitchCallBack = callBack;
}

void ThumbnailTableViewController::actionForTalbeViewSeclectionDidChange(qint64 row)
{
    const QuoteRecord* record = pageRow(row);
    if (!record)
        return;
    // The list becomes current even when the row has no stock key.
    m_isCurrentList = true;
    const QString key = stockKeyOf(*record);
    if (key.isEmpty())
        return;
    const QString code = QVTools::getCodeString(key);
    const QString market = QVTools::getMarketString(key);
    // The last argument is whether this list is other than the recently-viewed table.
    selfStocks()->addRecentlyScanStock(code, market, tableID() != RecentlyTableId);
    setSelectedCode(key);
    if (m_rowSwitchCallBack)
        m_rowSwitchCallBack({{u"StockCode"_s, code}, {u"Market"_s, market}});
}

void ThumbnailTableViewController::myTableIsDoubleClicked(QVListTable* sender)
{
    Q_UNUSED(sender);
    // The table id is posted before the table's selection is cleared.
    notificationCenter()->post(AppNotification::jumpToQuotationTableNotification, QVariant::fromValue<qint64>(tableID()));
    if (QVListTable* table = myTable())
        table->deselectAll();
}

void ThumbnailTableViewController::selfListUpdated()
{
    // Only the self-stock code list, and only while visible, follows updates of the self list.
    if (isViewShowed() && m_requestType == ListContext::CodeList && tableID() == SelfStockTableId)
        QVSelfListController::selfListUpdated();
}

qint64 ThumbnailTableViewController::numberOfRowsInTableView() const
{
    // Self kinds count the stored codes; other lists count the server's total from the last block
    // answer.
    return isSelfKind() ? qint64(codeEntries().size()) : qint64(allCodesNum());
}

QVListCell ThumbnailTableViewController::tableViewCell(qint64 row, int column) const
{
    // The row delegate draws the row.
    Q_UNUSED(row);
    Q_UNUSED(column);
    return {};
}

QList<quint32> ThumbnailTableViewController::mergeDataTypes() const
{
    QList<quint32> ids{Ids::LatestPrice, Ids::PreviousClose, Ids::PreviousSettlement};
    const qint64 id = sortID();
    // Besides latest price, previous close and previous settlement, the sort item is added unless
    // it is the key, the name, a computed item, the list market value, or already present.
    if (id != 0 && id != Ids::StockKey && id != Ids::StockName && !dataItemNeedsCalculate(id) && id != Ids::ListTotalMarketValue
        && !ids.contains(quint32(id)))
        ids.append(quint32(id));
    return ids;
}

void ThumbnailTableViewController::computePushedFields(QuoteRecord& row) const
{
    QVSelfListController::computePushedFields(row);
    // Pushed rows get the market value and, for a computed sort item, its value too, unless that
    // value equals the no-value marker.
    if (const std::optional<double> value = getZongShiZhiOfData(row))
        row.set(Ids::ListTotalMarketValue, QuoteValue(*value));
    if (dataItemNeedsCalculate(sortID())) {
        if (const std::optional<double> value = getSortItemDataWithSortID(sortID(), row); value && *value != Ids::NoValue)
            row.set(quint32(sortID()), QuoteValue(*value));
    }
}

void ThumbnailTableViewController::queryReferenceIndexes()
{
    if (m_queryQuotaDataModule)
        m_queryQuotaDataModule->queryDataItems({int(Ids::StockKey), int(Ids::LatestPrice)}, AdditionalStockCodes, true);
}

void ThumbnailTableViewController::receiveQuotaData(const QHash<QString, QuoteRecord>& records)
{
    // An empty answer keeps the previous reference records.
    if (!records.isEmpty())
        m_indexesForQiXianCha = records;
}

void ThumbnailTableViewController::receiveRealTimeQuotaData(const QHash<QString, QuoteRecord>& records)
{
    if (records.isEmpty())
        return;
    for (const QString& code : {u"399300"_s, u"1B0016"_s, u"1B0905"_s})
        updateIndexesForQiXianChaWith(records, code);
}

void ThumbnailTableViewController::updateIndexesForQiXianChaWith(const QHash<QString, QuoteRecord>& pushed, const QString& indexCode)
{
    // Only codes already known from receiveQuotaData are updated, and only with a positive latest
    // price.
    if (!pushed.contains(indexCode) || !m_indexesForQiXianCha.contains(indexCode))
        return;
    const std::optional<double> price = QVListCellRules::number(pushed.value(indexCode), Ids::LatestPrice);
    if (price && *price > 0)
        m_indexesForQiXianCha[indexCode].set(Ids::LatestPrice, QuoteValue(*price));
}

ThumbnailRowCell ThumbnailTableViewController::rowCell(qint64 row)
{
    // Rows outside the current page draw nothing.
    if (!pageRow(row))
        return {};
    QList<QuoteRecord> records = page();
    // The page is a copy indexed from the window's start; row 105 with begin 100 is element 5.
    QuoteRecord& record = records[row - qint64(begin())];
    const qint64 id = getSortID(sortID());
    const QString key = stockKeyOf(record);
    const QString market = QVTools::getMarketString(key);
    // For markets where isGuZhiQiHuoData holds, colours compare with the previous settlement, for
    // others with the previous close.
    const std::optional<double> reference
        = QVListCellRules::number(record, isGuZhiQiHuoData(market) ? Ids::PreviousSettlement : Ids::PreviousClose);
    if (dataItemNeedsCalculate(id)) {
        // The record keeps the computed value, so sorts and merges see it too.
        if (const std::optional<double> computed = getSortItemDataWithSortID(id, record)) {
            record.set(quint32(id), QuoteValue(*computed));
            // The whole page is written back to the model, so painting a row can change the
            // model's data.
            stockModel()->setMainStockTableViewDataArray(records);
        }
    }
    const QuoteValue* price = record.get(Ids::LatestPrice);
    const QuoteValue* value = record.get(quint32(id));
    const int precision = QVTools::getPrecisionTypeWithMarket(market);
    const double unit = QVTools::getVolumeUintWithMarket(market);
    const QuoteValue* name = record.get(Ids::StockName);

    ThumbnailRowCell cell;
    // A missing name shows what loadStringForCell makes of an empty text.
    cell.stockName = QVTools::loadStringForCell(name ? name->toText() : QString());
    cell.stockNameColor = selfStocks()->isSelfStock(key) ? QVListCellRules::selfStockNameColor() : QVTools::neutralColor();
    cell.stockCode = QVTools::loadStringForCell(QVTools::getCodeString(key));
    cell.stockCodeColor = QVTools::neutralColor();
    cell.currentPrice = formatSortItem(price, Ids::LatestPrice, precision, unit);
    cell.currentPriceColor = getSortItemColor(Ids::LatestPrice, price, reference);
    // The value column stays empty, and so draws nothing, when the sort item is missing or not a
    // number.
    cell.priceChange = value && value->isNumber() ? QVTools::loadStringForCell(formatSortItem(value, id, precision, unit)) : QString();
    cell.priceChangeColor = getSortItemColor(id, value, reference);
    return cell;
}

QList<QVariantMap> ThumbnailTableViewController::storeEntries() const
{
    // Stored entries exist only for the recent and self-stock tables; every other table gives
    // none.
    if (tableID() == RecentlyTableId)
        return selfStocks()->getRecentlyScanStockWithMarket();
    if (tableID() == SelfStockTableId)
        return selfStocks()->getSelfStockWithMarket();
    return {};
}

QList<int> ThumbnailTableViewController::fieldList() const
{
    QList<int> ids = BaseDataItems;
    // Unlike requestForBlock, a financial sort id is appended here too.
    if (sortID() != 0 && !ids.contains(int(sortID())))
        ids.append(int(sortID()));
    return ids;
}

QString ThumbnailTableViewController::updateNotificationName() const
{
    return AppNotification::MySelfStocksUpdatedNotification;
}

QString ThumbnailTableViewController::selectionNotificationName() const
{
    // An empty name follows no selection notification.
    return QString();
}
