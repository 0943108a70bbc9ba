#pragma once

#include "Deep_Layer/QuoteRecord.h"

#include <QByteArrayView>
#include <QList>
#include <cstdint>
#include <optional>

// Reads a record table (see PCDBFileDataModel) without trusting any count or length in it:
// every descriptor, record and extension item is checked against the buffer first.
// Below 22 bytes nothing is read; below 34 the table reads as empty.
class RecordTableParser
{
public:
    explicit RecordTableParser(QByteArrayView table);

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
    };

    bool readFields();
    void readRecords();
    QuoteRecord readRecord(qsizetype offset) const;
    void readExtension();

    static std::optional<QuoteValue> convert(QByteArrayView value, std::uint8_t type, std::uint8_t encoding);
    static std::optional<QuoteValue> convertExtension(QByteArrayView value, std::uint8_t type, std::uint8_t encoding);
    bool fits(qint64 offset, qint64 length) const;

    QByteArrayView m_table;
    int m_recordSum = 0;
    int m_fieldSum = 0;
    QList<Field> m_fields;
    QList<QuoteRecord> m_records;
    QuoteRecord m_extension;
};
