#include "trade_client/CSaveTradeRequestDataQueue.h"

#include <algorithm>

CSaveTradeRequestDataQueue::Entry& CSaveTradeRequestDataQueue::InsertRequest(unsigned int priority) {
  const auto lower = std::find_if(m_entries.begin(), m_entries.end(),
                                  [priority](const Slot& slot) { return slot.priority < priority; });
  const auto placed = m_entries.insert(lower, Slot{priority, std::make_unique<Entry>()});
  return *placed->entry;
}

std::unique_ptr<CSaveTradeRequestDataQueue::Entry> CSaveTradeRequestDataQueue::PopFirstRequest() {
  if (m_entries.empty()) return nullptr;
  std::unique_ptr<Entry> first = std::move(m_entries.front().entry);
  m_entries.erase(m_entries.begin());
  return first;
}

std::vector<unsigned int> CSaveTradeRequestDataQueue::TakeContextIds() {
  std::vector<unsigned int> ids;
  ids.reserve(m_entries.size());
  for (const Slot& slot : m_entries) ids.push_back(slot.entry->param.m_dwContextID);
  m_entries.clear();
  return ids;
}
