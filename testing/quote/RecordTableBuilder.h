#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

// Record tables as the quote server sends them: 6-byte tag, head, field descriptors, records,
// extension items. Every head field can be overridden to make malformed tables.
class RecordTableBuilder
{
public:
    enum Type : quint8 { Text = 1, Packed = 2, Double = 3, Integer = 4, Bytes = 5, IntegerList = 0xF1 };
    enum Encoding : quint8 { Ascii = 0, Utf8 = 1, Gb18030 = 2 };

    // A candlestick bar; the no-value mark is 4294967295 (-1 for the time).
    struct Bar
    {
        qint32 time;  // a date number yyyyMMdd, or a packed minute time on the minute cycles
        double open;
        double high;
        double low;
        double close;
        double volume = 0;
        double amount = 0;
        double turnover = 0;
    };
    // A bars reply's table: fields 1 (integer), 7, 8, 9, 11, 13, 19 and 7997896 (doubles),
    // the stock key in extension 5.
    static RecordTableBuilder bars(const QList<Bar>& bars, const QByteArray& stockKey = "USHA600000");

    // A table of `fields` text fields of no width declaring `records` records, padded with zeros
    // to `size` bytes: records that take no bytes.
    static QByteArray hollow(int fields, quint32 records, qsizetype size);

    RecordTableBuilder& field(quint32 id, quint8 type, quint16 width, quint8 encoding = Ascii);
    // One cell per field; each is cut or zero-padded to its field's width.
    RecordTableBuilder& record(const QList<QByteArray>& cells);
    RecordTableBuilder& extension(qint32 id, quint8 type, const QByteArray& value, quint8 encoding = Ascii);

    RecordTableBuilder& setTag(const QByteArray& tag);
    RecordTableBuilder& setRecordCount(quint32 value);
    RecordTableBuilder& setDataOffset(quint32 value);
    RecordTableBuilder& setRecordLength(quint16 value);
    RecordTableBuilder& setFieldCount(quint16 value);

    QByteArray build() const;
    // The records as one Unzip3LC stream stored by byte plane, with its u32 length in front.
    QByteArray buildRecordCompressed(const QByteArray& tag = "qv1.1") const;

    static QByteArray tag(const char* text);
    static QByteArray packed(quint32 word);
    static QByteArray real(double value);
    static QByteArray integer(qint32 value);
    static QByteArray integers(const QList<qint32>& values);

private:
    struct Field
    {
        quint32 id;
        quint8 type;
        quint16 width;
        quint8 encoding;
    };

    QByteArray head(const QByteArray& tag) const;
    QByteArray records() const;
    QByteArray planes() const;
    QByteArray extensionArea() const;
    int recordWidth() const;

    QByteArray m_tag = tag("qv1.0");
    QList<Field> m_fields;
    QList<QByteArray> m_records;
    QByteArray m_extension;
    std::optional<quint32> m_recordCount;
    std::optional<quint32> m_dataOffset;
    std::optional<quint16> m_recordLength;
    std::optional<quint16> m_fieldCount;
};
