/*
 * Writes quote record tables byte by byte for tests. field and record build up the descriptors and
 * the fixed-width records. build joins the head, the plain records and the extension items, while
 * buildRecordCompressed stores the records as an Unzip3LC stream of byte planes instead. Each head
 * value comes from the fields and records unless a setter overrides it, which is how malformed
 * tables are made. Fields should be added before records, since record pads its cells to the
 * fields known at that moment.
 */
#include "quote/RecordTableBuilder.h"

#include "quote/LittleEndianBytes.h"
#include "quote/Unzip3LCEncoder.h"

#include "Deep_Layer/QuoteDataTypeIds.h"

#include <QtEndian>

RecordTableBuilder& RecordTableBuilder::field(quint32 id, quint8 type, quint16 width, quint8 encoding)
{
    m_fields.append({id, type, width, encoding});
    return *this;
}

RecordTableBuilder& RecordTableBuilder::record(const QList<QByteArray>& cells)
{
    QByteArray bytes;
    for (qsizetype index = 0; index < m_fields.size(); ++index) {
        // Missing cells become zero bytes. On a width-4 field, "ABCDEF" becomes "ABCD" and "A"
        // becomes "A" followed by three zero bytes.
        const QByteArray cell = index < cells.size() ? cells[index] : QByteArray();
        bytes += cell.left(m_fields[index].width).leftJustified(m_fields[index].width, '\0');
    }
    m_records.append(bytes);
    return *this;
}

RecordTableBuilder& RecordTableBuilder::extension(qint32 id, quint8 type, const QByteArray& value, quint8 encoding)
{
    // Each item is an i32 id, a type byte, an encoding byte, a u16 value length and the value.
    m_extension += littleEndianBytes(id) + char(type) + char(encoding) + littleEndianBytes(quint16(value.size())) + value;
    return *this;
}

RecordTableBuilder& RecordTableBuilder::setTag(const QByteArray& value) { m_tag = value; return *this; }
RecordTableBuilder& RecordTableBuilder::setRecordCount(quint32 value) { m_recordCount = value; return *this; }
RecordTableBuilder& RecordTableBuilder::setDataOffset(quint32 value) { m_dataOffset = value; return *this; }
RecordTableBuilder& RecordTableBuilder::setRecordLength(quint16 value) { m_recordLength = value; return *this; }
RecordTableBuilder& RecordTableBuilder::setFieldCount(quint16 value) { m_fieldCount = value; return *this; }

RecordTableBuilder RecordTableBuilder::bars(const QList<Bar>& bars, const QByteArray& stockKey)
{
    namespace Id = QuoteDataTypeIds;
    RecordTableBuilder table;
    table.field(Id::Time, Integer, 4);
    // Seven 8-byte doubles after the 4-byte time make each record 60 bytes wide.
    for (quint32 id : {Id::Open, Id::High, Id::Low, Id::Close, Id::Volume, Id::Amount, Id::BarTurnoverRate})
        table.field(id, Double, 8);
    for (const Bar& bar : bars) {
        table.record({integer(bar.time), real(bar.open), real(bar.high), real(bar.low), real(bar.close), real(bar.volume),
                      real(bar.amount), real(bar.turnover)});
    }
    table.extension(Id::StockKey, Text, stockKey);
    return table;
}

QByteArray RecordTableBuilder::hollow(int fields, quint32 records, qsizetype size)
{
    RecordTableBuilder table;
    // Fields of width 0 make every record zero bytes long. The table is zero-padded to size, and a
    // longer table is left uncut.
    for (int id = 1; id <= fields; ++id)
        table.field(quint32(id), Text, 0);
    return table.setRecordCount(records).build().leftJustified(size, '\0');
}

QByteArray RecordTableBuilder::build() const { return head(m_tag) + records() + extensionArea(); }

QByteArray RecordTableBuilder::buildRecordCompressed(const QByteArray& tag) const
{
    // The length in front is that of the compressed stream, not of the records.
    const QByteArray stream = Unzip3LCEncoder::encode(planes());
    return head(tag) + littleEndianBytes(quint32(stream.size())) + stream + extensionArea();
}

QByteArray RecordTableBuilder::tag(const char* text) { return QByteArray(text, 6); }

QByteArray RecordTableBuilder::packed(quint32 word) { return littleEndianBytes(word); }

QByteArray RecordTableBuilder::real(double value) { return littleEndianBytes(value); }

QByteArray RecordTableBuilder::integer(qint32 value) { return littleEndianBytes(value); }

QByteArray RecordTableBuilder::integers(const QList<qint32>& values)
{
    QByteArray bytes;
    for (qint32 value : values)
        bytes += littleEndianBytes(value);
    return bytes;
}

QByteArray RecordTableBuilder::head(const QByteArray& tag) const
{
    // The fixed head is 22 bytes: tag 6, record count 4, data offset 4, record length 2, field
    // count 2 and extension size 4. Each descriptor adds 8, so the bars table's 8 fields put the
    // records at 86.
    const quint32 descriptorsEnd = 22 + 8 * quint32(m_fields.size());
    // The tag is cut or zero-padded to exactly six bytes.
    QByteArray bytes = tag.leftJustified(6, '\0', true);
    bytes += littleEndianBytes(m_recordCount.value_or(quint32(m_records.size())));
    bytes += littleEndianBytes(m_dataOffset.value_or(descriptorsEnd));
    bytes += littleEndianBytes(m_recordLength.value_or(quint16(recordWidth())));
    bytes += littleEndianBytes(m_fieldCount.value_or(quint16(m_fields.size())));
    bytes += littleEndianBytes(quint32(m_extension.size()));
    for (const Field& field : m_fields)
        bytes += littleEndianBytes(field.id) + char(field.type) + char(field.encoding) + littleEndianBytes(field.width);
    return bytes;
}

QByteArray RecordTableBuilder::records() const { return m_records.join(); }

QByteArray RecordTableBuilder::planes() const
{
    QByteArray bytes;
    // Byte plane order: the first byte of every record, then every second byte, and so on. The
    // records "ab" and "cd" give "acbd".
    for (int byte = 0; byte < recordWidth(); ++byte) {
        for (const QByteArray& record : m_records)
            bytes += record[byte];
    }
    return bytes;
}

QByteArray RecordTableBuilder::extensionArea() const { return m_extension; }

int RecordTableBuilder::recordWidth() const
{
    int width = 0;
    for (const Field& field : m_fields)
        width += field.width;
    return width;
}
