/*
 * Each table access through the wrapper is held under the read-write lock for one call. Writers
 * take the write lock, and copies and visits take the read lock. A guard object held for the scope
 * releases the lock on every way out, including an exception thrown by a block.
 */
#include "Trade/SafeTradeDataTableWrapper.h"

#include "Trade/CTradeDataTableNew.h"

namespace {

// Held for a scope; the work goes on even when the lock was refused, as it never is without a
// time limit.
class TableHold
{
public:
    enum class Mode { Read, Write };

    TableHold(pendrel::CReadWriteMutex& lock, Mode mode)
        : m_lock(lock)
        , m_locked(mode == Mode::Write ? lock.WriteLock() : lock.ReadLock())
    {
    }
    ~TableHold()
    {
        if (m_locked)
            m_lock.Unlock();
    }
    TableHold(const TableHold&) = delete;
    TableHold& operator=(const TableHold&) = delete;

private:
    pendrel::CReadWriteMutex& m_lock;
    // Nonzero when the constructor's lock call succeeded; the destructor unlocks only then, so a
    // lock that was refused is never released.
    const int m_locked;
};

} // namespace

void SafeTradeDataTableWrapper::copyFrom(const CTradeDataTable* source)
{
    const TableHold hold(_rwTableLock, TableHold::Mode::Write);
    TradeDataTableWrapper::copyFrom(source);
}

CTradeDataTableNew& SafeTradeDataTableWrapper::copyTo(CTradeDataTableNew& destination)
{
    const TableHold hold(_rwTableLock, TableHold::Mode::Read);
    destination.CopyFrom(*getTableRef());
    return destination;
}

std::unique_ptr<CTradeDataTableNew> SafeTradeDataTableWrapper::copyTo()
{
    auto table = std::make_unique<CTradeDataTableNew>();
    // The reference overload takes the read lock; the new table is created before that, outside
    // the lock.
    copyTo(*table);
    return table;
}

std::unique_ptr<TradeDataTableWrapper> SafeTradeDataTableWrapper::getTableWrapper()
{
    const TableHold hold(_rwTableLock, TableHold::Mode::Read);
    // The lock covers only the wrapper's construction from the cached table and is released as
    // this returns.
    return std::make_unique<TradeDataTableWrapper>(getTableRef());
}

QVariant SafeTradeDataTableWrapper::modTableDataWithParam(const QVariant& param, const Block& block)
{
    // The null-block test comes before the guard, so a missing block never waits on a writer or
    // blocks readers.
    if (!block)
        return {};
    const TableHold hold(_rwTableLock, TableHold::Mode::Write);
    return block(*getTableRef(), param);
}

QVariant SafeTradeDataTableWrapper::visitTableDataWithParam(const QVariant& param, const Block& block)
{
    if (!block)
        return {};
    const TableHold hold(_rwTableLock, TableHold::Mode::Read);
    return block(*getTableRef(), param);
}
