#pragma once

#include "Trade/TradeDataTableWrapper.h"

#include "thread/CReadWriteMutex.h"

#include <QVariant>

#include <functional>
#include <memory>

// A cached reply table behind a read-write lock: a reply replaces it on a trade-library thread
// while views copy it out on the GUI thread. Writers (copyFrom, modTableDataWithParam) exclude
// everyone; readers (copyTo, getTableWrapper, visitTableDataWithParam) may run together. The
// lock is re-entrant, so a block may copy the table it visits. getTableRef takes no lock: use the
// table only inside a block. Thread-safe.
class SafeTradeDataTableWrapper : public TradeDataTableWrapper
{
public:
    // Runs on the caller's thread while the lock is held; the table is valid during the call only.
    using Block = std::function<QVariant(CTradeDataTableNew& table, const QVariant& param)>;

    SafeTradeDataTableWrapper() = default;

    // Under the write lock.
    void copyFrom(const CTradeDataTable* source) override;
    // Under the read lock: the cached table copied into the destination, which is returned.
    CTradeDataTableNew& copyTo(CTradeDataTableNew& destination);
    // The same into a new table.
    std::unique_ptr<CTradeDataTableNew> copyTo();
    // Under the read lock: an unlocked private copy.
    std::unique_ptr<TradeDataTableWrapper> getTableWrapper();
    // The block's answer, under the write or the read lock; with no block a null QVariant, and no
    // lock is taken.
    QVariant modTableDataWithParam(const QVariant& param, const Block& block);
    QVariant visitTableDataWithParam(const QVariant& param, const Block& block);

private:
    pendrel::CReadWriteMutex _rwTableLock;
};
