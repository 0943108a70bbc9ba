/*
 * Keeps the self-stock keys and the recent records as plain lists; each changing call first logs
 * itself to m_calls and then applies the change, so a test can check the call log or the lists.
 */
#include "RecordingSelfStock.h"

#include "Public/QVTools.h"

bool RecordingSelfStock::isSelfStock(const QString& stockKey) const
{
    return m_selfStocks.contains(stockKey);
}

QList<QVariantMap> RecordingSelfStock::getSelfStockWithMarket() const
{
    QList<QVariantMap> records;
    for (const QString& key : m_selfStocks) {
        // Keys for which getStkMktDict gives no record are left out of the result.
        if (const auto record = QVTools::getStkMktDict(key))
            records.append(*record);
    }
    return records;
}

void RecordingSelfStock::addSelfStockToServer(const QString& stockKey)
{
    m_calls.append(QStringLiteral("add ") + stockKey);
    // A key already present is logged again but is not added a second time.
    if (!m_selfStocks.contains(stockKey))
        m_selfStocks.append(stockKey);
}

void RecordingSelfStock::deleteSelfStockToServer(const QString& stockKey)
{
    m_calls.append(QStringLiteral("delete ") + stockKey);
    m_selfStocks.removeAll(stockKey);
}

void RecordingSelfStock::batchDeleteSelfStocksToServer(const QStringList& stockKeys)
{
    m_calls.append(QStringLiteral("batchDelete ") + stockKeys.join(QLatin1Char(',')));
    for (const QString& key : stockKeys)
        m_selfStocks.removeAll(key);
}

void RecordingSelfStock::changeSelfStockOrderToServer(const QStringList& stockKeys)
{
    m_calls.append(QStringLiteral("order ") + stockKeys.join(QLatin1Char(',')));
    // The given keys come first in their given order, then the remaining stored keys in their old
    // order; e.g. stored A,B,C ordered as C,A gives C,A,B.
    QStringList ordered = stockKeys;
    for (const QString& key : std::as_const(m_selfStocks)) {
        if (!stockKeys.contains(key))
            ordered.append(key);
    }
    m_selfStocks = ordered;
}

void RecordingSelfStock::addRecentlyScanStock(const QString& code, const QString& market, bool toBegin)
{
    m_calls.append(QStringLiteral("recent %1 %2%3").arg(code, market, toBegin ? QStringLiteral(" toBegin") : QString()));
    const QVariantMap record{{QStringLiteral("StockCode"), code}, {QStringLiteral("Market"), market}};
    // A record matches only when both its code and its market match; a new pair is prepended, and
    // an existing one moves to the front only with toBegin.
    const qsizetype at = m_recent.indexOf(record);
    if (at < 0)
        m_recent.prepend(record);
    else if (toBegin)
        m_recent.move(at, 0);
}
