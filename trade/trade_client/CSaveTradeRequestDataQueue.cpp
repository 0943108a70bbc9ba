/*
 * Keeps held-back requests in a vector of slots sorted by priority, each slot owning its entry on
 * the heap; insertion finds its place by a linear scan, popping takes the front, and
 * TakeContextIds splits off the entries a context-id list names.
 */
#include "trade_client/CSaveTradeRequestDataQueue.h"

#include <algorithm>

CSaveTradeRequestDataQueue::Entry& CSaveTradeRequestDataQueue::InsertRequest(unsigned int priority) {
  // First slot of strictly lower priority: [5,3,3] plus a 3 gives [5,3,3,3], plus a 4 gives
  // [5,4,3,3].
  const auto lower = std::find_if(m_entries.begin(), m_entries.end(),
                                  [priority](const Slot& slot) { return slot.priority < priority; });
  const auto placed = m_entries.insert(lower, Slot{priority, std::make_unique<Entry>()});
  // The entry is on the heap, so this reference survives later insertions that move the slots.
  return *placed->entry;
}

std::unique_ptr<CSaveTradeRequestDataQueue::Entry> CSaveTradeRequestDataQueue::PopFirstRequest() {
  if (m_entries.empty()) return nullptr;
  std::unique_ptr<Entry> first = std::move(m_entries.front().entry);
  m_entries.erase(m_entries.begin());
  return first;
}

std::vector<unsigned int> CSaveTradeRequestDataQueue::TakeContextIds(const CTradeContextIds& listed) {
  // stable_partition keeps both groups in queue order, so the ids come out in queue order.
  const auto kept = std::stable_partition(m_entries.begin(), m_entries.end(), [&](const Slot& slot) {
    return !listed.Contains(slot.entry->param.m_dwContextID);
  });
  std::vector<unsigned int> ids;
  ids.reserve(static_cast<std::size_t>(m_entries.end() - kept));
  for (auto slot = kept; slot != m_entries.end(); ++slot) ids.push_back(slot->entry->param.m_dwContextID);
  m_entries.erase(kept, m_entries.end());
  return ids;
}
