#include "Deep_Layer/RecordTableRows.h"

#include "Deep_Layer/QVLONG.h"
#include "Deep_Layer/QuoteText.h"

#include <QtEndian>
#include <bit>
#include <tuple>

namespace {
constexpr double kNoValue = 4294967295.0;

enum FieldType : std::uint8_t { kText = 1, kPacked = 2, kDouble = 3, kInteger = 4, kBytes = 5 };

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
        const auto word = qFromLittleEndian<quint64>(bytes.data() + last - 8);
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

double packedNumber(const char* bytes)
{
    const QVLONG packed = QVLONG::fromWord(qFromLittleEndian<quint32>(bytes));
    return packed.IsNull() ? kNoValue : double(packed);
}

// A numeric field narrower than its number cannot hold it.
bool holdsValue(std::uint8_t type, qint64 width)
{
    switch (type) {
    case kText:
    case kBytes:
        return true;
    case kPacked:
    case kInteger:
        return width >= 4;
    case kDouble:
        return width >= 8;
    default:
        return false;
    }
}
}

RecordTableRows::RecordTableRows(QByteArray table, qint64 firstRecord, qint64 recordWidth, const std::vector<Field>& fields,
                                 std::uint32_t rowCount)
    : m_table(std::move(table)), m_firstRecord(firstRecord), m_recordWidth(recordWidth), m_rowCount(rowCount),
      m_states(std::make_unique<std::atomic<std::uint8_t>[]>(rowCount))
{
    for (const Field& field : fields) {
        if (!holdsValue(field.type, field.width))
            continue;
        if (!m_fields.empty() && m_fields.back().id == field.id)
            m_fields.back() = field;
        else
            m_fields.push_back(field);
    }
    m_entries = std::allocator<QuoteRecord::Entry>().allocate(size_t(m_rowCount) * m_fields.size());
}

RecordTableRows::~RecordTableRows()
{
    const size_t perRow = m_fields.size();
    for (std::uint32_t row = 0; row < m_rowCount; ++row) {
        if (m_states[row].load(std::memory_order_relaxed) == kMade)
            std::destroy_n(m_entries + row * perRow, perRow);
    }
    std::allocator<QuoteRecord::Entry>().deallocate(m_entries, size_t(m_rowCount) * perRow);
}

const QuoteRecord::Entry* RecordTableRows::entriesFrom(std::uint32_t row) const
{
    if (m_states[row].load(std::memory_order_acquire) != kMade)
        makeRow(row);
    return m_entries + size_t(row) * m_fields.size();
}

// One thread makes a row; any other reading it meanwhile waits until it is made.
void RecordTableRows::makeRow(std::uint32_t row) const
{
    std::atomic<std::uint8_t>& state = m_states[row];
    for (std::uint8_t seen = kUnmade; !state.compare_exchange_weak(seen, kMaking, std::memory_order_acquire); seen = kUnmade) {
        if (seen == kMade)
            return;
        if (seen == kMaking)
            state.wait(kMaking, std::memory_order_acquire);
    }
    const char* record = m_table.constData() + m_firstRecord + qint64(row) * m_recordWidth;
    QuoteRecord::Entry* entries = m_entries + size_t(row) * m_fields.size();
    size_t made = 0;
    try {
        for (const Field& field : m_fields) {
            new (entries + made) QuoteRecord::Entry(std::piecewise_construct, std::forward_as_tuple(field.id),
                                                    std::forward_as_tuple(value(field, record)));
            ++made;
        }
    } catch (...) {
        std::destroy_n(entries, made);
        state.store(kUnmade, std::memory_order_release);
        state.notify_all();
        throw;
    }
    state.store(kMade, std::memory_order_release);
    state.notify_all();
}

QuoteValue RecordTableRows::value(const Field& field, const char* record)
{
    const QByteArrayView cell(record + field.offset, field.width);
    if (field.type == kPacked)
        return packedNumber(cell.data());
    if (field.type == kText)
        return paddedText(cell, field.encoding);
    return *convert(cell, field.type, field.encoding);
}

std::optional<QuoteValue> RecordTableRows::convert(QByteArrayView cell, std::uint8_t type, std::uint8_t encoding)
{
    if (!holdsValue(type, cell.size()))
        return std::nullopt;
    switch (type) {
    case kText:
        return paddedText(cell, encoding);
    case kPacked:
        return QuoteValue(packedNumber(cell.data()));
    case kDouble:
        return QuoteValue(qFromLittleEndian<double>(cell.data()));
    case kInteger:
        return QuoteValue(qFromLittleEndian<qint32>(cell.data()));
    default:
        return QuoteValue(cell.toByteArray());
    }
}
