/*
 * Names a set of request context ids, either all of them or a sorted list parsed from
 * comma-separated decimal text, for the queue and session to test against.
 */
#include "trade_client/CTradeContextIds.h"

#include <algorithm>
#include <charconv>

CTradeContextIds CTradeContextIds::Every() {
  CTradeContextIds every;
  every.m_bEvery = true;
  return every;
}

std::optional<CTradeContextIds> CTradeContextIds::Parse(std::string_view text) {
  CTradeContextIds listed;
  // Empty text gives a list with no ids and without the all flag, so Contains is false for every
  // id.
  if (text.empty()) return listed;
  // Counted first, so the list takes no more room than its numbers.
  listed.m_ids.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) + 1);
  const char* at = text.data();
  const char* const end = text.data() + text.size();
  while (true) {
    unsigned int id = 0;
    const auto [next, error] = std::from_chars(at, end, id);
    // from_chars rejects signs, spaces and values out of range, and "1,,2" or a trailing "1," fail
    // here because no digit follows the comma.
    if (error != std::errc() || (next != end && *next != ',')) return std::nullopt;
    listed.m_ids.push_back(id);
    if (next == end) break;
    at = next + 1;
  }
  // Sorting allows the binary search in Contains; duplicates stay and do no harm.
  std::sort(listed.m_ids.begin(), listed.m_ids.end());
  return listed;
}

bool CTradeContextIds::Contains(unsigned int contextId) const {
  return m_bEvery || std::binary_search(m_ids.begin(), m_ids.end(), contextId);
}
