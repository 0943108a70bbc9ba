#pragma once

#include "Deep_Layer/QuoteRecord.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The records a list shows, in the order shown. A list holding one page of a longer list keeps
// the page's first row itself: record i is then table row (first row + i).
//
// Records are found by key through an index built on the first look-up after the records
// change, so a list of pushes costs a hash look-up each instead of a scan of the page.
class QVStockModel
{
public:
    // The key of a record; empty for a record that has none.
    using KeyOf = QString (*)(const QuoteRecord& record);

    const QList<QuoteRecord>& mainStockTableViewDataArray() const { return m_records; }
    void setMainStockTableViewDataArray(const QList<QuoteRecord>& records);
    // Replaces one record where it stands; nothing for a position off the records.
    void replaceRecord(qsizetype position, QuoteRecord record);
    // The position of the first record whose key by keyOf is key; -1 for none or an empty key.
    qsizetype positionOfKey(const QString& key, KeyOf keyOf) const;
    // Each non-empty key by keyOf to the position of the first record that has it.
    static QHash<QString, qsizetype> positionsOfKeys(const QList<QuoteRecord>& records, KeyOf keyOf);

private:
    struct KeyIndex
    {
        KeyOf keyOf = nullptr;
        QHash<QString, qsizetype> positions;
    };
    void buildKeyIndex(KeyOf keyOf) const;

    QList<QuoteRecord> m_records;
    mutable std::optional<KeyIndex> m_keyIndex;
};
