#include "Trade/TradingDayContracts.h"

#include <algorithm>

void TradingDayContracts::noteOwned(const QString& contract, quint64 sequence)
{
    if (!contract.isEmpty() && !m_owned.contains(contract))
        m_owned.insert(contract, sequence);
}

void TradingDayContracts::noteListing(const QStringList& contracts, const QString& date, quint64 sequence, bool whole)
{
    const bool otherDate = !date.isEmpty() && !m_date.isEmpty() && date != m_date;
    if (otherDate || (whole && lacksSeenBefore(contracts, sequence)))
        startNewDay(contracts);
    if (!date.isEmpty())
        m_date = date;
    m_lastListing = std::max(m_lastListing, sequence);
    for (const QString& contract : contracts) {
        quint64& first = m_firstListed[contract];
        first = first == 0 ? sequence : std::min(first, sequence);
    }
    if (whole && (m_firstWholeListing == 0 || sequence < m_firstWholeListing))
        m_firstWholeListing = sequence;
}

bool TradingDayContracts::listedBefore(const QString& contract, quint64 sequence) const
{
    const auto listed = m_firstListed.constFind(contract);
    return listed != m_firstListed.cend() && *listed < sequence;
}

bool TradingDayContracts::wholeListingBefore(quint64 sequence) const
{
    return m_firstWholeListing != 0 && m_firstWholeListing < sequence;
}

// Within a day the broker never drops an order, so a whole listing lists every contract seen
// before it was sent.
bool TradingDayContracts::lacksSeenBefore(const QStringList& contracts, quint64 sequence) const
{
    const auto missing = [&](const QHash<QString, quint64>& seen) {
        for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
            if (it.value() < sequence && !contracts.contains(it.key()))
                return true;
        }
        return false;
    };
    return missing(m_owned) || missing(m_firstListed);
}

void TradingDayContracts::startNewDay(const QStringList& contracts)
{
    const auto keepNewer = [&](QHash<QString, quint64>& seen) {
        seen.removeIf([&](const QHash<QString, quint64>::iterator& it) {
            return it.value() <= m_lastListing || !contracts.contains(it.key());
        });
    };
    keepNewer(m_owned);
    keepNewer(m_firstListed);
    m_firstWholeListing = 0;
    // A listing without rows tells no date: the new day's is the next one told.
    m_date.clear();
}
