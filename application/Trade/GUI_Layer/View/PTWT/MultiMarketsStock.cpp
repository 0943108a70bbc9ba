/*
 * Holds a code's markets in the order they arrived with no repeats, the index of the selected one,
 * and the market last chosen as default. Every read goes through entryAt, which takes a negative
 * index as the selected one and answers null for anything past the list. So getters give nullopt
 * or an empty text instead of reading out of range. After selectDefaultMkt the index can equal the
 * count, and that reads as no selection.
 */
#include "Trade/GUI_Layer/View/PTWT/MultiMarketsStock.h"

void MultiMarketsStock::resetAll()
{
    m_defaultMkt = QString();
    resetMarkets();
}

void MultiMarketsStock::resetMarkets()
{
    m_markets.clear();
    m_selectedMktIndex = 0;
}

void MultiMarketsStock::addStockName(const QString& name, const QString& market)
{
    // The first name given for a market stays: adding (A, m) and then (B, m) keeps one entry,
    // named A.
    if (findMkt(market) < 0)
        m_markets.append({name, market});
}

qint64 MultiMarketsStock::findMkt(const QString& market) const
{
    for (qint64 index = 0; index < m_markets.size(); ++index) {
        if (m_markets.at(index).market == market)
            return index;
    }
    return -1;
}

qint64 MultiMarketsStock::selectMkt(const QString& market)
{
    const qint64 index = findMkt(market);
    if (index < 0)
        return getMarketsCount();
    m_selectedMktIndex = index;
    return index;
}

void MultiMarketsStock::setSelectedMktIndex(qint64 index)
{
    if (index >= 0 && index < getMarketsCount())
        m_selectedMktIndex = index;
}

qint64 MultiMarketsStock::selectDefaultMkt()
{
    // With default m and markets {a, b}, selectMkt answers 2 and that becomes the index, so
    // getSelectedMkt gives nullopt until another market is picked.
    m_selectedMktIndex = m_defaultMkt.isEmpty() ? 0 : selectMkt(m_defaultMkt);
    return m_selectedMktIndex;
}

void MultiMarketsStock::setSelectedMktAsDefault()
{
    if (const StockNameWithMarket* selected = entryAt(-1))
        m_defaultMkt = selected->market;
}

std::optional<QString> MultiMarketsStock::getSelectedMkt() const
{
    const StockNameWithMarket* selected = entryAt(-1);
    return selected ? std::optional<QString>(selected->market) : std::nullopt;
}

std::optional<QString> MultiMarketsStock::getSelectedStkName() const
{
    const StockNameWithMarket* selected = entryAt(-1);
    return selected ? std::optional<QString>(selected->stkName) : std::nullopt;
}

QString MultiMarketsStock::getStkNameAtIndex(qint64 index) const
{
    const StockNameWithMarket* entry = entryAt(index);
    return entry ? entry->stkName : QString();
}

QString MultiMarketsStock::getMarketAtIndex(qint64 index) const
{
    const StockNameWithMarket* entry = entryAt(index);
    return entry ? entry->market : QString();
}

bool MultiMarketsStock::needSelectMarket() const
{
    return getMarketsCount() >= 2 && findMkt(m_defaultMkt) < 0;
}

const StockNameWithMarket* MultiMarketsStock::entryAt(qint64 index) const
{
    const qint64 at = index < 0 ? m_selectedMktIndex : index;
    return at >= 0 && at < getMarketsCount() ? &m_markets.at(at) : nullptr;
}
