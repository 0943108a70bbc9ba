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

void QuoteRecord::set(std::uint32_t id, const QuoteValue& value)
{
    auto it = lowerBound(id);
    if (it != m_entries.end() && it->first == id)
        it->second = value;
    else
        m_entries.insert(it, Entry(id, value));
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
