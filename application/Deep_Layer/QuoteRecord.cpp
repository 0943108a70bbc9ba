#include "Deep_Layer/QuoteRecord.h"

#include <algorithm>

namespace {
bool idBelow(const QuoteRecord::Entry& entry, std::uint32_t id) { return entry.first < id; }

class BlockEntries final : public QuoteRecord::SharedEntries
{
public:
    explicit BlockEntries(std::shared_ptr<const QuoteRecord::Block> block) : m_block(std::move(block)) {}
    const QuoteRecord::Entry* entriesFrom(std::uint32_t first) const override { return m_block->data() + first; }

private:
    std::shared_ptr<const QuoteRecord::Block> m_block;
};
}

QuoteRecord::QuoteRecord(std::shared_ptr<const Block> block, std::uint32_t first, std::uint32_t count)
    : m_shared(std::make_shared<const BlockEntries>(std::move(block))), m_first(first), m_count(count)
{
}

// Made in place: a table has thousands of records, and building each aside costs more than
// filling it.
QList<QuoteRecord> QuoteRecord::recordsOf(const std::shared_ptr<const SharedEntries>& entries, std::uint32_t records,
                                          std::uint32_t count)
{
    QList<QuoteRecord> made(records);
    QuoteRecord* record = made.data();
    for (std::uint32_t index = 0; index < records; ++index) {
        record[index].m_shared = entries;
        record[index].m_first = index;
        record[index].m_count = count;
    }
    return made;
}

const QuoteValue* QuoteRecord::get(std::uint32_t id) const
{
    const Entry* first = begin();
    const Entry* last = first + size();
    const Entry* it = std::lower_bound(first, last, id, idBelow);
    return it != last && it->first == id ? &it->second : nullptr;
}

void QuoteRecord::set(std::uint32_t id, QuoteValue value)
{
    std::vector<Entry>& entries = own();
    if (entries.empty() || entries.back().first < id) {
        entries.emplace_back(id, std::move(value));
        return;
    }
    auto it = std::lower_bound(entries.begin(), entries.end(), id, idBelow);
    if (it != entries.end() && it->first == id)
        it->second = std::move(value);
    else
        entries.insert(it, Entry(id, std::move(value)));
}

void QuoteRecord::reserve(int count) { own().reserve(size_t(std::max(count, 0))); }

bool QuoteRecord::erase(std::uint32_t id)
{
    if (!contains(id))
        return false;
    std::vector<Entry>& entries = own();
    entries.erase(std::lower_bound(entries.begin(), entries.end(), id, idBelow));
    return true;
}

bool QuoteRecord::operator==(const QuoteRecord& other) const { return std::equal(begin(), end(), other.begin(), other.end()); }

std::vector<QuoteRecord::Entry>& QuoteRecord::own()
{
    if (m_shared) {
        m_own.assign(begin(), end());
        m_shared.reset();
        m_first = m_count = 0;
    }
    return m_own;
}
