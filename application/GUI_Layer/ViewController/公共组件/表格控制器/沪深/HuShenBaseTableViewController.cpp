/*
 * Holds the column sets and data-type lists that leaves pass to the layout registry and applyLeaf,
 * and the change rule. calculateItemsWithRequestData runs that rule on every requested row, and
 * computePushedFields runs it on every pushed row. The selection action forwards a row's selection
 * record to the right-view block when one is set, then remembers the stock.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenBaseTableViewController.h"

#include "GUI_Layer/AppKit/AppKitSubClass/QVBaseTableView.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVListCellRules.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Public/QVTools.h"

using namespace Qt::StringLiterals;

namespace {
using Layout = QVQuoteListLayout;
namespace Ids = QuoteDataTypeIds;
}

QList<int> HuShenBaseTableViewController::aShareDataTypes()
{
    // 199112 and 264648 appear in aShareColumns but not here; the change rule computes them for
    // each row.
    return {5, 55, 6, 8, 9, 10, 19, 48, 49, 3541450, 1968584, 2034120, 1771976, 1247689, 4065737, 4131273};
}

QList<int> HuShenBaseTableViewController::indexDataTypes()
{
    return {5, 6, 7, 8, 9, 10, 13, 19, 49, 55, 1771976, 1247689};
}

QVQuoteListLayout::Columns HuShenBaseTableViewController::aShareColumns()
{
    return {Layout::column(1, u"序号"_s, 48),   Layout::column(5, u"代码"_s),          Layout::column(55, u"名称"_s, 84),
            Layout::column(10, u"最新"_s),      Layout::column(199112, u"涨幅%"_s),    Layout::column(264648, u"涨跌"_s),
            Layout::column(4065737, u"买入"_s), Layout::column(4131273, u"卖出"_s),    Layout::column(49, u"现手"_s),
            Layout::column(48, u"涨速%"_s),     Layout::column(1968584, u"换手%"_s),   Layout::column(1771976, u"量比"_s),
            Layout::column(1247689, u"振幅%"_s), Layout::column(8, u"最高"_s),         Layout::column(9, u"最低"_s),
            Layout::column(2034120, u"市盈(动)"_s), Layout::column(19, u"金额"_s, 84), Layout::column(3541450, u"总市值"_s, 90)};
}

QVQuoteListLayout::Columns HuShenBaseTableViewController::indexColumns()
{
    return {Layout::column(1, u"序号"_s, 48),  Layout::column(5, u"代码"_s),       Layout::column(55, u"名称"_s, 84),
            Layout::column(10, u"最新"_s),     Layout::column(199112, u"涨幅%"_s), Layout::column(264648, u"涨跌"_s),
            Layout::column(13, u"总量"_s, 84), Layout::column(19, u"金额"_s, 84),  Layout::column(7, u"今开"_s),
            Layout::column(8, u"最高"_s),      Layout::column(9, u"最低"_s),       Layout::column(1771976, u"量比"_s),
            Layout::column(1247689, u"振幅%"_s)};
}

bool HuShenBaseTableViewController::applyChangeRule(QuoteRecord& row)
{
    const std::optional<double> latest = QVListCellRules::number(row, Ids::LatestPrice);
    const std::optional<double> previous = QVListCellRules::number(row, Ids::PreviousClose);
    // Missing or zero prices skip the rule, so nothing is divided by a zero previous close.
    // Example: latest 10.5 and previous 10 give change 0.5 and percent 5.
    if (!latest || !previous || *latest == 0 || *previous == 0)
        return false;
    const double change = *latest - *previous;
    const double percent = change / *previous * 100;
    // A result equal to the no-value marker is not stored, so that field keeps its old value.
    if (change != Ids::NoValue)
        row.set(quint32(ChangeId), QuoteValue(change));
    if (percent != Ids::NoValue)
        row.set(quint32(ChangePercentId), QuoteValue(percent));
    return true;
}

void HuShenBaseTableViewController::applyMarketValueRule(QuoteRecord& row, const QuoteRecord& pushed)
{
    const std::optional<double> latest = QVListCellRules::number(pushed, Ids::LatestPrice);
    const std::optional<double> shares = QVListCellRules::number(row, Ids::TotalShares);
    if (latest && shares)
        row.set(Ids::ListTotalMarketValue, QuoteValue(*latest * *shares));
}

QList<QuoteRecord> HuShenBaseTableViewController::calculateItemsWithRequestData(const QList<QuoteRecord>& records) const
{
    // Works on a copy; the incoming records stay as received.
    QList<QuoteRecord> rows = records;
    for (QuoteRecord& row : rows)
        followChangeRule(row);
    return rows;
}

void HuShenBaseTableViewController::followChangeRule(QuoteRecord& row)
{
    if (applyChangeRule(row))
        return;
    row.erase(quint32(ChangeId));
    row.erase(quint32(ChangePercentId));
}

void HuShenBaseTableViewController::computePushedFields(QuoteRecord& row) const
{
    followChangeRule(row);
}

void HuShenBaseTableViewController::actionForTalbeViewSeclectionDidChange(qint64 row)
{
    const QuoteRecord* record = pageRow(row);
    if (!record)
        return;
    const QVariantList selection = selectionRecord(*record);
    // With no block set, the selection is only remembered and nothing is forwarded.
    if (m_refreshRightViewBlock)
        m_refreshRightViewBlock(selection);
    rememberSelectedStock(*record);
}

void HuShenBaseTableViewController::setRefreshRightViewBlock(const RefreshRightViewBlock& block)
{
    if (block)
        m_refreshRightViewBlock = block;
}

void HuShenBaseTableViewController::applyLeaf(const Leaf& leaf)
{
    // The leaves here call this after the base viewDidLoad, so the leaf's values are the last ones
    // set.
    setDataTypes(leaf.dataTypes);
    setBlockID(leaf.blockID);
    setTableInfo(leaf.tableInfo);
    setTableID(leaf.tableID);
}
