#pragma once

#include "Deep_Layer/QuoteRecord.h"
#include "Deep_Layer/RecordTableRows.h"

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <optional>
#include <vector>

// Reads a record table (see PCDBFileDataModel) without trusting any count or length in it:
// every descriptor, record and extension item is checked against the buffer first.
// Below 22 bytes nothing is read; below 34 the table reads as empty.
// A table is refused (no records, no extension) when its records take no bytes and it declares
// more of them than its bytes from the data offset, or when the records it can hold would make
// more than kMaxCells values (a record without fields counts as one): a few compressed bytes
// must not make the reader allocate without bound.
// The records keep the table's bytes and read their values when first asked (RecordTableRows).
class RecordTableParser
{
public:
    static constexpr qint64 kMaxCells = 1 << 20;

    explicit RecordTableParser(QByteArray table);

    bool refused() const { return m_refused; }

    int recordSum() const { return m_recordSum; }
    int fieldSum() const { return m_fieldSum; }
    const QList<QuoteRecord>& records() const { return m_records; }
    const QuoteRecord& extension() const { return m_extension; }

private:
    bool readFields();
    bool readRecords();
    void readExtension();

    static std::optional<QuoteValue> convertExtension(QByteArrayView value, std::uint8_t type, std::uint8_t encoding);
    bool fits(qint64 offset, qint64 length) const;

    QByteArray m_table;
    int m_recordSum = 0;
    int m_fieldSum = 0;
    bool m_refused = false;
    // In ascending id order (fields of one id in table order).
    std::vector<RecordTableRows::Field> m_fields;
    QList<QuoteRecord> m_records;
    QuoteRecord m_extension;
};
