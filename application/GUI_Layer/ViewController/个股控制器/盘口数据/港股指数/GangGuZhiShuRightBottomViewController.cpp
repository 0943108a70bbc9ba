/*
 * Configures the major-index list. It registers its column layout under the controller's name and
 * sets its data types, block and table IDs and block-page requests. Replies and pushes pass
 * through the shared HuShen change rule. Text, colour and alignment are chosen per column. A
 * selection change remembers the stock of the chosen row, and a double-click opens the selected
 * stock.
 */
#include "GangGuZhiShuRightBottomViewController.h"

#include "GUI_Layer/ViewController/公共组件/表格控制器/QVListCellRules.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenBaseTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/行情列表数据请求模块/QVTableRequestModule.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Public/QVTools.h"
#include "Public/SelfStockStore.h"

using namespace Qt::StringLiterals;

namespace {
namespace Ids = QuoteDataTypeIds;

// Runs at static initialisation, so columns() is called before any instance exists.
[[maybe_unused]] const bool registeredLayout = QVQuoteListLayout::registerFor(
    u"GangGuZhiShuRightBottomViewController"_s, GangGuZhiShuRightBottomViewController::columns());
}

QVQuoteListLayout::Columns GangGuZhiShuRightBottomViewController::columns()
{
    return {QVQuoteListLayout::column(55, u"名称"_s, 96), QVQuoteListLayout::column(10, u"最新"_s),
            QVQuoteListLayout::column(int(ChangePercentId), u"涨幅%"_s)};
}

void GangGuZhiShuRightBottomViewController::initObjects()
{
    QVQuoteListController::initObjects();
    setDataTypes({5, 55, 10, int(ChangePercentId), 6});
    setBlockID(MajorIndexBlock);
    setTableID(RecentlyViewedTableId);
    setBeFirstResponderWhenAppear(false);
    // No selection is preset; the first reply's selection is left to selectionOffThePage.
    setSelectedRowIndexs(std::nullopt);
}

quint64 GangGuZhiShuRightBottomViewController::requestType() const
{
    return QVTableRequestModule::BlockPage;
}

QList<quint32> GangGuZhiShuRightBottomViewController::mergeDataTypes() const
{
    return {Ids::LatestPrice, Ids::PreviousClose};
}

void GangGuZhiShuRightBottomViewController::computePushedFields(QuoteRecord& row) const
{
    // Pushes go through the same HuShen change rule as replies.
    HuShenBaseTableViewController::followChangeRule(row);
}

QList<QuoteRecord> GangGuZhiShuRightBottomViewController::calculateItemsWithRequestData(const QList<QuoteRecord>& records) const
{
    // Works on a copy, because the method is const and returns the adjusted rows.
    QList<QuoteRecord> rows = records;
    for (QuoteRecord& row : rows)
        HuShenBaseTableViewController::applyChangeRule(row);
    return rows;
}

void GangGuZhiShuRightBottomViewController::actionForTalbeViewSeclectionDidChange(qint64 row)
{
    // pageRow gives null for a row not on the loaded page, and then nothing is remembered.
    if (const QuoteRecord* record = pageRow(row))
        rememberSelectedStock(*record);
}

void GangGuZhiShuRightBottomViewController::myTableIsDoubleClicked(QVListTable* sender)
{
    Q_UNUSED(sender);
    // The sender is ignored; the stock that opens is the selected one.
    openSelectedStock();
}

ListContext GangGuZhiShuRightBottomViewController::listContext(qint64 pagePosition) const
{
    return recentlyViewedContext(pagePosition);
}

QString GangGuZhiShuRightBottomViewController::cellText(const QuoteRecord& record, int column, qint64 row) const
{
    Q_UNUSED(row);
    switch (column) {
    case int(Ids::LatestPrice): {
        // Digits follow the market of the record's own stock.
        const int precision = QVTools::getPrecisionTypeWithMarket(QVTools::getMarketString(stockKeyOf(record)));
        return QVTools::number(QVListCellRules::number(record, Ids::LatestPrice), precision, QVTools::Unsigned, false);
    }
    case int(ChangePercentId):
        return QVListCellRules::signedPercent(QVListCellRules::number(record, quint32(ChangePercentId)));
    case int(Ids::StockName):
        // A record without a name passes an empty string to loadStringForCell.
        return QVTools::loadStringForCell(record.contains(Ids::StockName) ? record.get(Ids::StockName)->toText() : QString());
    default:
        // Any column without a case shows "-".
        return u"-"_s;
    }
}

QColor GangGuZhiShuRightBottomViewController::cellColor(const QuoteRecord& record, int column) const
{
    switch (column) {
    case int(Ids::LatestPrice):
        // The latest price is coloured by comparing it with the previous close.
        return QVListCellRules::judgedColor(QVListCellRules::number(record, Ids::LatestPrice),
                                            QVListCellRules::number(record, Ids::PreviousClose));
    case int(ChangePercentId):
        return QVListCellRules::signColor(QVListCellRules::number(record, quint32(ChangePercentId)));
    case int(Ids::StockName):
        // Stocks held in the self-stock store get their own name colour; all others stay neutral.
        return selfStocks()->isSelfStock(stockKeyOf(record)) ? QVListCellRules::selfStockNameColor()
                                                             : QVTools::neutralColor();
    default:
        return QVTools::neutralColor();
    }
}

Qt::Alignment GangGuZhiShuRightBottomViewController::columnAlignment(int columnIdentifier) const
{
    if (columnIdentifier == int(Ids::StockName))
        return Qt::AlignLeft | Qt::AlignVCenter;
    // Only the name column is forced left; the others keep the base alignment.
    return QVQuoteListController::columnAlignment(columnIdentifier);
}
