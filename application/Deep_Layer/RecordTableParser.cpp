#include "Deep_Layer/RecordTableParser.h"

#include "Deep_Layer/QVLONG.h"
#include "Deep_Layer/QuoteText.h"

#include <QtEndian>
#include <algorithm>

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

// Zero bytes around a text are padding, cut before it is kept. A text of padding alone decodes
// as it always did.
QuoteValue paddedText(QByteArrayView bytes, std::uint8_t encoding)
{
    qsizetype first = 0;
    qsizetype last = bytes.size();
    while (first < last && bytes[first] == 0)
        ++first;
    while (last > first && bytes[last - 1] == 0)
        --last;
    if (first == last)
        return trimNulls(QuoteText::decode(bytes, encoding));
    return QuoteValue::encodedText(bytes.sliced(first, last - first), encoding);
}

double packedNumber(const char* bytes)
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
                          readAt<quint8>(m_table, offset + 5), readAt<quint16>(m_table, offset + 6), recordOffset};
        m_fields.append(field);
        recordOffset += field.width;
    }
    // A later field of the same id still replaces an earlier one, as in table order.
    std::stable_sort(m_fields.begin(), m_fields.end(), [](const Field& a, const Field& b) { return a.id < b.id; });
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
    const auto put = [&](std::uint32_t id, QuoteValue&& value) {
        if (block.size() > first && block.back().first == id)
            block.back().second = std::move(value);
        else
            block.emplace_back(id, std::move(value));
    };
    for (const Field& field : m_fields) {
        const char* cell = record + field.offset;
        // Most cells of a quote table are packed numbers: they skip the general conversion.
        if (field.type == kPacked && field.width >= 4)
            put(field.id, packedNumber(cell));
        else if (auto value = convert(QByteArrayView(cell, field.width), field.type, field.encoding))
            put(field.id, std::move(*value));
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
