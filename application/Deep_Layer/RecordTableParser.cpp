#include "Deep_Layer/RecordTableParser.h"

#include "Deep_Layer/QVLONG.h"
#include "Deep_Layer/QuoteText.h"

#include <QtEndian>
#include <algorithm>
#include <bit>
#include <tuple>

namespace {
constexpr qsizetype kHeadSize = 22;
constexpr qsizetype kMinimumTable = 34;
constexpr qsizetype kDescriptorSize = 8;
constexpr qsizetype kItemHeadSize = 8;
constexpr double kNoValue = 4294967295.0;

enum FieldType : std::uint8_t { kText = 1, kPacked = 2, kDouble = 3, kInteger = 4, kBytes = 5, kIntegerList = 0xF1 };

template <typename T>
T readAt(QByteArrayView bytes, qint64 offset)
{
    return qFromLittleEndian<T>(bytes.data() + offset);
}

QString trimNulls(QString text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).isNull())
        ++first;
    while (last > first && text.at(last - 1).isNull())
        --last;
    return text.mid(first, last - first);
}

// Zero bytes around a text are padding, cut before it is kept; nothing is left of a text of
// padding alone.
// Trailing padding is skipped a word at a time: names fill a few bytes of wide fields.
QByteArrayView unpadded(QByteArrayView bytes)
{
    qsizetype first = 0;
    qsizetype last = bytes.size();
    while (first < last && bytes[first] == 0)
        ++first;
    while (last - first >= 8) {
        const auto word = readAt<quint64>(bytes, last - 8);
        if (word != 0)
            return bytes.sliced(first, last - std::countl_zero(word) / 8 - first);
        last -= 8;
    }
    while (last > first && bytes[last - 1] == 0)
        --last;
    return bytes.sliced(first, last - first);
}

// A text of padding alone decodes as it always did.
QuoteValue paddedText(QByteArrayView bytes, std::uint8_t encoding)
{
    const QByteArrayView text = unpadded(bytes);
    if (text.isEmpty())
        return trimNulls(QuoteText::decode(bytes, encoding));
    return QuoteValue(text, encoding);
}

inline double packedNumber(const char* bytes)
{
    const QVLONG packed = QVLONG::fromWord(qFromLittleEndian<quint32>(bytes));
    return packed.IsNull() ? kNoValue : double(packed);
}

QList<int> integerList(QByteArrayView value)
{
    QList<int> list;
    for (qsizetype offset = 0; offset + 4 <= value.size(); offset += 4)
        list.append(readAt<qint32>(value, offset));
    return list;
}
}

RecordTableParser::RecordTableParser(QByteArrayView table) : m_table(table)
{
    if (table.size() < kMinimumTable)
        return;
    m_recordSum = readAt<qint32>(table, 6);
    m_fieldSum = readAt<quint16>(table, 16);
    if (!readFields())
        return;
    m_refused = !readRecords();
    if (!m_refused)
        readExtension();
}

bool RecordTableParser::fits(qint64 offset, qint64 length) const
{
    return offset >= 0 && length >= 0 && offset <= m_table.size() && length <= m_table.size() - offset;
}

bool RecordTableParser::readFields()
{
    const qint64 count = readAt<quint16>(m_table, 16);
    if (!fits(kHeadSize, count * kDescriptorSize))
        return false;
    qint64 recordOffset = 0;
    for (qint64 index = 0; index < count; ++index) {
        const qint64 offset = kHeadSize + index * kDescriptorSize;
        const Field field{readAt<quint32>(m_table, offset), readAt<quint8>(m_table, offset + 4),
                          readAt<quint8>(m_table, offset + 5), readAt<quint16>(m_table, offset + 6), recordOffset, false};
        m_fields.append(field);
        recordOffset += field.width;
    }
    // A later field of the same id still replaces an earlier one, as in table order.
    std::stable_sort(m_fields.begin(), m_fields.end(), [](const Field& a, const Field& b) { return a.id < b.id; });
    for (qsizetype index = 1; index < m_fields.size(); ++index)
        m_fields[index].repeatsId = m_fields[index].id == m_fields[index - 1].id;
    return true;
}

bool RecordTableParser::readRecords()
{
    qint64 width = 0;
    for (const Field& field : m_fields)
        width += field.width;
    const qint64 declared = readAt<quint32>(m_table, 6);
    qint64 offset = readAt<quint32>(m_table, 10);
    const qint64 available = std::max<qint64>(m_table.size() - offset, 0);
    // Records of no width take no bytes, so the buffer cannot cut their count short.
    if (width == 0 && declared > available)
        return false;
    const qint64 count = std::min(declared, available / std::max<qint64>(width, 1));
    if (count * std::max<qint64>(m_fields.size(), 1) > kMaxCells)
        return false;
    auto block = std::make_shared<QuoteRecord::Block>();
    block->reserve(size_t(count * m_fields.size()));
    m_records.reserve(count);
    for (qint64 index = 0; index < count; ++index) {
        const auto first = std::uint32_t(block->size());
        appendRecord(*block, m_table.data() + offset);
        m_records.emplaceBack(block, first, std::uint32_t(block->size()) - first);
        offset += width;
    }
    return true;
}

void RecordTableParser::appendRecord(QuoteRecord::Block& block, const char* record) const
{
    const size_t first = block.size();
    for (const Field& field : m_fields) {
        const QByteArrayView cell(record + field.offset, field.width);
        // Values are made where they stand in the block: most cells are packed numbers and short
        // texts, and moving each in from aside costs more than reading it.
        if (field.repeatsId) {
            auto value = convert(cell, field.type, field.encoding);
            if (value && block.size() > first && block.back().first == field.id)
                block.back().second = std::move(*value);
            else if (value)
                block.emplace_back(field.id, std::move(*value));
        } else if (field.type == kPacked && field.width >= 4) {
            block.emplace_back(field.id, packedNumber(cell.data()));
        } else if (field.type == kText) {
            const QByteArrayView text = unpadded(cell);
            if (text.isEmpty())
                block.emplace_back(field.id, paddedText(cell, field.encoding));
            else
                block.emplace_back(std::piecewise_construct, std::forward_as_tuple(field.id), std::forward_as_tuple(text, field.encoding));
        } else if (auto value = convert(cell, field.type, field.encoding)) {
            block.emplace_back(field.id, std::move(*value));
        }
    }
}

void RecordTableParser::readExtension()
{
    const qint64 length = readAt<quint32>(m_table, 18);
    if (length <= kItemHeadSize)
        return;
    const qint64 start = qint64(readAt<quint32>(m_table, 10)) + qint64(readAt<quint16>(m_table, 14)) * readAt<quint32>(m_table, 6);
    qint64 consumed = 0;
    while (consumed + kItemHeadSize <= length && fits(start + consumed, kItemHeadSize)) {
        const qint64 item = start + consumed;
        const qint64 valueLength = readAt<quint16>(m_table, item + 6);
        if (consumed + kItemHeadSize + valueLength > length || !fits(item + kItemHeadSize, valueLength))
            return;
        const QByteArrayView value = m_table.sliced(item + kItemHeadSize, valueLength);
        if (auto converted = convertExtension(value, readAt<quint8>(m_table, item + 4), readAt<quint8>(m_table, item + 5)))
            m_extension.set(static_cast<std::uint32_t>(readAt<qint32>(m_table, item)), *converted);
        consumed += kItemHeadSize + valueLength;
    }
}

std::optional<QuoteValue> RecordTableParser::convert(QByteArrayView value, std::uint8_t type, std::uint8_t encoding)
{
    // A numeric field narrower than its number cannot hold it.
    switch (type) {
    case kText:
        return paddedText(value, encoding);
    case kPacked:
        if (value.size() < 4)
            return std::nullopt;
        return QuoteValue(packedNumber(value.data()));
    case kDouble:
        if (value.size() < 8)
            return std::nullopt;
        return QuoteValue(readAt<double>(value, 0));
    case kInteger:
        if (value.size() < 4)
            return std::nullopt;
        return QuoteValue(readAt<qint32>(value, 0));
    case kBytes:
        return QuoteValue(value.toByteArray());
    default:
        return std::nullopt;
    }
}

std::optional<QuoteValue> RecordTableParser::convertExtension(QByteArrayView value, std::uint8_t type, std::uint8_t encoding)
{
    if (type == kIntegerList)
        return QuoteValue(integerList(value));
    if (type == kBytes)
        return std::nullopt;
    return convert(value, type, encoding);
}
