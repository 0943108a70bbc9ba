/*
 * Configures the constituents table for the index page's right column: four fixed columns, a
 * mapping from market to block, and a request that runs only when the market changes. Selection
 * and double-click hand off to the base table's helpers.
 */
#include "IndexStockRightBottomViewController.h"

using namespace Qt::StringLiterals;

namespace {
// Registers the column layout under the class name during static initialisation, before any
// instance exists.
[[maybe_unused]] const bool registeredLayout = QVQuoteListLayout::registerFor(
    u"IndexStockRightBottomViewController"_s, IndexStockRightBottomViewController::columns());
}

// The widths add up to 244 points, leaving 16 of the 260.
QVQuoteListLayout::Columns IndexStockRightBottomViewController::columns()
{
    // Together with the vertical scroll bar within the right column's 260 points.
    return {QVQuoteListLayout::column(55, u"名称"_s, 80), QVQuoteListLayout::column(int(ChangePercentId), u"涨幅%"_s, 60),
            QVQuoteListLayout::column(48, u"涨速%"_s, 52), QVQuoteListLayout::column(int(ChangeId), u"涨跌"_s, 52)};
}

qint64 IndexStockRightBottomViewController::blockForMarket(const QString& market)
{
    if (market == u"USHI"_s)
        return 21;
    if (market == u"USZI"_s)
        return 27;
    if (market == u"URFI"_s)
        return 61478;
    return -1;
}

void IndexStockRightBottomViewController::initObjects()
{
    HuShenBaseTableViewController::initObjects();
    // The change columns are computed from the latest price and the previous close: without
    // them every reply and push would leave those columns empty.
    setDataTypes({5, 55, int(ChangePercentId), 48, int(ChangeId), 10, 6});
    // Block -1 and an empty market until requestWithMarket runs; clearing m_market lets the next
    // non-empty market pass the unchanged check and send a request.
    setBlockID(-1);
    setTableID(RecentlyViewedTableId);
    setBeFirstResponderWhenAppear(false);
    setSelectedRowIndexs(std::nullopt);
    m_market.clear();
}

void IndexStockRightBottomViewController::requestWithMarket(const QString& market)
{
    // Example: "USHI" sets block 21 and requests; a second "USHI" returns early.
    if (market.isEmpty() || market == m_market)
        return;
    m_market = market;
    setBlockID(blockForMarket(market));
    requestForMyTable();
}

void IndexStockRightBottomViewController::actionForTalbeViewSeclectionDidChange(qint64 row)
{
    setCodeInfo(row);
}

void IndexStockRightBottomViewController::setCodeInfo(qint64 row)
{
    // When pageRow returns null for the row, nothing is remembered.
    if (const QuoteRecord* record = pageRow(row))
        rememberSelectedStock(*record);
}

void IndexStockRightBottomViewController::myTableIsDoubleClicked(QVListTable* sender)
{
    Q_UNUSED(sender);
    openSelectedStock();
}

ListContext IndexStockRightBottomViewController::listContext(qint64 pagePosition) const
{
    return recentlyViewedContext(pagePosition);
}
