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
    if (m_keyIndex && m_keyIndex->keyOf(m_records[position]) != m_keyIndex->keyOf(record))
        m_keyIndex.reset();
    m_records[position] = std::move(record);
}

qsizetype QVStockModel::positionOfKey(const QString& key, KeyOf keyOf) const
{
    if (key.isEmpty())
        return -1;
    if (!m_keyIndex || m_keyIndex->keyOf != keyOf)
        buildKeyIndex(keyOf);
    return m_keyIndex->positions.value(key, -1);
}

void QVStockModel::buildKeyIndex(KeyOf keyOf) const
{
    KeyIndex index{keyOf, {}};
    index.positions.reserve(m_records.size());
    for (qsizetype i = 0; i < m_records.size(); ++i) {
        const QString key = keyOf(m_records[i]);
        if (!key.isEmpty() && !index.positions.contains(key))
            index.positions.insert(key, i);
    }
    m_keyIndex = std::move(index);
}
