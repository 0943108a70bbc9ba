#include "util/CTLStaticBufferStruct.h"

#include <cstdint>
#include <cstring>

#include "file/CTLFileObj.h"
#include "mem/TLAllocator.h"

namespace pendrel {

namespace {

constexpr unsigned long kHead = sizeof(std::uint64_t);
constexpr unsigned long kLargest = 0x7FFFFFFFul - kHead - 1;
constexpr unsigned int kDiskReadOnly = 0x2004;
constexpr long kReadStep = 1L << 30;

char* BlockOf(char* data) { return data - kHead; }

unsigned int BlockSize(unsigned long capacity) {
  return static_cast<unsigned int>(capacity + kHead + 1);
}

}  // namespace

unsigned long CTLStaticBufferStruct::GetCapacity() const {
  if (m_pData == nullptr) return 0;
  std::uint64_t capacity;
  std::memcpy(&capacity, BlockOf(m_pData), sizeof capacity);
  return static_cast<unsigned long>(capacity);
}

char* CTLStaticBufferStruct::SetLength(unsigned long n) {
  if (n > m_nLength && (m_pData == nullptr || GetCapacity() < n)) {
    if (n > kLargest) return nullptr;
    char* block = static_cast<char*>(TL_Allocate(BlockSize(n)));
    if (block == nullptr) return nullptr;
    std::memset(block, 0, BlockSize(n));
    const std::uint64_t capacity = n;
    std::memcpy(block, &capacity, sizeof capacity);
    if (m_pData != nullptr) std::memcpy(block + kHead, m_pData, m_nLength);
    const unsigned long length = m_nLength;
    Release();
    m_pData = block + kHead;
    m_nLength = length;
  }
  m_nLength = n;
  return m_pData;
}

char* CTLStaticBufferStruct::AppendBuffer(const void* src, int n) {
  if (n == 0) return m_pData;
  if (n < 0) return nullptr;
  const unsigned long at = m_nLength;
  if (SetLength(at + static_cast<unsigned long>(n)) == nullptr) return nullptr;
  if (src != nullptr) std::memmove(m_pData + at, src, static_cast<std::size_t>(n));
  return m_pData;
}

void CTLStaticBufferStruct::Clone(const CTLStaticBufferStruct& other) {
  if (&other == this) return;
  Release();
  if (other.m_nLength != 0 && SetLength(other.m_nLength) != nullptr)
    std::memcpy(m_pData, other.m_pData, other.m_nLength);
}

char* CTLStaticBufferStruct::AppendString(const char* s, int n) {
  if (s == nullptr || *s == 0) return m_pData;
  const std::size_t len = n < 0 ? std::strlen(s) : static_cast<std::size_t>(n);
  const unsigned long at = m_nLength;
  if (SetLength(at + len + 1) == nullptr) return nullptr;
  std::memmove(m_pData + at, s, len);
  m_pData[at + len] = 0;
  m_nLength = at + len;
  return m_pData;
}

bool CTLStaticBufferStruct::Assign(unsigned long n, unsigned char fill) {
  if (SetLength(n) == nullptr) return false;
  std::memset(m_pData, fill, n);
  return true;
}

void CTLStaticBufferStruct::Attach(void* data, unsigned long n) {
  Release();
  m_pData = static_cast<char*>(data);
  m_nLength = n;
}

void CTLStaticBufferStruct::Detach() {
  m_pData = nullptr;
  m_nLength = 0;
}

void CTLStaticBufferStruct::Release() {
  if (m_pData != nullptr) TL_Deallocate(BlockOf(m_pData), BlockSize(GetCapacity()));
  Detach();
}

bool CTLStaticBufferStruct::FromFile(const char* path) {
  CTLFileObj file;
  if (file.Open(path, kDiskReadOnly) != 0) return false;
  return ReadWhole(file);
}

bool CTLStaticBufferStruct::ReadWhole(CTLFileObj& file) {
  const long length = file.GetLength64();
  if (length <= 0 || file.Seek64(0, 0) != 0) return false;
  CTLStaticBufferStruct loaded;
  if (loaded.SetLength(static_cast<unsigned long>(length)) == nullptr) return false;
  for (long done = 0; done < length;) {
    const long step = length - done < kReadStep ? length - done : kReadStep;
    const int got = file.Read(loaded.m_pData + done, static_cast<int>(step));
    if (got <= 0) {
      loaded.Release();
      return false;
    }
    done += got;
  }
  Release();
  *this = loaded;
  return true;
}

}  // namespace pendrel
