#pragma once

#include <memory>

class CTradeDataTable;
class CTradeDataTableNew;

// Owns one reply table, never null during the wrapper's life; the table goes with the wrapper.
// Not thread-safe.
class TradeDataTableWrapper
{
public:
    // An empty table.
    TradeDataTableWrapper();
    // A copy of the source (an empty table for a null source).
    explicit TradeDataTableWrapper(const CTradeDataTable* source);
    virtual ~TradeDataTableWrapper();
    TradeDataTableWrapper(const TradeDataTableWrapper&) = delete;
    TradeDataTableWrapper& operator=(const TradeDataTableWrapper&) = delete;

    // The source's rows, columns and extra data replace the table's; a null source changes nothing.
    virtual void copyFrom(const CTradeDataTable* source);
    // The owned table itself, valid while the wrapper lives.
    CTradeDataTableNew* getTableRef() const { return _tableData.get(); }

private:
    std::unique_ptr<CTradeDataTableNew> _tableData;
};
