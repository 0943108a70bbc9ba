#include "clientinterface/CTLIPCShareMemory.h"

#include <atomic>
#include <cstring>
#include <new>
#include <string>

#include "clientinterface/CIPCProcessEvent.h"
#include "clientinterface/IPCNames.h"
#include "mem/TLShareMem.h"
#include "thread/TLThread.h"
#include "util/TLProcessList.h"

namespace {

constexpr std::size_t kDataOffsetAt = 0;
constexpr std::size_t kCapacityAt = 2;
constexpr std::size_t kStoredAt = 6;
constexpr std::size_t kOwnerAt = 12;
constexpr uint16_t kDataOffset = 16;

template <typename T>
T ReadField(const char* block, std::size_t at) {
  T value;
  std::memcpy(&value, block + at, sizeof(value));
  return value;
}

template <typename T>
void WriteField(char* block, std::size_t at, T value) {
  std::memcpy(block + at, &value, sizeof(value));
}

}  // namespace

CTLIPCShareMemory::CTLIPCShareMemory() { InitMember(); }

CTLIPCShareMemory::~CTLIPCShareMemory() { ClearAll(); }

void CTLIPCShareMemory::InitMember() {
  m_pBlock = nullptr;
  m_pReadEvent = nullptr;
  m_pWriteEvent = nullptr;
  m_bOwner = false;
}

void CTLIPCShareMemory::ClearAll() {
  ReleaseOwnership();
  pendrel::TL_DeleteShareMem(m_pBlock);
  delete m_pReadEvent;
  delete m_pWriteEvent;
  InitMember();
}

int CTLIPCShareMemory::Create(unsigned int number, int size) {
  if (m_pBlock != nullptr) return -1;
  if (size < 0 || (size > 0 && size <= HEAD_BYTES)) return -2;
  const unsigned long bytes = size > 0 ? static_cast<unsigned long>(size) - HEAD_BYTES + kDataOffset : 0;
  m_pBlock = static_cast<char*>(pendrel::TL_AllocShareMem(bytes, IPC_MailboxName(number).c_str()));
  const bool usable = m_pBlock != nullptr && (size > 0 ? ClaimOwnership() : HeadFits());
  if (usable) {
    m_pReadEvent = new (std::nothrow) CIPCProcessEvent(IPC_MailboxReadEventName(number).c_str());
    m_pWriteEvent = new (std::nothrow) CIPCProcessEvent(IPC_MailboxWriteEventName(number).c_str());
  }
  if (!usable || m_pReadEvent == nullptr || !m_pReadEvent->IsOpen() || m_pWriteEvent == nullptr ||
      !m_pWriteEvent->IsOpen()) {
    ClearAll();
    return -2;
  }
  if (size > 0) {
    WriteHead(size);
    m_pReadEvent->ResetEvent();
    m_pWriteEvent->SetEvent();
  }
  return 0;
}

bool CTLIPCShareMemory::ClaimOwnership() {
  std::atomic_ref<uint32_t> owner(*reinterpret_cast<uint32_t*>(m_pBlock + kOwnerAt));
  uint32_t current = owner.load();
  // A number stays taken while the process that owns it lives (this one included).
  if (current != 0 && !pendrel::TL_ProcessIsTerminated(current)) return false;
  m_bOwner = owner.compare_exchange_strong(current, pendrel::TL_GetCurrentProcessId());
  return m_bOwner;
}

void CTLIPCShareMemory::ReleaseOwnership() {
  if (!m_bOwner || m_pBlock == nullptr) return;
  std::atomic_ref<uint32_t> owner(*reinterpret_cast<uint32_t*>(m_pBlock + kOwnerAt));
  uint32_t mine = pendrel::TL_GetCurrentProcessId();
  owner.compare_exchange_strong(mine, 0);
  m_bOwner = false;
}

void CTLIPCShareMemory::WriteHead(int size) {
  WriteField<uint16_t>(m_pBlock, kDataOffsetAt, kDataOffset);
  WriteField<uint32_t>(m_pBlock, kCapacityAt, static_cast<uint32_t>(size - HEAD_BYTES));
  WriteField<uint32_t>(m_pBlock, kStoredAt, 0);
}

bool CTLIPCShareMemory::HeadFits() const {
  const uint16_t offset = ReadField<uint16_t>(m_pBlock, kDataOffsetAt);
  const unsigned long attached = pendrel::TL_ShareMemSize(m_pBlock);
  return offset >= HEAD_BYTES && offset <= attached && Capacity() <= attached - offset;
}

uint32_t CTLIPCShareMemory::Capacity() const { return ReadField<uint32_t>(m_pBlock, kCapacityAt); }

uint32_t CTLIPCShareMemory::Stored() const {
  // The other side writes this field: it never counts more than the mailbox holds.
  const uint32_t stored = ReadField<uint32_t>(m_pBlock, kStoredAt);
  return stored < Capacity() ? stored : Capacity();
}

void CTLIPCShareMemory::SetStored(uint32_t count) { WriteField<uint32_t>(m_pBlock, kStoredAt, count); }

char* CTLIPCShareMemory::Data() const {
  return m_pBlock + ReadField<uint16_t>(m_pBlock, kDataOffsetAt);
}

int CTLIPCShareMemory::Write(const char* data, int length, unsigned int wait) {
  if (m_pBlock == nullptr) return -3;
  if (m_pWriteEvent->Lock(wait) == 0) return -4;
  const uint32_t wanted = data != nullptr && length > 0 ? static_cast<uint32_t>(length) : 0;
  const uint32_t count = wanted < Capacity() ? wanted : Capacity();
  if (count > 0) std::memcpy(Data(), data, count);
  SetStored(count);
  m_pReadEvent->SetEvent();
  return static_cast<int>(count);
}

int CTLIPCShareMemory::Read(char* buffer, int size, unsigned int wait) {
  if (m_pBlock == nullptr) return -3;
  if (m_pReadEvent->Lock(wait) == 0) return -8;
  const uint32_t stored = Stored();
  if (stored == 0) return 0;
  const uint32_t room = buffer != nullptr && size > 0 ? static_cast<uint32_t>(size) : 0;
  const uint32_t count = room < stored ? room : stored;
  if (count > 0) std::memcpy(buffer, Data(), count);
  if (count < stored) {
    std::memmove(Data(), Data() + count, stored - count);
    SetStored(stored - count);
    // The rest is still waiting: the next read must find it.
    m_pReadEvent->SetEvent();
  } else {
    SetStored(0);
    m_pWriteEvent->SetEvent();
  }
  return static_cast<int>(count);
}

void CTLIPCShareMemory::Close() {
  if (m_pReadEvent != nullptr) m_pReadEvent->SetEvent();
}

int CTLIPCShareMemory::GetMaxDataSize() const {
  return m_pBlock != nullptr ? static_cast<int>(Capacity()) : 0;
}
