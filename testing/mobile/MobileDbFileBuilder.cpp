/*
 * Collects field descriptors, head area bytes and records, then assembles them. `build()` gives
 * the head followed by the raw records. `buildPacked()` gives the head, a u32 stream length and
 * the encoded byte planes of the records. The record count and record length come from the records
 * held unless a setter overrides them.
 */
#include "mobile/MobileDbFileBuilder.h"

#include "quote/LittleEndianBytes.h"
#include "quote/Unzip3LCEncoder.h"

// Pads with zero bytes or truncates to exactly 6 bytes, so "AB" becomes "AB" followed by four zero
// bytes.
MobileDbFileBuilder::MobileDbFileBuilder(const QByteArray& tag) : m_tag(tag.leftJustified(6, '\0', true)) {}

MobileDbFileBuilder& MobileDbFileBuilder::field(quint16 id, int kind, quint8 width)
{
    // Each descriptor is 4 bytes, which is why `head()` adds 4 per field.
    m_fields.append(u16(word(id, kind)) + u8(width) + u8(0));
    return *this;
}

MobileDbFileBuilder& MobileDbFileBuilder::headArea(const QByteArray& bytes)
{
    m_headArea += bytes;
    return *this;
}

MobileDbFileBuilder& MobileDbFileBuilder::record(const QByteArray& bytes)
{
    m_records.append(bytes);
    return *this;
}

MobileDbFileBuilder& MobileDbFileBuilder::setFirstIndex(qint32 value)
{
    m_firstIndex = value;
    return *this;
}

MobileDbFileBuilder& MobileDbFileBuilder::setRecordCount(quint32 value)
{
    m_recordCount = value;
    return *this;
}

MobileDbFileBuilder& MobileDbFileBuilder::setRecordLength(quint16 value)
{
    m_recordLength = value;
    return *this;
}

quint16 MobileDbFileBuilder::recordLength() const
{
    // Without an override, the length is the first record's size, and 0 when there are no records.
    return m_recordLength.value_or(m_records.isEmpty() ? 0 : quint16(m_records.first().size()));
}

QByteArray MobileDbFileBuilder::head() const
{
    // The 24 fixed bytes are the tag (6), three u32s (12) and three u16s (6). Two fields with 10
    // head area bytes give 24 + 8 + 10 = 42.
    const quint16 headLength = quint16(24 + 4 * m_fields.size() + m_headArea.size());
    QByteArray bytes = m_tag;
    bytes += u32(m_recordCount.value_or(quint32(m_records.size())));
    bytes += u32(0);
    bytes += littleEndianBytes<qint32>(m_firstIndex);
    bytes += u16(headLength);
    bytes += u16(recordLength());
    bytes += u16(quint16(m_fields.size()));
    for (const QByteArray& field : m_fields)
        bytes += field;
    return bytes + m_headArea;
}

QByteArray MobileDbFileBuilder::records() const
{
    QByteArray bytes;
    for (const QByteArray& record : m_records)
        bytes += record;
    return bytes;
}

QByteArray MobileDbFileBuilder::planes() const
{
    QByteArray bytes;
    // Byte planes interleave the records column by column: records "ab" and "cd" give "acbd".
    for (int byte = 0; byte < recordLength(); ++byte) {
        for (const QByteArray& record : m_records)
            bytes += record.at(byte);
    }
    return bytes;
}

QByteArray MobileDbFileBuilder::build() const { return head() + records(); }

QByteArray MobileDbFileBuilder::buildPacked() const
{
    const QByteArray stream = Unzip3LCEncoder::encode(planes());
    // The u32 holds the encoded stream's size, not the size of the unpacked records.
    return head() + u32(quint32(stream.size())) + stream;
}

// Only the low 3 bits of `kind` are kept, placed in bits 12 to 14: id 5 with kind 2 gives 0x2005.
quint16 MobileDbFileBuilder::word(quint16 id, int kind) { return quint16(id | ((kind & 7) << 12)); }
QByteArray MobileDbFileBuilder::u8(quint8 value) { return QByteArray(1, char(value)); }
QByteArray MobileDbFileBuilder::u16(quint16 value) { return littleEndianBytes(value); }
QByteArray MobileDbFileBuilder::u32(quint32 value) { return littleEndianBytes(value); }

QByteArray MobileDbFileBuilder::f64(double value) { return littleEndianBytes(value); }

QByteArray MobileDbFileBuilder::units(const QString& text)
{
    QByteArray bytes;
    for (QChar unit : text)
        bytes += u16(unit.unicode());
    return bytes;
}

// The count is in UTF-16 units: "AB" gives 02 00 41 00 42 00.
QByteArray MobileDbFileBuilder::counted(const QString& text) { return u16(quint16(text.size())) + units(text); }
