#pragma once

#include "Deep_Layer/QuoteRecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The records of a parsed record table, kept as the table's bytes: a row's values are made the
// first time the row or one of its chunk of neighbours is read (by whichever thread reads it
// first), so a reply of thousands of rows costs little until its rows are used. Texts view the
// table's bytes, which live as long as the entries. Records number their entries by row.
class RecordTableRows final : public QuoteRecord::SharedEntries
{
public:
    // A field of the records, where it starts in a record.
    struct Field
    {
        std::uint32_t id;
        std::uint8_t type;
        std::uint8_t encoding;
        std::uint16_t width;
        qint64 offset;
    };

    // fields in ascending id order, fields of one id in table order; a later field of an id
    // replaces an earlier, and fields whose type or width hold no value are left out. The rows
    // lie recordWidth apart from firstRecord and must fit in table.
    RecordTableRows(QByteArray table, qint64 firstRecord, qint64 recordWidth, const std::vector<Field>& fields, std::uint32_t rowCount);
    ~RecordTableRows() override;
    RecordTableRows(const RecordTableRows&) = delete;
    RecordTableRows& operator=(const RecordTableRows&) = delete;

    std::uint32_t valuesPerRow() const { return std::uint32_t(m_fields.size()); }
    const QuoteRecord::Entry* entriesFrom(std::uint32_t row) const override;

    // A cell's value; nothing for a type it does not know or a number its cell is too narrow for.
    static std::optional<QuoteValue> convert(QByteArrayView cell, std::uint8_t type, std::uint8_t encoding);

private:
    enum ChunkState : std::uint8_t { kUnmade, kMaking, kMade };
    // Rows are made a chunk at a time, so the hand-over between threads is paid once a chunk.
    static constexpr std::uint32_t kRowsPerChunk = 32;

    QuoteRecord::Entry* entriesOf(std::uint32_t row) const
    {
        return m_chunks[row / kRowsPerChunk] + size_t(row % kRowsPerChunk) * m_fields.size();
    }
    static std::uint32_t chunkCount(std::uint32_t rows) { return (rows + kRowsPerChunk - 1) / kRowsPerChunk; }
    size_t entriesIn(std::uint32_t chunk) const { return size_t(rowsIn(chunk)) * m_fields.size(); }
    std::uint32_t rowsIn(std::uint32_t chunk) const;
    void makeChunk(std::uint32_t chunk) const noexcept;
    void destroyTextsAndBytes();

    QByteArray m_table;
    qint64 m_firstRecord;
    qint64 m_recordWidth;
    std::vector<Field> m_fields;
    std::uint32_t m_rowCount;
    // Each chunk's entries, taken when it is made: a table holds entries only for what was read,
    // and a table read after its predecessor was let go takes that one's freed chunks, already
    // mapped and cached, where one block of every row's entries came fresh from the system and
    // cost a page fault every few rows.
    std::unique_ptr<QuoteRecord::Entry*[]> m_chunks;
    std::unique_ptr<std::atomic<std::uint8_t>[]> m_states;
    // Set once a made value holds storage (long texts, bytes): only then are values freed one by one.
    mutable std::atomic<bool> m_madeOwners = false;
};
