#pragma once

#include "trade_client/CTradeDataTable.h"

#include <QString>

// The application's reading of a trade reply's result table: the trade library's table itself,
// with no field of its own, so that a table made on either side may be freed on the other.
//
// Cells read as display text (numbers with their column's decimals, GB18030 converted); a row or
// column that does not exist reads "". A column's decimals are the low four bits of its format
// word and of its cells'. The static forms do the same on any table of the trade library, such
// as a reply's own. Not thread-safe, like the table.
class CTradeDataTableNew : public CTradeDataTable
{
public:
    QString GetValueByWtId(int row, long columnId) const { return GetValueByWtId(*this, row, columnId); }
    QString GetValueByCaption(int row, const char* caption) const { return GetValueByCaption(*this, row, caption); }
    // Only the caption decides; the id takes no part in the lookup.
    QString GetValueByIdCaption(int row, long /*columnId*/, const char* caption) const
    {
        return GetValueByCaption(*this, row, caption);
    }
    // Nothing when no column has the id.
    void SetColumDecimal(int columnId, int decimals) { SetColumDecimal(*this, columnId, decimals); }
    void SetAllColumDecimal(int decimals) { SetAllColumDecimal(*this, decimals); }

    static QString GetValueByWtId(const CTradeDataTable& table, int row, long columnId);
    static bool HasColumn(const CTradeDataTable& table, long columnId);
    static QString GetValueByCaption(const CTradeDataTable& table, int row, const char* caption);
    static void SetColumDecimal(CTradeDataTable& table, int columnId, int decimals);
    static void SetAllColumDecimal(CTradeDataTable& table, int decimals);
};

static_assert(sizeof(CTradeDataTableNew) == sizeof(CTradeDataTable), "the two tables share one layout");
