#pragma once

#include "Deep_Layer/QuoteValue.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

// One quote record (or a record table's extension map): values keyed by data-type id, kept
// sorted by id. A small copyable value; every capability passes rows in this one form.
// Ids 5 (stock key) and 55 (stock name) hold texts even when their digits look numeric.
class QuoteRecord
{
public:
    using Entry = std::pair<std::uint32_t, QuoteValue>;

    const QuoteValue* get(std::uint32_t id) const;
    bool contains(std::uint32_t id) const { return get(id) != nullptr; }
    // Replaces the value already kept under id. Ids set in ascending order append without a
    // search.
    void set(std::uint32_t id, QuoteValue value);
    // Room for this many values without growing.
    void reserve(int count) { m_entries.reserve(size_t(std::max(count, 0))); }
    bool erase(std::uint32_t id);

    bool isEmpty() const { return m_entries.empty(); }
    int size() const { return static_cast<int>(m_entries.size()); }
    std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

    bool operator==(const QuoteRecord& other) const = default;

private:
    std::vector<Entry>::iterator lowerBound(std::uint32_t id);
    std::vector<Entry>::const_iterator lowerBound(std::uint32_t id) const;

    std::vector<Entry> m_entries;
};
