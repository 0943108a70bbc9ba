#pragma once
// The requests a trade session holds back until they may go: each entry is the request as
// written for the wire (head, lines and common block, not yet completed or enciphered) and the
// parameters it was sent with. Entries are ordered by queue priority, highest first; equal
// priorities keep their arrival order.
// Thread safety: none; the session guards it with its context lock.

#include <memory>
#include <vector>

#include "trade_client/CTradeContextIds.h"
#include "trade_client/CTradeRequestParam.h"
#include "util/CTLSmartBuffer.h"

class CSaveTradeRequestDataQueue {
 public:
  struct Entry {
    pendrel::CTLSmartBuffer request;
    CTradeRequestParam param;
  };

  // A new empty entry before the first entry of lower priority, else at the end.
  Entry& InsertRequest(unsigned int priority);
  // The first entry, taken out of the queue; null when it is empty.
  std::unique_ptr<Entry> PopFirstRequest();
  void Clear() { m_entries.clear(); }
  // Takes out the entries whose context id is listed, the others keeping their order; the
  // context ids of those taken, in queue order.
  std::vector<unsigned int> TakeContextIds(const CTradeContextIds& listed);
  int GetCount() const { return static_cast<int>(m_entries.size()); }

 private:
  struct Slot {
    unsigned int priority;
    std::unique_ptr<Entry> entry;
  };
  std::vector<Slot> m_entries;
};
