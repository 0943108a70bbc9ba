#include "util/xml/CEventQueue.h"

#include "mem/TLAllocator.h"
#include "thread/CSingleLock.h"

namespace pendrel {

CEventQueue::~CEventQueue() {
  Item* item = TakeAll();
  while (item != nullptr) {
    Item* next = item->next;
    FreeItem(item);
    item = next;
  }
}

bool CEventQueue::Push(CTLSocketLink* link, unsigned int word) {
  Item* item = static_cast<Item*>(TL_Allocate(sizeof(Item)));
  if (item == nullptr) return false;
  *item = Item{link, word, nullptr};
  CSingleLock lock(&m_mutex, 1);
  if (m_pTail != nullptr)
    m_pTail->next = item;
  else
    m_pHead = item;
  m_pTail = item;
  return true;
}

CEventQueue::Item* CEventQueue::TakeAll() {
  CSingleLock lock(&m_mutex, 1);
  Item* head = m_pHead;
  m_pHead = m_pTail = nullptr;
  return head;
}

void CEventQueue::FreeItem(Item* item) { TL_Deallocate(item, sizeof(Item)); }

bool CEventQueue::IsEmpty() {
  CSingleLock lock(&m_mutex, 1);
  return m_pHead == nullptr;
}

}  // namespace pendrel
