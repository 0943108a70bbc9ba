#pragma once
// The queue of event words posted to one network worker: items {link, word} in posting order,
// taken all at once by the worker. Items come from the pool. Thread safety: any thread.

#include "thread/CMutex.h"

namespace pendrel {

class CTLSocketLink;

class CEventQueue {
 public:
  struct Item {
    CTLSocketLink* link;
    unsigned int word;
    Item* next;
  };

  CEventQueue() = default;
  ~CEventQueue();
  CEventQueue(const CEventQueue&) = delete;
  CEventQueue& operator=(const CEventQueue&) = delete;

  // False when the pool has no block for the item.
  bool Push(CTLSocketLink* link, unsigned int word);
  // The whole list in posting order (null when empty); the caller frees each item with FreeItem.
  Item* TakeAll();
  static void FreeItem(Item* item);
  bool IsEmpty();

 private:
  CMutex m_mutex;
  Item* m_pHead = nullptr;
  Item* m_pTail = nullptr;
};

}  // namespace pendrel
