#include "Deep_Layer/QuoteRecord.h"

#include <algorithm>

namespace {
bool idBelow(const QuoteRecord::Entry& entry, std::uint32_t id) { return entry.first < id; }
}

const QuoteValue* QuoteRecord::get(std::uint32_t id) const
{
    auto it = lowerBound(id);
    return it != m_entries.end() && it->first == id ? &it->second : nullptr;
}

void QuoteRecord::set(std::uint32_t id, QuoteValue value)
{
    if (m_entries.empty() || m_entries.back().first < id) {
        m_entries.emplace_back(id, std::move(value));
        return;
    }
    auto it = lowerBound(id);
    if (it != m_entries.end() && it->first == id)
        it->second = std::move(value);
    else
        m_entries.insert(it, Entry(id, std::move(value)));
}

bool QuoteRecord::erase(std::uint32_t id)
{
    auto it = lowerBound(id);
    if (it == m_entries.end() || it->first != id)
        return false;
    m_entries.erase(it);
    return true;
}

std::vector<QuoteRecord::Entry>::iterator QuoteRecord::lowerBound(std::uint32_t id)
{
    return std::lower_bound(m_entries.begin(), m_entries.end(), id, idBelow);
}

std::vector<QuoteRecord::Entry>::const_iterator QuoteRecord::lowerBound(std::uint32_t id) const
{
    return std::lower_bound(m_entries.begin(), m_entries.end(), id, idBelow);
}
