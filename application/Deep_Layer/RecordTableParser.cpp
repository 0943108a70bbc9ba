/*
 * Parses a record table's header, field descriptors, fixed-width records and trailing extension
 * items from one little-endian buffer. The constructor runs readFields, then readRecords, then
 * readExtension, and stops at the first step that fails. Offsets and lengths taken from the table
 * are checked against the buffer before bytes are read. Records go to a shared RecordTableRows
 * that keeps the buffer and converts cells when read, while extension items are converted at once
 * into one QuoteRecord.
 */
#include "Deep_Layer/RecordTableParser.h"

#include <QtEndian>
#include <algorithm>

namespace {
constexpr qsizetype kHeadSize = 22;
constexpr qsizetype kMinimumTable = 34;
constexpr qsizetype kDescriptorSize = 8;
constexpr qsizetype kItemHeadSize = 8;
constexpr std::uint8_t kBytes = 5;
constexpr std::uint8_t kIntegerList = 0xF1;

template <typename T>
T readAt(QByteArrayView bytes, qint64 offset)
{
    return qFromLittleEndian<T>(bytes.data() + offset);
}

QList<int> integerList(QByteArrayView value)
{
    QList<int> list;
    // Only whole 4-byte words are read, so 10 bytes give two integers and the last two bytes are
    // dropped.
    for (qsizetype offset = 0; offset + 4 <= value.size(); offset += 4)
        list.append(readAt<qint32>(value, offset));
    return list;
}
}

RecordTableParser::RecordTableParser(QByteArray table) : m_table(std::move(table))
{
    // Shorter buffers leave both counts zero and the table not refused.
    if (m_table.size() < kMinimumTable)
        return;
    // The header's counts are kept as declared, even where fewer records are read.
    m_recordSum = readAt<qint32>(m_table, 6);
    m_fieldSum = readAt<quint16>(m_table, 16);
    if (!readFields())
        return;
    // A failed readFields leaves m_refused false, so only readRecords can refuse the table.
    m_refused = !readRecords();
    if (!m_refused)
        readExtension();
}

bool RecordTableParser::fits(qint64 offset, qint64 length) const
{
    // Compares length with the bytes left after offset instead of adding them, so a huge length
    // cannot overflow.
    return offset >= 0 && length >= 0 && offset <= m_table.size() && length <= m_table.size() - offset;
}

bool RecordTableParser::readFields()
{
    const qint64 count = readAt<quint16>(m_table, 16);
    // count is at most 65535, so count * 8 cannot overflow.
    if (!fits(kHeadSize, count * kDescriptorSize))
        return false;
    qint64 recordOffset = 0;
    for (qint64 index = 0; index < count; ++index) {
        // With descriptor widths 4 and 8, the second field starts at byte 4 of each record.
        const qint64 offset = kHeadSize + index * kDescriptorSize;
        const RecordTableRows::Field field{readAt<quint32>(m_table, offset), readAt<quint8>(m_table, offset + 4),
                                           readAt<quint8>(m_table, offset + 5), readAt<quint16>(m_table, offset + 6),
                                           recordOffset};
        m_fields.push_back(field);
        recordOffset += field.width;
    }
    // A later field of the same id still replaces an earlier one, as in table order.
    std::stable_sort(m_fields.begin(), m_fields.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    return true;
}

bool RecordTableParser::readRecords()
{
    // Every descriptor's width counts, including fields RecordTableRows later drops, so offsets
    // stay those of the table.
    qint64 width = 0;
    for (const RecordTableRows::Field& field : m_fields)
        width += field.width;
    const qint64 declared = readAt<quint32>(m_table, 6);
    qint64 offset = readAt<quint32>(m_table, 10);
    const qint64 available = std::max<qint64>(m_table.size() - offset, 0);
    // Records of no width take no bytes, so the buffer cannot cut their count short.
    if (width == 0 && declared > available)
        return false;
    // With 1000 bytes available, width 12 and 100 declared, count is min(100, 83) = 83.
    const qint64 count = std::min(declared, available / std::max<qint64>(width, 1));
    // With 3 fields at most 349525 records pass, since 349526 * 3 exceeds 1048576.
    if (count * std::max<qint64>(m_fields.size(), 1) > kMaxCells)
        return false;
    const auto rows = std::make_shared<const RecordTableRows>(m_table, offset, width, m_fields, std::uint32_t(count));
    m_records = QuoteRecord::recordsOf(rows, std::uint32_t(count), rows->valuesPerRow());
    return true;
}

void RecordTableParser::readExtension()
{
    const qint64 length = readAt<quint32>(m_table, 18);
    if (length <= kItemHeadSize)
        return;
    // Data offset plus the header's record width (offset 14) times its declared count: offset 100,
    // width 12 and 5 records start it at 160.
    const qint64 start = qint64(readAt<quint32>(m_table, 10)) + qint64(readAt<quint16>(m_table, 14)) * readAt<quint32>(m_table, 6);
    qint64 consumed = 0;
    // Each item is a 4-byte id, type, encoding and 2-byte value length, then the value; the first
    // item overrunning the length or buffer ends parsing, keeping earlier items.
    while (consumed + kItemHeadSize <= length && fits(start + consumed, kItemHeadSize)) {
        const qint64 item = start + consumed;
        const qint64 valueLength = readAt<quint16>(m_table, item + 6);
        if (consumed + kItemHeadSize + valueLength > length || !fits(item + kItemHeadSize, valueLength))
            return;
        const QByteArrayView value = QByteArrayView(m_table).sliced(item + kItemHeadSize, valueLength);
        if (auto converted = convertExtension(value, readAt<quint8>(m_table, item + 4), readAt<quint8>(m_table, item + 5)))
            m_extension.set(static_cast<std::uint32_t>(readAt<qint32>(m_table, item)), *converted);
        consumed += kItemHeadSize + valueLength;
    }
}

std::optional<QuoteValue> RecordTableParser::convertExtension(QByteArrayView value, std::uint8_t type, std::uint8_t encoding)
{
    if (type == kIntegerList)
        return QuoteValue(integerList(value));
    // Byte items are dropped here, though record cells of that type are kept as bytes.
    if (type == kBytes)
        return std::nullopt;
    return RecordTableRows::convert(value, type, encoding);
}
