#pragma once

#include "Deep_Layer/QuoteValue.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// One quote record (or a record table's extension map): values keyed by data-type id, kept
// sorted by id. A small copyable value; every capability passes rows in this one form.
// Ids 5 (stock key) and 55 (stock name) hold texts even when their digits look numeric.
// The records of one table view a single block of entries that they share; a record copies
// its own entries out of it the first time it is changed.
class QuoteRecord
{
public:
    using Entry = std::pair<std::uint32_t, QuoteValue>;
    using Block = std::vector<Entry>;

    QuoteRecord() = default;
    // Views count entries of block from first on; they must be sorted by id, each id once.
    QuoteRecord(std::shared_ptr<const Block> block, std::uint32_t first, std::uint32_t count);

    const QuoteValue* get(std::uint32_t id) const;
    bool contains(std::uint32_t id) const { return get(id) != nullptr; }
    // Replaces the value already kept under id. Ids set in ascending order append without a
    // search.
    void set(std::uint32_t id, QuoteValue value);
    // Room for this many values without growing.
    void reserve(int count);
    bool erase(std::uint32_t id);

    bool isEmpty() const { return size() == 0; }
    int size() const { return static_cast<int>(m_block ? m_count : m_own.size()); }
    const Entry* begin() const { return m_block ? m_block->data() + m_first : m_own.data(); }
    const Entry* end() const { return begin() + size(); }

    bool operator==(const QuoteRecord& other) const;

private:
    // The entries this record may change, copied out of the shared block if it views one.
    std::vector<Entry>& own();

    std::vector<Entry> m_own;
    std::shared_ptr<const Block> m_block;
    std::uint32_t m_first = 0;
    std::uint32_t m_count = 0;
};
