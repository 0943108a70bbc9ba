/*
 * Implements the major-index list on the shared list base: it registers its column layout, sets up
 * a block-page request with data types from that layout, and computes change and change percentage
 * beside the server fields. Replies go through calculateItemsWithRequestData, which stores each
 * derived value or removes it. Pushes go through updateData, which walks mergeDataTypes() in order
 * and keeps old derived values it cannot recompute. Cells read derived ids through shownDerived,
 * and rowOrder sorts by that same value. A header click goes through
 * tableViewSortDescriptorsDidChange, which sets the sort id and order, toggles the restore header
 * and calls the virtual reorder().
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/指数/ZhongYaoZhiShuTableViewController.h"

#include "GUI_Layer/AppKit/AppKitSubClass/QVBaseTableView.h"
#include "GUI_Layer/AppKit/AppKitSubClass/QVListTableModel.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVListCellRules.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/行情列表数据请求模块/QVTableRequestModule.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Public/QVTools.h"
#include "Public/SelfStock.h"

using namespace Qt::StringLiterals;

namespace {
namespace Ids = QuoteDataTypeIds;

// Runs during static initialization and registers columns() under the class name; the result is
// never read.
[[maybe_unused]] const bool registeredLayout =
    QVQuoteListLayout::registerFor(u"ZhongYaoZhiShuTableViewController"_s, ZhongYaoZhiShuTableViewController::columns());

QVListTableModel::Column column(int id, const QString& title, int width = 72)
{
    return {QString::number(id), title, width, true};
}
}

QVQuoteListLayout::Columns ZhongYaoZhiShuTableViewController::columns()
{
    QVListTableModel::Column restore{u"1"_s, u"序号"_s, 48, true, QString::number(RestoreSortKey)};
    return {restore,                column(5, u"代码"_s),       column(55, u"名称"_s, 96),
            column(10, u"最新"_s),  column(199112, u"涨幅%"_s), column(264648, u"涨跌"_s),
            column(7, u"今开"_s),   column(8, u"最高"_s),       column(9, u"最低"_s),
            column(6, u"昨收"_s)};
}

HuShenBaseTableViewController::Leaf ZhongYaoZhiShuTableViewController::indexLeaf() const
{
    return {54149, u"ZhongYaoZhiShuStock"_s, 312, {}};
}

void ZhongYaoZhiShuTableViewController::initObjects()
{
    Leaf leaf = indexLeaf();
    // The layout's data types for baseTable() replace the leaf's; a failed conversion leaves an
    // empty list.
    leaf.dataTypes = QVTools::dataTypesToNumberArray(QVTools::getTableDataTypes(baseTable())).value_or(QList<int>{});
    applyLeaf(leaf);
    setSelectedRowDidChange(true);
    setRequestFromZero(true);
    const DefaultSort sort = defaultSort();
    setSortInfoByCode(sort.sortID, sort.ascending);
    m_isLocalSorted = false;
    // The selection's record is posted unchanged as theSelectRowDidChangedNotification.
    setRefreshRightViewBlock([this](const QVariantList& record) {
        notificationCenter()->post(AppNotification::theSelectRowDidChangedNotification, record);
    });
}

quint64 ZhongYaoZhiShuTableViewController::requestType() const
{
    return QVTableRequestModule::BlockPage;
}

QList<quint32> ZhongYaoZhiShuTableViewController::derivedFields() const
{
    return {quint32(ChangeId), quint32(ChangePercentId)};
}

std::optional<double> ZhongYaoZhiShuTableViewController::getZhangDieOfData(const QuoteRecord& row) const
{
    const std::optional<double> latest = QVListCellRules::number(row, Ids::LatestPrice);
    const std::optional<double> reference = QVListCellRules::number(row, changeReference());
    // Zero counts as missing for both prices. Example: latest 3050 against reference 3000 gives
    // 50.
    if (!latest || !reference || *latest == 0 || *reference == 0)
        return std::nullopt;
    return *latest - *reference;
}

std::optional<double> ZhongYaoZhiShuTableViewController::getZhangFuOfData(const QuoteRecord& row) const
{
    const std::optional<double> change = getZhangDieOfData(row);
    if (!change || *change == Ids::NoValue)
        return std::nullopt;
    // The dereference is covered because a change exists only when the reference price was present
    // and non-zero. Example: 50 / 3000 * 100 ≈ 1.67.
    return *change / *QVListCellRules::number(row, changeReference()) * 100;
}

std::optional<double> ZhongYaoZhiShuTableViewController::derivedField(const QuoteRecord& row, quint32 id) const
{
    if (id == quint32(ChangeId))
        return getZhangDieOfData(row);
    if (id == quint32(ChangePercentId))
        return getZhangFuOfData(row);
    // Ids other than the two change fields have no computed value here.
    return std::nullopt;
}

std::optional<double> ZhongYaoZhiShuTableViewController::shownDerived(const QuoteRecord& row, quint32 id) const
{
    const std::optional<double> computed = derivedField(row, id);
    // The stored value is used when the computation fails or yields the no-value mark, e.g. for a
    // pushed row whose reference price never arrived.
    return computed && *computed != Ids::NoValue ? computed : QVListCellRules::number(row, id);
}

QList<QuoteRecord> ZhongYaoZhiShuTableViewController::calculateItemsWithRequestData(const QList<QuoteRecord>& records) const
{
    QList<QuoteRecord> rows = records;
    const QList<quint32> fields = derivedFields();
    for (QuoteRecord& row : rows) {
        for (quint32 id : fields) {
            // A field that cannot be computed is erased, so a reply never keeps the server's own
            // value for a derived id.
            if (const std::optional<double> value = derivedField(row, id))
                row.set(id, QuoteValue(*value));
            else
                row.erase(id);
        }
    }
    return rows;
}

QList<quint32> ZhongYaoZhiShuTableViewController::mergeDataTypes() const
{
    return {5, 6, 10, 7, 8, 9, quint32(ChangePercentId), quint32(ChangeId)};
}

QuoteRecord ZhongYaoZhiShuTableViewController::updateData(const QuoteRecord& row, const QuoteRecord& pushed) const
{
    // Starts from the existing row, so ids missing from the push keep their values.
    QuoteRecord merged = row;
    for (quint32 id : mergeDataTypes()) {
        if (id == Ids::StockKey || id == Ids::StockName)
            continue;
        if (isDerivedField(id)) {
            // Computed on the row as merged so far, so a derived id listed after its inputs sees
            // this push's prices.
            const std::optional<double> value = derivedField(merged, id);
            if (value && *value != Ids::NoValue)
                merged.set(id, QuoteValue(*value));
            continue;
        }
        const QuoteValue* value = pushed.get(id);
        // A pushed numeric no-value mark is skipped; non-numeric values are always taken.
        if (value && !(value->isNumber() && value->toDouble() == Ids::NoValue))
            merged.set(id, *value);
    }
    return merged;
}

QString ZhongYaoZhiShuTableViewController::priceText(const QuoteRecord& row, std::optional<double> value, int signMode) const
{
    // The decimals come from the market of the row's stock key, not from the value.
    const int precision = QVTools::getPrecisionTypeWithMarket(QVTools::getMarketString(stockKeyOf(row)));
    return QVTools::number(value, precision, signMode, false);
}

QString ZhongYaoZhiShuTableViewController::cellText(const QuoteRecord& record, int column, qint64 row) const
{
    switch (column) {
    case 1:
    case int(Ids::StockKey):
    case int(Ids::StockName):
        return QVListCellRules::referenceText(record, column, row);
    case int(Ids::PreviousClose):
    case int(Ids::Open):
    case int(Ids::High):
    case int(Ids::Low):
    case int(Ids::LatestPrice):
        return priceText(record, QVListCellRules::number(record, quint32(column)), QVTools::Unsigned);
    case int(ChangePercentId):
        return QVListCellRules::format(shownDerived(record, quint32(column)), "%.2f");
    case int(ChangeId):
        // Sign mode 2 keeps the minus and adds no plus.
        return priceText(record, shownDerived(record, quint32(column)), 2);
    default:
        return u"--"_s;
    }
}

double ZhongYaoZhiShuTableViewController::colorNumber(const QuoteRecord& row, quint32 id)
{
    const QuoteValue* value = row.get(id);
    // A value that is present but not numeric also counts as 0.
    return value && value->isNumber() ? value->toDouble() : 0.0;
}

QColor ZhongYaoZhiShuTableViewController::changePercentColor(const QuoteRecord& row)
{
    return QVTools::getColorByJudgeNumberValue(colorNumber(row, quint32(ChangePercentId)));
}

QColor ZhongYaoZhiShuTableViewController::cellColor(const QuoteRecord& record, int column) const
{
    switch (column) {
    // The latest price takes the change-percentage colour rather than a comparison with the
    // previous close.
    case int(Ids::LatestPrice):
    case int(ChangePercentId):
    case int(ChangeId):
        return changePercentColor(record);
    case int(Ids::Open):
    case int(Ids::High):
    case int(Ids::Low):
        return QVTools::getJudgedColorOfTargetValue(colorNumber(record, Ids::PreviousClose), colorNumber(record, quint32(column)));
    case int(Ids::StockName):
        // The name is coloured only when the row's stock key is in the self-stock set.
        return selfStocks()->isSelfStock(stockKeyOf(record)) ? QVListCellRules::selfStockNameColor() : QVTools::neutralColor();
    default:
        return QVTools::neutralColor();
    }
}

Qt::Alignment ZhongYaoZhiShuTableViewController::columnAlignment(int columnIdentifier) const
{
    if (columnIdentifier == int(Ids::StockKey) || columnIdentifier == int(Ids::StockName))
        return Qt::AlignLeft | Qt::AlignVCenter;
    return HuShenBaseTableViewController::columnAlignment(columnIdentifier);
}

QVListRowOrder ZhongYaoZhiShuTableViewController::rowOrder() const
{
    const quint32 id = quint32(sortID());
    QVListRowOrder::ValueOf valueOf;
    if (isDerivedField(id)) {
        // For derived ids the sort reads the same value the cells show; a row with neither a
        // computed nor a stored value gives nullopt.
        valueOf = [this, id](const QuoteRecord& row) -> std::optional<QuoteValue> {
            const std::optional<double> value = shownDerived(row, id);
            return value ? std::optional(QuoteValue(*value)) : std::nullopt;
        };
    }
    // The flag is true only for the order string "D".
    QVListRowOrder order(id, sortOrder() == u"D"_s, valueOf);
    order.setNamesInPlainTextOrder(true);
    return order;
}

std::optional<QVQuoteListController::RowIndexes> ZhongYaoZhiShuTableViewController::selectionOffThePage() const
{
    if (selectedCode().isEmpty())
        return RowIndexes{qint64(begin())};
    return std::nullopt;
}

void ZhongYaoZhiShuTableViewController::showRestoreHeader(bool shown)
{
    QVListTableModel* model = listModel();
    const int section = model ? model->columnOf(u"1"_s) : -1;
    // Nothing happens without a model or when column "1" is not in it.
    if (section < 0)
        return;
    model->setHeaderData(section, Qt::Horizontal, shown ? u"恢复"_s : QString(), Qt::DisplayRole);
    model->setHeaderData(section, Qt::Horizontal, shown ? u"恢复到默认排序"_s : QString(), Qt::ToolTipRole);
    // The highlight colour is set only when showing; hiding clears only the text and the tool tip.
    if (shown)
        model->setHeaderData(section, Qt::Horizontal, QVListCellRules::selfStockNameColor(), Qt::ForegroundRole);
}

void ZhongYaoZhiShuTableViewController::tableViewSortDescriptorsDidChange(QVBaseTableView* table)
{
    // Calls without a table or with a cleared descriptor are ignored.
    if (!table || !table->sortDescriptor())
        return;
    // A descriptor report while isSetSortInfoByCode() holds is consumed once, clearing the flag,
    // without reordering.
    if (isSetSortInfoByCode()) {
        setIsSetSortInfoByCode(false);
        return;
    }
    const QVBaseTableView::SortDescriptor descriptor = *table->sortDescriptor();
    // A key that is no number counts as 0, like the restore key.
    const qint64 id = descriptor.key.toLongLong();
    // Example: a click on "涨幅%" gives key 199112, so that id becomes the sort id and the restore
    // header appears.
    if (id != RestoreSortKey) {
        setSortID(id);
        showRestoreHeader(true);
        setSortOrder(descriptor.ascending ? u"A"_s : u"D"_s);
        m_isLocalSorted = false;
    } else {
        // Emptied descriptors report again and stop at the first test above.
        table->setSortDescriptor(std::nullopt);
        // A repeated click on the restore header while the default order is already restored does
        // nothing more.
        if (m_isLocalSorted)
            return;
        showRestoreHeader(false);
        const DefaultSort sort = defaultSort();
        setSortID(sort.sortID);
        setSortOrder(sort.ascending ? u"A"_s : u"D"_s);
        m_isLocalSorted = true;
    }
    // Both branches reorder through the virtual reorder() and scroll back to the top.
    reorder();
    table->scrollToTop();
}

void ZhongYaoZhiShuTableViewController::reorder()
{
    // Empties the page before asking again, so the new order is requested from the start.
    resetObjectsToOriginalState();
    requestForMyTable();
}

void ZhongYaoZhiShuTableViewController::changeOrder()
{
    deleteOrder();
    order();
}
