#pragma once

#include "Deep_Layer/QuoteRecord.h"

#include <QByteArrayView>
#include <QList>
#include <cstdint>
#include <optional>

// Reads a record table (see PCDBFileDataModel) without trusting any count or length in it:
// every descriptor, record and extension item is checked against the buffer first.
// Below 22 bytes nothing is read; below 34 the table reads as empty.
// A table is refused (no records, no extension) when its records take no bytes and it declares
// more of them than its bytes from the data offset, or when the records it can hold would make
// more than kMaxCells values (a record without fields counts as one): a few compressed bytes
// must not make the reader allocate without bound.
class RecordTableParser
{
public:
    static constexpr qint64 kMaxCells = 1 << 20;

    explicit RecordTableParser(QByteArrayView table);

    bool refused() const { return m_refused; }

    int recordSum() const { return m_recordSum; }
    int fieldSum() const { return m_fieldSum; }
    const QList<QuoteRecord>& records() const { return m_records; }
    const QuoteRecord& extension() const { return m_extension; }

private:
    struct Field
    {
        std::uint32_t id;
        std::uint8_t type;
        std::uint8_t encoding;
        std::uint16_t width;
        // Where the field starts in a record.
        qint64 offset;
        // Whether the field before it, by id, has the same id.
        bool repeatsId;
    };

    bool readFields();
    bool readRecords();
    // Appends the record's values to block, sorted by id, a later field of an id replacing an earlier.
    void appendRecord(QuoteRecord::Block& block, const char* record) const;
    void readExtension();

    static std::optional<QuoteValue> convert(QByteArrayView value, std::uint8_t type, std::uint8_t encoding);
    static std::optional<QuoteValue> convertExtension(QByteArrayView value, std::uint8_t type, std::uint8_t encoding);
    bool fits(qint64 offset, qint64 length) const;

    QByteArrayView m_table;
    int m_recordSum = 0;
    int m_fieldSum = 0;
    bool m_refused = false;
    // In ascending id order (fields of one id in table order), so records fill in order.
    QList<Field> m_fields;
    QList<QuoteRecord> m_records;
    QuoteRecord m_extension;
};
