#include "clientinterface/CRequestBus.h"

#include <vector>

#include "clientinterface/CBusPassenger.h"
#include "clientinterface/CQLBaseRequest.h"

namespace {

constexpr unsigned int kQuietMs = 10;
constexpr unsigned int kSentLifetimeMs = 60000;

// A clock reading of 0 would read as "nothing waiting" or "nothing sent".
unsigned int Stamp(unsigned int now) { return now != 0 ? now : 1; }

}  // namespace

int CRequestBus::AddRequestBus(CModuleInterfaceBase* module, const pendrel::CTLRefPtr<CRequestContextData>& context,
                               unsigned int now) {
  m_dwLastAdd = Stamp(now);
  for (int index = 0; index < m_waiting.GetSize(); ++index) {
    CBusPassenger* passenger = m_waiting[index];
    if (passenger->m_module != module) continue;
    if (passenger->m_context->Request()->MergerRequest(context->Request()) == 1) {
      passenger->m_merged.push_back(context);
      return 0;
    }
  }
  auto* passenger = new CBusPassenger{module, context, {}};
  if (m_waiting.Add(passenger) < 0) delete passenger;  // a full bus drops it; its context expires
  return 0;
}

void CRequestBus::CheckSendRequest(const QLBusSend& send, unsigned int now) {
  if (m_dwLastAdd != 0 && now - m_dwLastAdd > kQuietMs) SendRequest(send, now);
}

void CRequestBus::SendRequest(const QLBusSend& send, unsigned int now) {
  if (m_waiting.GetSize() == 0) return;
  m_dwLastAdd = 0;
  m_dwLastSend = Stamp(now);
  // Moved before they are sent, so a reply that comes back during a send finds its passenger and
  // a request added during a send waits for the next one.
  std::vector<CBusPassenger*> batch;
  for (int index = 0; index < m_waiting.GetSize(); ++index) batch.push_back(m_waiting[index]);
  m_waiting.RemoveAll();
  for (CBusPassenger* passenger : batch) {
    if (m_sent.Add(passenger) < 0) {
      delete passenger;  // more sent passengers than a bus holds: this one can get no reply
      continue;
    }
    send(passenger->m_module, *passenger->m_context->Request(), passenger->m_context->ContextID());
  }
}

void CRequestBus::CheckRequestBus(unsigned int now) {
  if (m_dwLastSend == 0 || now - m_dwLastSend <= kSentLifetimeMs) return;
  Clear(m_sent);
  m_dwLastSend = 0;
}

void CRequestBus::ClearRequestBus() {
  Clear(m_waiting);
  m_dwLastAdd = 0;
  Clear(m_sent);
  m_dwLastSend = 0;
}

void CRequestBus::Clear(pendrel::CTLArray<CBusPassenger*>& passengers) {
  for (int index = 0; index < passengers.GetSize(); ++index) delete passengers[index];
  passengers.RemoveAll();
}

void CRequestBus::RemoveModule(CModuleInterfaceBase* module) {
  RemoveModule(m_waiting, module);
  RemoveModule(m_sent, module);
  if (m_waiting.GetSize() == 0) m_dwLastAdd = 0;
  if (m_sent.GetSize() == 0) m_dwLastSend = 0;
}

void CRequestBus::RemoveModule(pendrel::CTLArray<CBusPassenger*>& passengers, CModuleInterfaceBase* module) {
  for (int index = passengers.GetSize() - 1; index >= 0; --index) {
    if (passengers[index]->m_module != module) continue;
    delete passengers[index];
    passengers.RemoveAt(index);
  }
}

CBusPassenger* CRequestBus::FindSent(unsigned int contextId) const {
  for (int index = m_sent.GetSize() - 1; index >= 0; --index)
    if (m_sent[index]->m_context->ContextID() == contextId) return m_sent[index];
  return nullptr;
}
