/*
 * Holds the shown records plus a lazily built key-to-position index. The index is dropped whenever
 * the records change in a way that could move a key, and it is rebuilt on the next look-up.
 */
#include "GUI_Layer/ViewController/模型/QVStockModel.h"

void QVStockModel::setMainStockTableViewDataArray(const QList<QuoteRecord>& records)
{
    m_records = records;
    m_keyIndex.reset();
}

void QVStockModel::replaceRecord(qsizetype position, QuoteRecord record)
{
    if (position < 0 || position >= m_records.size())
        return;
    // A replacement keeps the index only when the record's key under the index's key function
    // stays the same.
    if (m_keyIndex && m_keyIndex->keyOf(m_records[position]) != m_keyIndex->keyOf(record))
        m_keyIndex.reset();
    m_records[position] = std::move(record);
}

qsizetype QVStockModel::positionOfKey(const QString& key, KeyOf keyOf) const
{
    if (key.isEmpty())
        return -1;
    // The index is tied to one key function; asking with a different one rebuilds it for that
    // function.
    if (!m_keyIndex || m_keyIndex->keyOf != keyOf)
        buildKeyIndex(keyOf);
    return m_keyIndex->positions.value(key, -1);
}

void QVStockModel::buildKeyIndex(KeyOf keyOf) const { m_keyIndex = KeyIndex{keyOf, positionsOfKeys(m_records, keyOf)}; }

QHash<QString, qsizetype> QVStockModel::positionsOfKeys(const QList<QuoteRecord>& records, KeyOf keyOf)
{
    QHash<QString, qsizetype> positions;
    positions.reserve(records.size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QString key = keyOf(records[i]);
        // For duplicate keys the first position wins, which matches what a front-to-back scan
        // would find.
        if (!key.isEmpty() && !positions.contains(key))
            positions.insert(key, i);
    }
    return positions;
}
