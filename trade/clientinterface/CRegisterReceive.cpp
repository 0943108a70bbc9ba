#include "clientinterface/CRegisterReceive.h"

#include <vector>

#include "clientinterface/CQLBaseResponse.h"
#include "thread/TLInterlocked.h"

namespace {

// Holds one lock of the registry for a scope.
class RegistryLock {
 public:
  RegistryLock(pendrel::CReadWriteMutex& lock, bool write) : lock_(lock) {
    if (write)
      lock_.WriteLock();
    else
      lock_.ReadLock();
  }
  ~RegistryLock() { lock_.Unlock(); }
  RegistryLock(const RegistryLock&) = delete;
  RegistryLock& operator=(const RegistryLock&) = delete;

 private:
  pendrel::CReadWriteMutex& lock_;
};

}  // namespace

CRegisterReceive::CRegisterReceive() = default;

CRegisterReceive::~CRegisterReceive() { _clear_data(); }

unsigned int CRegisterReceive::NextId() {
  for (;;) {
    const auto id = static_cast<unsigned int>(pendrel::TL_InterlockedIncrement(&m_nIdCounter));
    if (id != 0 && m_byId.count(id) == 0) return id;
  }
}

unsigned int CRegisterReceive::RegistClient(QLResponseCallback callback, unsigned int eventKey) {
  RegistryLock lock(m_lock, true);
  const unsigned int id = NextId();
  m_byId[id] = Record{id, eventKey, callback};
  if (eventKey != 0) m_byKey.emplace(eventKey, id);  // after any records with the same key
  return id;
}

int CRegisterReceive::UnRegistClient(unsigned int registerId) {
  RegistryLock lock(m_lock, true);
  const auto found = m_byId.find(registerId);
  if (found == m_byId.end()) return -1;
  const unsigned int key = found->second.key;
  m_byId.erase(found);
  if (key == 0) return 0;
  auto [first, last] = m_byKey.equal_range(key);
  for (auto entry = first; entry != last; ++entry) {
    if (entry->second == registerId) {
      m_byKey.erase(entry);
      break;
    }
  }
  return 0;
}

int CRegisterReceive::OnReceiveData(CQLBaseResponse& response) {
  RegistryLock lock(m_lock, false);
  if (response.m_dwRegisterID != 0) {
    const auto found = m_byId.find(response.m_dwRegisterID);
    if (found == m_byId.end()) return 0;
    const QLResponseCallback callback = found->second.callback;
    return callback(response);
  }
  const unsigned int key = response.m_dwEventKey;
  if (key == 0) return 0;
  bool found = false;
  const int result = DeliverByKey(response, key, found);
  if (found || (key & 0xFFFFu) == 0) return result;
  return DeliverByKey(response, key & 0xFFFF0000u, found);
}

int CRegisterReceive::DeliverByKey(CQLBaseResponse& response, unsigned int key, bool& found) {
  std::vector<unsigned int> ids;
  auto [first, last] = m_byKey.equal_range(key);
  for (auto entry = first; entry != last; ++entry) ids.push_back(entry->second);
  found = !ids.empty();
  for (const unsigned int id : ids) {
    const auto record = m_byId.find(id);
    if (record == m_byId.end()) continue;  // removed by an earlier callback of this delivery
    const QLResponseCallback callback = record->second.callback;
    const int result = callback(response);
    if (result < 0) return result;
  }
  return 0;
}

void CRegisterReceive::_clear_data() {
  RegistryLock lock(m_lock, true);
  m_byKey.clear();
  m_byId.clear();
}
