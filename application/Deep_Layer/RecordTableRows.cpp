#include "Deep_Layer/RecordTableRows.h"

#include "Deep_Layer/QuoteText.h"

#include <QtEndian>
#include <algorithm>
#include <tuple>

// A table of thousands of rows is written and read entry by entry: their size is its memory traffic.
static_assert(sizeof(QuoteRecord::Entry) == 16);

namespace {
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

// A text of padding alone decodes as it always did.
QuoteValue paddedText(QByteArrayView bytes, std::uint8_t encoding)
{
    const QByteArrayView text = QuoteText::unpadded(bytes);
    if (text.isEmpty())
        return trimNulls(QuoteText::decode(bytes, encoding));
    return QuoteValue(text, encoding);
}

QuoteValue::PackedNumber packedNumber(const char* bytes) { return {qFromLittleEndian<quint32>(bytes)}; }

// Makes the entry's value where it stands: a value made aside and moved in is written in parts
// and read back whole, which stalls on every cell. True when the value holds storage to free.
bool makeEntry(QuoteRecord::Entry* entry, const RecordTableRows::Field& field, const char* cell)
{
    const auto place = [entry, &field](auto&&... arguments) {
        new (entry) QuoteRecord::Entry(std::piecewise_construct, std::forward_as_tuple(field.id),
                                       std::forward_as_tuple(std::forward<decltype(arguments)>(arguments)...));
        return entry->second.holdsStorage();
    };
    if (field.type == kPacked)
        return place(packedNumber(cell));
    const QByteArrayView bytes(cell, field.width);
    if (field.type == kText)
        return place(QuoteValue::ViewedText{bytes, field.encoding});
    return place(*RecordTableRows::convert(bytes, field.type, field.encoding));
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
      m_chunks(std::make_unique<QuoteRecord::Entry*[]>(chunkCount(rowCount))),
      m_states(std::make_unique<std::atomic<std::uint8_t>[]>(chunkCount(rowCount)))
{
    for (const Field& field : fields) {
        if (!holdsValue(field.type, field.width))
            continue;
        if (!m_fields.empty() && m_fields.back().id == field.id)
            m_fields.back() = field;
        else
            m_fields.push_back(field);
    }
}

// Numbers and short texts need no clean-up (QuoteValue), so only a table that made a value
// holding storage visits its values.
RecordTableRows::~RecordTableRows()
{
    if (m_madeOwners.load(std::memory_order_relaxed))
        destroyTextsAndBytes();
    for (std::uint32_t chunk = 0; chunk < chunkCount(m_rowCount); ++chunk)
        if (m_chunks[chunk])
            std::allocator<QuoteRecord::Entry>().deallocate(m_chunks[chunk], entriesIn(chunk));
}

void RecordTableRows::destroyTextsAndBytes()
{
    const size_t perRow = m_fields.size();
    for (std::uint32_t chunk = 0; chunk * kRowsPerChunk < m_rowCount; ++chunk) {
        if (m_states[chunk].load(std::memory_order_relaxed) != kMade)
            continue;
        const std::uint32_t rows = rowsIn(chunk);
        for (size_t column = 0; column < perRow; ++column) {
            if (m_fields[column].type != kText && m_fields[column].type != kBytes)
                continue;
            QuoteRecord::Entry* entry = entriesOf(chunk * kRowsPerChunk) + column;
            for (std::uint32_t row = 0; row < rows; ++row, entry += perRow)
                std::destroy_at(entry);
        }
    }
}

const QuoteRecord::Entry* RecordTableRows::entriesFrom(std::uint32_t row) const
{
    if (m_states[row / kRowsPerChunk].load(std::memory_order_acquire) != kMade)
        makeChunk(row / kRowsPerChunk);
    return entriesOf(row);
}

std::uint32_t RecordTableRows::rowsIn(std::uint32_t chunk) const { return std::min(kRowsPerChunk, m_rowCount - chunk * kRowsPerChunk); }

// One thread makes a chunk; any other reading it meanwhile waits until it is made. A failed
// allocation ends the program rather than leave those waiting on a half-made chunk.
void RecordTableRows::makeChunk(std::uint32_t chunk) const noexcept
{
    std::atomic<std::uint8_t>& state = m_states[chunk];
    for (std::uint8_t seen = kUnmade; !state.compare_exchange_weak(seen, kMaking, std::memory_order_acquire); seen = kUnmade) {
        if (seen == kMade)
            return;
        if (seen == kMaking)
            state.wait(kMaking, std::memory_order_acquire);
    }
    m_chunks[chunk] = std::allocator<QuoteRecord::Entry>().allocate(entriesIn(chunk));
    const std::uint32_t firstRow = chunk * kRowsPerChunk;
    const std::uint32_t rows = rowsIn(chunk);
    const char* record = m_table.constData() + m_firstRecord + qint64(firstRow) * m_recordWidth;
    QuoteRecord::Entry* entry = entriesOf(firstRow);
    bool holdsStorage = false;
    // Row by row, so the entries are written in order: column by column wrote to every line of
    // the chunk once a field, which cost more than the conversions it kept together.
    for (std::uint32_t row = 0; row < rows; ++row, record += m_recordWidth) {
        for (const Field& field : m_fields)
            holdsStorage |= makeEntry(entry++, field, record + field.offset);
    }
    if (holdsStorage)
        m_madeOwners.store(true, std::memory_order_relaxed);
    state.store(kMade, std::memory_order_release);
    state.notify_all();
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
