#pragma once

#include "Deep_Layer/QuoteValue.h"

#include <QList>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// One quote record (or a record table's extension map): values keyed by data-type id, kept
// sorted by id. A small copyable value; every capability passes rows in this one form.
// Ids 5 (stock key) and 55 (stock name) hold texts even when their digits look numeric.
// The records of one table view entries that they share; a record copies its own entries out
// the first time it is changed.
class QuoteRecord
{
public:
    using Entry = std::pair<std::uint32_t, QuoteValue>;
    using Block = std::vector<Entry>;

    // Entries that records share, numbered as their maker chooses; they may be made when first
    // read, from any thread, and stay in place for as long as this lives.
    class SharedEntries
    {
    public:
        virtual ~SharedEntries() = default;
        virtual const Entry* entriesFrom(std::uint32_t first) const = 0;
    };

    QuoteRecord() = default;
    // Views count entries of block from first on; they must be sorted by id, each id once.
    QuoteRecord(std::shared_ptr<const Block> block, std::uint32_t first, std::uint32_t count);
    // records records of count entries each, record n viewing the entries from n on.
    static QList<QuoteRecord> recordsOf(const std::shared_ptr<const SharedEntries>& entries, std::uint32_t records,
                                        std::uint32_t count);

    const QuoteValue* get(std::uint32_t id) const;
    bool contains(std::uint32_t id) const { return get(id) != nullptr; }
    // Replaces the value already kept under id. Ids set in ascending order append without a
    // search.
    void set(std::uint32_t id, QuoteValue value);
    // Room for this many values without growing.
    void reserve(int count);
    bool erase(std::uint32_t id);

    bool isEmpty() const { return size() == 0; }
    int size() const { return static_cast<int>(m_shared ? m_count : m_own.size()); }
    const Entry* begin() const { return m_shared ? m_shared->entriesFrom(m_first) : m_own.data(); }
    const Entry* end() const { return begin() + size(); }

    bool operator==(const QuoteRecord& other) const;

private:
    // The entries this record may change, copied out of the shared block if it views one.
    std::vector<Entry>& own();

    std::vector<Entry> m_own;
    std::shared_ptr<const SharedEntries> m_shared;
    std::uint32_t m_first = 0;
    std::uint32_t m_count = 0;
};
