/*
 * Implements the constituent-stock list shared by the single-stock and sector pages on top of
 * LinkedSectorListController. A link code taken through requestForBanKuaiGeGuWithLinkCode reloads
 * the list from the top, and each reply clears the stored selection before it is applied. A
 * selection change only records the stock of the last selected row. A double click adds the
 * selection to the recently-viewed list and posts its list context. Cell text and colour are
 * chosen by column id, and the block id is parsed from the code lookup's reply.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/个股/关联报价/BanKuaiGeGuBaseTableViewController.h"

#include "GUI_Layer/AppKit/AppKitSubClass/QVBaseTableView.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVListCellRules.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenBaseTableViewController.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Public/QVTools.h"

using namespace Qt::StringLiterals;

namespace {
namespace Ids = QuoteDataTypeIds;
using Cells = QVListCellRules;

bool isTwoDecimalColumn(int column)
{
    // Columns shown with two decimals; cellText tests this before its own switch, so a column
    // listed here never reaches the percent or unit formats.
    switch (column) {
    case 8: case 9: case 10: case 48: case 331074: case 592888: case 592920: case 1771976: case 1968584: case 2034120:
        return true;
    default:
        return false;
    }
}
}

void BanKuaiGeGuBaseTableViewController::initObjects()
{
    LinkedSectorListController::initObjects();
    setTableID(RecentlyViewedTableId);
}

void BanKuaiGeGuBaseTableViewController::requestForBanKuaiGeGuWithLinkCode(const QString& linkCode,
                                                                          const QString& stockName)
{
    if (!takeLinkCode(linkCode))
        return;
    // The name is stored before reloadFromTop, so the reload runs with the new sector's name
    // already set.
    setBlockName(stockName);
    reloadFromTop();
}

bool BanKuaiGeGuBaseTableViewController::isDPFXStock() const
{
    // Only the prefix is compared: a code string 883900 gives true and 880001 gives false.
    return QVTools::getCodeString(linkCode()).startsWith(u"8839"_s);
}

void BanKuaiGeGuBaseTableViewController::dealWithRequestData(const QList<QuoteRecord>& records,
                                                             const QuoteRecord& extension)
{
    // Only the selected stock is reselected; no row is chosen by default.
    setSelectedRowIndexs(std::nullopt);
    applyRequestData(records, extension);
}

void BanKuaiGeGuBaseTableViewController::actionForTalbeViewSeclectionDidChange(qint64 row)
{
    setCodeInfo(row);
}

void BanKuaiGeGuBaseTableViewController::tableViewSelectionDidChange(QVBaseTableView* table)
{
    const RowIndexes rows = table->selectedRowIndexes();
    // When the table reports the rows already stored while the changing flag is up, the flag is
    // lowered and the stock is not recorded again.
    if (selectedRowIndexs() == rows && tableViewSelectionIsChanging()) {
        setTableViewSelectionIsChanging(false);
        return;
    }
    setSelectedRowIndexs(rows);
    // With several rows selected, the last one in the set's order supplies the stock; an empty
    // selection records no stock.
    if (!rows.empty())
        setCodeInfo(*rows.rbegin());
    setTableViewSelectionIsChanging(false);
}

void BanKuaiGeGuBaseTableViewController::setCodeInfo(qint64 row)
{
    // A row off the page gives no record, and then nothing is remembered.
    if (const QuoteRecord* record = pageRow(row))
        rememberSelectedStock(*record);
}

void BanKuaiGeGuBaseTableViewController::myTableIsSelected(QVListTable* sender)
{
    // A click announces nothing.
    Q_UNUSED(sender);
}

// Posts the list context at the position returned by addSelectedToRecentlyViewed, and posts
// nothing when that call returns no position.
void BanKuaiGeGuBaseTableViewController::myTableIsDoubleClicked(QVListTable* sender)
{
    Q_UNUSED(sender);
    // The single-stock page is on screen already: only the context goes out.
    if (const std::optional<qint64> position = addSelectedToRecentlyViewed())
        notificationCenter()->post(AppNotification::DeliverQuotationTableDataNotification,
                                   listContext(*position).dictionary());
}

QList<quint32> BanKuaiGeGuBaseTableViewController::mergeDataTypes() const
{
    return {10, 6, 48, 1968584, 2034120, 49, 3541450, 19, 1771976, 8, 9, 1247689};
}

void BanKuaiGeGuBaseTableViewController::computePushedFields(QuoteRecord& row) const
{
    // Pushed rows go through the same change rule as the A-share lists.
    HuShenBaseTableViewController::followChangeRule(row);
}

QString BanKuaiGeGuBaseTableViewController::cellText(const QuoteRecord& record, int column, qint64 row) const
{
    if (column == int(Ids::StockKey) || column == int(Ids::StockName))
        return Cells::referenceText(record, column, row);
    // Read once here and reused by both formatting paths below.
    const std::optional<double> value = Cells::number(record, quint32(column));
    if (isTwoDecimalColumn(column))
        return Cells::format(value, "%.2f");
    switch (column) {
    case int(ChangePercentId):
        return Cells::signedPercent(value);
    // Amount and total market value, among others, are shown with a unit; any column not handled
    // here gives an empty string.
    case 14: case 15: case 19: case 3475914: case 3541450:
        return Cells::withUnit(value);
    default:
        return QString();
    }
}

QColor BanKuaiGeGuBaseTableViewController::cellColor(const QuoteRecord& record, int column) const
{
    switch (column) {
    case 8: case 9: case 10:
        // Latest, high and low are coloured by comparison with the previous close.
        return Cells::judgedColor(Cells::number(record, quint32(column)), Cells::number(record, Ids::PreviousClose));
    case 48: case 199112: case 331074: case 592888:
        // These columns are coloured by the sign of their own value.
        return Cells::signColor(Cells::number(record, quint32(column)));
    case int(Ids::StockName):
        return QVQuoteListController::cellColor(record, column);
    default:
        return QVTools::neutralColor();
    }
}

ListContext BanKuaiGeGuBaseTableViewController::listContext(qint64 pagePosition) const
{
    return recentlyViewedContext(pagePosition);
}

long BanKuaiGeGuBaseTableViewController::lookUpByCodeInstance() const
{
    return QuoteInstanceIds::ConstituentsLookupByCode;
}

qint32 BanKuaiGeGuBaseTableViewController::blockIdFromReply(const QStringList& parts) const
{
    // A two-part reply yields its first part read as hex, a single part is read as decimal, and
    // any other count gives 0.
    if (parts.size() == 2)
        return qint32(readHex(parts[0]));
    if (parts.size() == 1)
        return readDecimal(parts[0]);
    return 0;
}
