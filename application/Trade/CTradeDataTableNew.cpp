/*
 * Static readers and format setters over any trade library table. A column is found by id or by
 * caption, turned into an index, and the cell text is read from the row. Any step that falls out
 * of range yields an empty string.
 */
#include "Trade/CTradeDataTableNew.h"

#include "Trade/tools.h"

#include "file/CTLColumn2.h"
#include "file/CTLRow2.h"

#include <limits>

namespace {

// Only the low four bits of a format word: the value type bits stay.
constexpr unsigned short DecimalsMask = pendrel::TLVF_DECIMALS;

QString cellText(const CTradeDataTable& table, int row, int columnIndex)
{
    const pendrel::CTLRow2* cells = table.GetRow(row);
    // A null row, or an index outside the row's cells, reads as empty.
    if (!cells || columnIndex < 0 || columnIndex >= cells->GetCount())
        return QStringLiteral("");
    return tools::CString2NSstring(cells->GetValue(columnIndex).GetString().c_str());
}

pendrel::CTLColumn2* columnWithId(const CTradeDataTable& table, long columnId)
{
    // The library takes unsigned ids. A negative or oversized id, for example -1 or 4294967296 on
    // a 64-bit long, finds nothing instead of wrapping around to another id.
    if (columnId < 0 || columnId > long(std::numeric_limits<unsigned int>::max()))
        return nullptr;
    return table._find_col_by_id(static_cast<unsigned int>(columnId));
}

} // namespace

QString CTradeDataTableNew::GetValueByWtId(const CTradeDataTable& table, int row, long columnId)
{
    const pendrel::CTLColumn2* column = columnWithId(table, columnId);
    return column ? cellText(table, row, column->GetIndex()) : QStringLiteral("");
}

bool CTradeDataTableNew::HasColumn(const CTradeDataTable& table, long columnId)
{
    return columnWithId(table, columnId) != nullptr;
}

QString CTradeDataTableNew::GetValueByCaption(const CTradeDataTable& table, int row, const char* caption)
{
    return cellText(table, row, table.GetColumnIndexByCaption(caption));
}

void CTradeDataTableNew::SetColumDecimal(CTradeDataTable& table, int columnId, int decimals)
{
    table._set_format_col(columnWithId(table, columnId), static_cast<unsigned short>(decimals), DecimalsMask);
}

void CTradeDataTableNew::SetAllColumDecimal(CTradeDataTable& table, int decimals)
{
    // Walks positions rather than ids, so every column gets the decimals.
    for (int position = 0; position < table.GetColumnCount(); ++position)
        table.SetOutputFormat(position, static_cast<unsigned short>(decimals), DecimalsMask);
}
