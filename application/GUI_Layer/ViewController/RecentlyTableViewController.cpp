/*
 * Configures the self-list table for recently viewed stocks. Its rows come from the self-stock
 * store's recent list, its column layout is registered under the class name, and refreshes and
 * selection follow the recent-scan notifications. Each reply passes through
 * calculateItemsWithRequestData, which fills in change and change % itself. A header click stores
 * the new sort key and direction, drops the current order and requests every code again, sorted by
 * that key.
 */
#include "GUI_Layer/ViewController/RecentlyTableViewController.h"

#include "GUI_Layer/AppKit/AppKitSubClass/QVBaseTableView.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVQuoteListLayout.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Public/AppNotifications.h"
#include "Public/SelfStockStore.h"

using namespace Qt::StringLiterals;

namespace {
namespace Ids = QuoteDataTypeIds;
using Layout = QVQuoteListLayout;

// Registration runs during static initialisation; the constructor names Registered only so that
// the variable counts as used.
const bool Registered = Layout::registerFor(
    u"RecentlyTableViewController"_s,
    {Layout::column(1, QString(), 44), Layout::column(5, u"代码"_s), Layout::column(55, u"名称"_s, 88), Layout::column(10, u"最新"_s),
     Layout::column(199112, u"涨幅%"_s), Layout::column(264648, u"涨跌"_s), Layout::column(48, u"涨速%"_s),
     Layout::column(1968584, u"换手%"_s), Layout::column(49, u"现手"_s), Layout::column(19, u"金额"_s),
     Layout::column(1771976, u"量比"_s), Layout::column(1247689, u"振幅%"_s), Layout::column(8, u"最高"_s),
     Layout::column(9, u"最低"_s), Layout::column(4065737, u"买价"_s), Layout::column(4131273, u"卖价"_s),
     Layout::column(2034120, u"市盈率"_s), Layout::column(3541450, u"总市值"_s, 88), Layout::column(84, u"所属行业"_s, 88)});
}

RecentlyTableViewController::RecentlyTableViewController(const QVTableServices& services, QObject* parent)
    : QVSelfListController(services, parent)
{
    Q_UNUSED(Registered);
}

RecentlyTableViewController::~RecentlyTableViewController() = default;

void RecentlyTableViewController::initObjects()
{
    QVSelfListController::initObjects();
    // The base initialisation runs first, and this table's ID is set after it.
    setTableID(RecentlyTableId);
}

void RecentlyTableViewController::refreshAllModules()
{
    // A refresh only fires the base class's request timer.
    fireRequestTimer();
}

QList<QVariantMap> RecentlyTableViewController::storeEntries() const
{
    return selfStocks()->getRecentlyScanStockWithMarket();
}

QList<int> RecentlyTableViewController::fieldList() const
{
    return {5, 55, 10, 48, 1968584, 84, 2034120, 49, 3541450, 19, 1771976, 1247689, 4065737, 4131273, 8, 9, 6, 66};
}

bool RecentlyTableViewController::acceptsFullSortKey(qint64 sortID) const
{
    // The computed columns sort like the requested ones: the server has both.
    return sortID == Ids::ChangePercent || sortID == Ids::Change || QVSelfListController::acceptsFullSortKey(sortID);
}

QString RecentlyTableViewController::updateNotificationName() const
{
    return AppNotification::RecentlyScanStocksUpdatedNotification;
}

QString RecentlyTableViewController::selectionNotificationName() const
{
    return AppNotification::theSelectRowDidChangedNotificationInRecentlyTable;
}

QList<QuoteRecord> RecentlyTableViewController::calculateItemsWithRequestData(const QList<QuoteRecord>& records) const
{
    QList<QuoteRecord> rows = records;
    for (QuoteRecord& row : rows) {
        // Either value may be missing, and Ids::NoValue is stored in its place. Both fields are
        // overwritten on every row, replacing whatever the reply carried.
        const std::optional<double> change = getZhangDieOfData(row);
        const std::optional<double> percent = getZhangFuOfData(row);
        row.set(Ids::Change, QuoteValue(change.value_or(Ids::NoValue)));
        row.set(Ids::ChangePercent, QuoteValue(percent.value_or(Ids::NoValue)));
    }
    return rows;
}

void RecentlyTableViewController::tableViewSortDescriptorsDidChange(QVBaseTableView* table)
{
    // Nothing changes with no table, no descriptor, or a key that is not a nonzero number;
    // toLongLong gives 0 for text. A key of "48", for example, becomes 48.
    if (!table || !table->sortDescriptor())
        return;
    const QVBaseTableView::SortDescriptor descriptor = *table->sortDescriptor();
    const qint64 key = descriptor.key.toLongLong();
    if (key == 0)
        return;
    setSortID(key);
    setAscending(descriptor.ascending);
    // The sort is recorded before the old order is dropped and the table reset, so the new request
    // carries the new key and direction.
    deleteOrder();
    resetObjectsToOriginalState();
    requestAllCodesWithSortID(key);
}
