#include "util/TLStaticBuffer.h"

#include <cstring>

#include "mem/TLAllocator.h"

namespace pendrel {

namespace {

char* ZeroedBlock(unsigned int n) {
  char* block = static_cast<char*>(TL_Allocate(n));
  if (block != nullptr) std::memset(block, 0, n);
  return block;
}

}  // namespace

bool TLStaticBuffer::GrowTo(unsigned int capacity) {
  if (capacity > 0xFFFF) return false;
  char* block = ZeroedBlock(capacity);
  if (block == nullptr) return false;
  if (m_pData != nullptr) {
    std::memcpy(block, m_pData, m_nLength);
    TL_Deallocate(m_pData, m_nCapacity);
  }
  m_pData = block;
  m_nCapacity = static_cast<unsigned short>(capacity);
  return true;
}

char* TLStaticBuffer::Alloc(unsigned short n) {
  if (m_pData != nullptr && m_nCapacity >= n) {
    m_nLength = n;
    return m_pData;
  }
  char* block = ZeroedBlock(n);
  if (block == nullptr) return nullptr;
  Release();
  m_pData = block;
  m_nCapacity = n;
  m_nLength = n;
  return m_pData;
}

void TLStaticBuffer::Release() {
  if (m_pData != nullptr) TL_Deallocate(m_pData, m_nCapacity);
  m_pData = nullptr;
  m_nLength = 0;
  m_nCapacity = 0;
}

char* TLStaticBuffer::AllocBuffer(unsigned short n) {
  const unsigned int needed = m_nLength + n;
  if ((m_pData == nullptr || m_nCapacity < needed) && !GrowTo(needed)) return nullptr;
  return m_pData + m_nLength;
}

bool TLStaticBuffer::Assign(unsigned short n, unsigned char fill) {
  Release();
  if (n == 0 || Alloc(n) == nullptr) return false;
  std::memset(m_pData, fill, n);
  return true;
}

char* TLStaticBuffer::AppendBuffer(const void* src, unsigned short n) {
  char* at = AllocBuffer(n);
  if (at == nullptr) return nullptr;
  if (src != nullptr) {
    std::memmove(at, src, n);
    m_nLength = static_cast<unsigned short>(m_nLength + n);
  }
  return m_pData;
}

void TLStaticBuffer::Clone(const TLStaticBuffer& other) {
  if (&other == this) return;
  Release();
  if (other.m_nLength > 0) AppendBuffer(other.m_pData, other.m_nLength);
}

char* TLStaticBuffer::AppendString(const char* s, unsigned short n) {
  if (s == nullptr || *s == 0) return m_pData;
  const std::size_t len = n == 0xFFFF ? std::strlen(s) : n;
  if (m_nLength + len + 1 > 0xFFFF) return nullptr;
  char* at = AllocBuffer(static_cast<unsigned short>(len + 1));
  if (at == nullptr) return nullptr;
  std::memmove(at, s, len);
  at[len] = 0;
  m_nLength = static_cast<unsigned short>(m_nLength + len);
  return m_pData;
}

char* TLStaticBuffer::SetLength(unsigned short n) {
  if (n > m_nLength && (m_pData == nullptr || m_nCapacity < n) && !GrowTo(n)) return nullptr;
  m_nLength = n;
  return m_pData;
}

}  // namespace pendrel
