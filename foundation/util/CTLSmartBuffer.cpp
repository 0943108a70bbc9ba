#include "util/CTLSmartBuffer.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "mem/TLAllocator.h"

namespace pendrel {

CTLSmartBuffer::~CTLSmartBuffer() { Free(); }

CTLSmartBuffer& CTLSmartBuffer::operator=(const CTLSmartBuffer& source) {
  if (this == &source) return *this;
  Free();
  AppendData(source.m_pData, source.m_nLength, 0);
  return *this;
}

void CTLSmartBuffer::Free() {
  if (m_pData != nullptr) TL_Deallocate(m_pData, static_cast<unsigned int>(m_nCapacity));
  EmptyBuffer();
}

void CTLSmartBuffer::EmptyBuffer() {
  m_pData = nullptr;
  m_nCapacity = 0;
  m_nLength = 0;
}

char* CTLSmartBuffer::GetDataBuffer(int& length) const {
  length = m_nLength;
  return m_pData;
}

int CTLSmartBuffer::Step(long long x) {
  if (x < 1) x = 1;
  const long long step = (x + 1023) / 1024 * 1024;
  return step > INT_MAX - 1023 ? -1 : static_cast<int>(step);
}

bool CTLSmartBuffer::GrowTo(int capacity, int written) {
  if (capacity < 0) return false;
  char* block = static_cast<char*>(TL_Allocate(static_cast<unsigned int>(capacity)));
  if (block == nullptr) return false;
  // Only what neither the old bytes nor the caller's write will cover.
  const long long cleared = static_cast<long long>(m_nLength) + written;
  if (cleared < capacity)
    std::memset(block + cleared, 0, static_cast<std::size_t>(capacity - cleared));
  if (m_pData != nullptr) {
    std::memcpy(block, m_pData, static_cast<std::size_t>(m_nLength));
    TL_Deallocate(m_pData, static_cast<unsigned int>(m_nCapacity));
  }
  m_pData = block;
  m_nCapacity = capacity;
  return true;
}

bool CTLSmartBuffer::GrowDoubling(int needed, int written) {
  if (m_nCapacity >= needed && m_pData != nullptr) return true;
  return GrowTo(Step(needed > 2LL * m_nLength ? needed : 2LL * m_nLength), written);
}

void CTLSmartBuffer::SetDataLength(int n) {
  if (n < 0) return;
  if (n > m_nLength && m_nCapacity < n && !GrowDoubling(n)) return;
  m_nLength = n;
}

char* CTLSmartBuffer::AllocBuffer(int n, int mode) { return MakeRoom(n, mode, 0); }

char* CTLSmartBuffer::MakeRoom(int n, int mode, int written) {
  if (n < 0) return nullptr;
  const long long needed = static_cast<long long>(m_nLength) + n;
  if (needed > INT_MAX) return nullptr;
  if (m_pData == nullptr || m_nCapacity < needed) {
    const bool grown = mode == -1  ? GrowDoubling(static_cast<int>(needed), written)
                       : mode == 0 ? GrowTo(Step(needed), written)
                                   : GrowTo(static_cast<int>(needed), written);
    if (!grown) return nullptr;
  }
  return m_pData + m_nLength;
}

char* CTLSmartBuffer::AppendData(const char* src, int n, long terminate) {
  if (n < 0) return nullptr;
  const long long needed = static_cast<long long>(m_nLength) + n + (terminate != 0 ? 1 : 0);
  if (needed > INT_MAX) return nullptr;
  const int written = src == nullptr ? 0 : n;
  if ((m_pData == nullptr || m_nCapacity < needed) && !GrowTo(Step(needed), written)) return nullptr;
  char* at = m_pData + m_nLength;
  if (src == nullptr) return at;
  std::memmove(at, src, static_cast<std::size_t>(n));
  if (terminate != 0) at[n] = 0;
  m_nLength += n;
  return at;
}

char* CTLSmartBuffer::AppendDataEx(const char* src, int n) {
  char* at = MakeRoom(n, -1, src == nullptr ? 0 : n);
  if (at == nullptr || src == nullptr) return at;
  std::memmove(at, src, static_cast<std::size_t>(n));
  m_nLength += n;
  return at;
}

char* CTLSmartBuffer::CommitData(int n) {
  if (n < 0) {
    m_nLength = n < -m_nLength ? 0 : m_nLength + n;
    return m_pData != nullptr ? m_pData + m_nLength : nullptr;
  }
  char* at = AllocBuffer(n, -1);
  if (at != nullptr) m_nLength += n;
  return at;
}

char* CTLSmartBuffer::AppendString(const char* s) {
  if (s == nullptr || *s == 0) return nullptr;
  const std::size_t n = std::strlen(s);
  if (n >= INT_MAX) return nullptr;
  char* at = AllocBuffer(static_cast<int>(n) + 1, -1);
  if (at == nullptr) return nullptr;
  std::memmove(at, s, n + 1);
  m_nLength += static_cast<int>(n);
  return at;
}

char* CTLSmartBuffer::AppendData(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return AppendString(text);
}

char* CTLSmartBuffer::AppendData(double value) {
  char text[400];
  std::snprintf(text, sizeof text, "%f", value);
  return AppendString(text);
}

int CTLSmartBuffer::TransferData(CTLSmartBuffer& target) {
  if (&target == this) return m_nLength;
  target.Free();
  target.m_pData = m_pData;
  target.m_nCapacity = m_nCapacity;
  target.m_nLength = m_nLength;
  EmptyBuffer();
  return target.m_nLength;
}

bool operator==(const CTLSmartBuffer& a, const CTLSmartBuffer& b) {
  if (a.m_nLength != b.m_nLength) return false;
  return a.m_nLength == 0 ||
         std::memcmp(a.m_pData, b.m_pData, static_cast<std::size_t>(a.m_nLength)) == 0;
}

}  // namespace pendrel
