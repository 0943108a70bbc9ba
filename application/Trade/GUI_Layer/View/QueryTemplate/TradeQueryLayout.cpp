/*
 * Builds the fixed list of query layouts once, on the first call to all(), from helpers that
 * return column lists; named() finds a layout with a linear scan. Layouts that share columns call
 * the same helper. hiding() derives a variant by copying a list and flagging one identifier as
 * hidden. Each entry gives name, query type, caption and columns, then the date, cancel and today
 * flags in that order; the today flag is left out where it is false.
 */
#include "Trade/GUI_Layer/View/QueryTemplate/TradeQueryLayout.h"

using namespace Qt::StringLiterals;

// The columns are made when the layouts are first asked for: the trade pages register theirs
// while the program's statics are being made, in no set order.
namespace {

using Column = TradeQueryLayout::Column;

// The date column of orders, deals, fund details, new-share results and transfers.
Column dated(const QString& caption)
{
    // Field "2140" with the dated flag set: the model fills this column from the row's date and
    // time, not from the field.
    return {u"2140"_s, caption, false, true};
}

QList<Column> holdingColumns()
{
    return {
        {u"2102"_s, u"证券代码"_s}, {u"2103"_s, u"证券名称"_s}, {u"2117"_s, u"证券数量"_s}, {u"2121"_s, u"可卖数量"_s},
        {u"2124"_s, u"当前价"_s},   {u"2125"_s, u"最新市值"_s}, {u"2147"_s, u"浮动盈亏"_s}, {u"3616"_s, u"盈亏比例(%)"_s},
        {u"2108"_s, u"交易市场"_s}, {u"2106"_s, u"股东代码"_s}};
}

QList<Column> orderColumns()
{
    return {
        dated(u"委托时间"_s), {u"2102"_s, u"证券代码"_s}, {u"2103"_s, u"证券名称"_s}, {u"2109"_s, u"操作"_s},
        {u"2127"_s, u"委托价格"_s}, {u"2126"_s, u"委托数量"_s}, {u"2128"_s, u"成交数量"_s}, {u"2135"_s, u"合同编号"_s},
        {u"2108"_s, u"交易市场"_s}, {u"2106"_s, u"股东代码"_s}};
}

QList<Column> hiding(QList<Column> columns, const QString& identifier)
{
    for (Column& column : columns) {
        // Every column with that identifier is hidden, not only the first; a combined id such as
        // "2102|2103" matches only as a whole.
        if (column.identifier == identifier)
            column.hidden = true;
    }
    return columns;
}

// Only some brokers' builds show how much of an ordinary order was dealt; new-share orders show it.
QList<Column> ordinaryOrderColumns()
{
    return hiding(orderColumns(), u"2128"_s);
}

QList<Column> dealColumns()
{
    return {
        dated(u"成交时间"_s), {u"2102"_s, u"证券代码"_s}, {u"2103"_s, u"证券名称"_s}, {u"2109"_s, u"操作"_s},
        {u"2129"_s, u"成交价格"_s}, {u"2128"_s, u"成交数量"_s}, {u"2135"_s, u"合同编号"_s}, {u"2106"_s, u"股东代码"_s}};
}

QList<Column> fundColumns()
{
    return {
        dated(u"发生时间"_s), {u"2109"_s, u"业务名称"_s}, {u"2102|2103"_s, u"证券"_s},
        {u"2128"_s, u"成交数量"_s}, {u"2129"_s, u"成交价格"_s}, {u"2130"_s, u"发生金额"_s},
        {u"2150"_s, u"佣金"_s},     {u"2151"_s, u"印花税"_s},   {u"2152"_s, u"过户费"_s},
        {u"2131"_s, u"资金余额"_s}, {u"2135"_s, u"合同编号"_s}};
}

QList<Column> newShareNumberColumns()
{
    return {
        dated(u"配号日期"_s), {u"2102"_s, u"证券代码"_s}, {u"2103"_s, u"证券名称"_s},
        {u"2135"_s, u"起始配号"_s}, {u"2128"_s, u"配号数量"_s}, {u"2171"_s, u"交易市场"_s}};
}

QList<Column> newShareWinColumns()
{
    return {
        dated(u"中签日期"_s), {u"2102"_s, u"证券代码"_s}, {u"2103"_s, u"证券名称"_s},
        {u"2132"_s, u"中签数量"_s}, {u"2197"_s, u"申购价格"_s}, {u"2171"_s, u"交易市场"_s}};
}

QList<Column> transferColumns()
{
    return {
        dated(u"转账时间"_s), {u"2109"_s, u"业务名称"_s}, {u"2130"_s, u"转账金额"_s},
        {u"2135"_s, u"流水号"_s},   {u"2108"_s, u"币种"_s}};
}

} // namespace

const QList<TradeQueryLayout>& TradeQueryLayout::all()
{
    // Query types 1539, 1601 and 1549 each serve two layouts, so only the name tells layouts
    // apart.
    static const QList<TradeQueryLayout> layouts = {
        {u"JYChiCangView"_s, 1537, u"持仓"_s, holdingColumns(), false, false},
        {u"JYPTWTSearchView"_s, 1539, u"委托"_s, ordinaryOrderColumns(), true, true},
        {u"JYPTCJSearchView"_s, 1538, u"成交"_s, dealColumns(), true, false},
        {u"JYPTZJMXSearchView"_s, 1544, u"资金明细"_s, fundColumns(), true, false},
        {u"JYXinguWeituoQuery"_s, 1539, u"新股委托"_s, orderColumns(), false, false, true},
        {u"JYXinguPeiHaoQuery"_s, 1601, u"配号"_s, newShareNumberColumns(), true, false},
        {u"JYXinguZhongQianQuery"_s, 1601, u"中签"_s, newShareWinColumns(), true, false},
        {u"JYStockAndBankTransView"_s, 1549, u"今日转账"_s, transferColumns(), false, false, true},
        {u"JYStockAndBankSearchView"_s, 1549, u"转账查询"_s, transferColumns(), true, false},
    };
    return layouts;
}

const TradeQueryLayout* TradeQueryLayout::named(const QString& name)
{
    for (const TradeQueryLayout& layout : all()) {
        // The names in the list are distinct, so the first match is the only one. The pointer
        // stays valid for the program's life because the list is a function-local static.
        if (layout.name == name)
            return &layout;
    }
    return nullptr;
}
