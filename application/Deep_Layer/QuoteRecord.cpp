#include "Deep_Layer/QuoteRecord.h"

#include <algorithm>

namespace {
bool idBelow(const QuoteRecord::Entry& entry, std::uint32_t id) { return entry.first < id; }
}

QuoteRecord::QuoteRecord(std::shared_ptr<const Block> block, std::uint32_t first, std::uint32_t count)
    : m_block(std::move(block)), m_first(first), m_count(count)
{
}

const QuoteValue* QuoteRecord::get(std::uint32_t id) const
{
    const Entry* it = std::lower_bound(begin(), end(), id, idBelow);
    return it != end() && it->first == id ? &it->second : nullptr;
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
    if (m_block) {
        m_own.assign(begin(), end());
        m_block.reset();
        m_first = m_count = 0;
    }
    return m_own;
}
