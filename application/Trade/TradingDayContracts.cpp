#include "Trade/TradingDayContracts.h"

#include <algorithm>

void TradingDayContracts::noteOwned(const QString& contract, const SendOrder& order)
{
    if (!contract.isEmpty() && !m_owned.contains(contract))
        m_owned.insert(contract, order.began);
}

void TradingDayContracts::noteListing(const QStringList& contracts, const QString& date, const SendOrder& query,
                                      bool whole)
{
    const quint64 sequence = query.handedOver;
    // A listing that lacks a contract seen before starts no day: a broker may filter or page it.
    if (!date.isEmpty() && !m_date.isEmpty() && date != m_date)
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

bool TradingDayContracts::listedBefore(const QString& contract, const SendOrder& request) const
{
    const auto listed = m_firstListed.constFind(contract);
    return listed != m_firstListed.cend() && *listed < request.began;
}

bool TradingDayContracts::wholeListingBefore(const SendOrder& request) const
{
    return m_firstWholeListing != 0 && m_firstWholeListing < request.began;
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
}
