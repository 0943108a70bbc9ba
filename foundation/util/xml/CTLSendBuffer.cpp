#include "util/xml/CTLSendBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

#include "mem/TLAllocator.h"
#include "util/TLSysClock.h"
#include "util/xml/TLSendDelayStat.h"

namespace pendrel {

static_assert(sizeof(CTLSendBuffer) == 16 && std::is_standard_layout_v<CTLSendBuffer>,
              "the record is four 32-bit fields directly followed by the data");

CTLSendBuffer* CTLSendBuffer::AllocSendBuffer(const void* data, int length, unsigned int flags) {
  if (data == nullptr && length > 0) return nullptr;
  CTLSendBuffer* record = AllocUnfilled(length, flags);
  if (record != nullptr && length > 0) std::memcpy(record->Data(), data, static_cast<std::size_t>(length));
  return record;
}

CTLSendBuffer* CTLSendBuffer::AllocUnfilled(int length, unsigned int flags) {
  if (length < 0) return nullptr;
  // A length near 2^31 makes the block too large for the pool, which refuses it.
  const unsigned long long bytes = sizeof(CTLSendBuffer) + static_cast<unsigned long long>(length);
  if (bytes >= 0x80000000ULL) return nullptr;
  void* block = TL_Allocate(static_cast<unsigned int>(bytes));
  if (block == nullptr) return nullptr;
  CTLSendBuffer* record = new (block) CTLSendBuffer;
  record->InitBuffer(nullptr, length, flags);
  return record;
}

void CTLSendBuffer::DeleteSendBuffer(CTLSendBuffer* record) {
  if (record == nullptr) return;
  StatSendDelay(record->GetSurvivalTime(), record->m_dwFlags);
  TL_Deallocate(record, sizeof(CTLSendBuffer) + static_cast<unsigned int>(record->m_nLength));
}

void CTLSendBuffer::InitBuffer(const void* data, int length, unsigned int flags) {
  m_nLength = length;
  m_nOffset = 0;
  m_dwFlags = flags;
  m_dwQueuedTick = TL_GetTickTime();
  if (length > 0 && data != nullptr) std::memcpy(Data(), data, static_cast<std::size_t>(length));
}

void CTLSendBuffer::FillRest(const void* data, int taken) {
  Consume(taken);
  std::memcpy(Data() + m_nOffset, static_cast<const char*>(data) + m_nOffset,
              static_cast<std::size_t>(GetRemaining()));
}

int CTLSendBuffer::ReadBuffer(void* dest, int max) {
  if (dest == nullptr || std::min(GetRemaining(), max) <= 0) return 0;
  std::memcpy(dest, GetData() + m_nOffset, static_cast<std::size_t>(std::min(GetRemaining(), max)));
  return Consume(max);
}

int CTLSendBuffer::Consume(int max) {
  const int n = std::min(GetRemaining(), max);
  if (n <= 0) return 0;
  m_nOffset += n;
  m_dwFlags |= TL_SENDBUF_STARTED;
  return n;
}

int CTLSendBuffer::CopyTo(CTLSendBuffer*& out, int budget) {
  out = nullptr;
  const int remaining = GetRemaining();
  if (remaining <= 0) return TL_SENDBUF_DONE;
  if (m_nOffset == 0 && budget >= remaining) {
    out = this;
    return TL_SENDBUF_MOVED_WHOLE;
  }
  const int n = std::min(remaining, budget);
  if (n <= 0) return TL_SENDBUF_PART_COPIED;
  out = AllocSendBuffer(GetData() + m_nOffset, n, m_dwFlags | TL_SENDBUF_STARTED);
  if (out == nullptr) return TL_SENDBUF_PART_COPIED;
  m_dwFlags |= TL_SENDBUF_STARTED;
  m_nOffset += n;
  return n == remaining ? TL_SENDBUF_DONE : TL_SENDBUF_PART_COPIED;
}

bool CTLSendBuffer::IsCanIgore(int maxLivingTime) const {
  return maxLivingTime > 0 && !IsStarted() &&
         GetSurvivalTime() > static_cast<unsigned int>(maxLivingTime);
}

unsigned int CTLSendBuffer::GetSurvivalTime() const { return TL_GetTickTime() - m_dwQueuedTick; }

}  // namespace pendrel
