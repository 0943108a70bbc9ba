#pragma once
// A registry of response callbacks: by registration id, and by event key for responses that
// carry no registration id. Ids come from a counter of the registry that starts at 1 and is
// incremented before use, so the first id is 2; on wrap-around it skips 0 and live ids.
//
// Delivery by key calls every callback of the response's event key in registration order and
// stops at the first negative answer; when the key has none and its low 16 bits are not 0, the
// callbacks of the key with those bits cleared (0x40011 -> 0x40000) are called instead.
// Thread safety: any thread. Registration changes take the write lock; deliveries take the read
// lock and call the callbacks while holding it, so deliveries run in parallel and a change waits
// for them. A callback may change the registry it is called from (the lock is re-entrant): a
// registration it removes is not called later in the same delivery, nor is one it adds.

#include <map>
#include <unordered_map>

#include "file/CTLObject.h"
#include "thread/CReadWriteMutex.h"
#include "util/FastDelegate.h"

class CQLBaseResponse;

using QLResponseCallback = fastdelegate::FastDelegate1<CQLBaseResponse&, int>;

class CRegisterReceive : public pendrel::CTLObject {
 public:
  CRegisterReceive();
  ~CRegisterReceive() override;
  CRegisterReceive(const CRegisterReceive&) = delete;
  CRegisterReceive& operator=(const CRegisterReceive&) = delete;

  // The new registration id; a key of 0 registers for delivery by id only.
  unsigned int RegistClient(QLResponseCallback callback, unsigned int eventKey);
  // 0 removed, -1 unknown id.
  int UnRegistClient(unsigned int registerId);
  // By registration id when the response has one (0 when it is not registered), else by event
  // key; the last callback's answer, a negative answer that stopped delivery, or 0.
  int OnReceiveData(CQLBaseResponse& response);

 private:
  struct Record {
    unsigned int id;
    unsigned int key;
    QLResponseCallback callback;
  };

  unsigned int NextId();
  int DeliverByKey(CQLBaseResponse& response, unsigned int key, bool& found);
  void _clear_data();

  long volatile m_nIdCounter = 1;
  pendrel::CReadWriteMutex m_lock;
  std::unordered_map<unsigned int, Record> m_byId;
  std::multimap<unsigned int, unsigned int> m_byKey;  // event key -> registration id
};
