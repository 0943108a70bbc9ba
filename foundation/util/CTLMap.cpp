#include "util/CTLMap.h"

#include <cstring>

#include "mem/TLAllocator.h"

namespace pendrel {
namespace {

constexpr int kValueBytes = 8;
constexpr int kObjectBytes = 36;

}  // namespace

CTLMap::CTLMap(short recordSize, short growStep)
    : m_nGrowStep(growStep > 0 ? growStep : 1),
      m_nRecordSize(recordSize > kValueBytes ? recordSize : kValueBytes) {}

CTLMap::~CTLMap() {
  if (m_pData != nullptr) TL_Deallocate(m_pData, 0);
}

void CTLMap::BeforeRemoveAll() {}

void CTLMap::BeforeDeleteAt(char*) {}

int CTLMap::GetDataAllocMemory() { return 0; }

void CTLMap::BeforeDeleteEach() {
  for (int i = 0; i < m_nCount; ++i) BeforeDeleteAt(RecordAt(i));
}

void CTLMap::RemoveAll() {
  BeforeRemoveAll();
  if (m_pData != nullptr) TL_Deallocate(m_pData, 0);
  m_pData = nullptr;
  m_nCount = 0;
  m_nCapacity = 0;
}

int CTLMap::AllocBuffer(int n) {
  if (n == 0) return m_pData != nullptr;
  const long long capacity = static_cast<long long>(m_nCapacity) + n;
  const int kept = capacity < m_nCount ? static_cast<int>(capacity < 0 ? 0 : capacity) : m_nCount;
  char* data = nullptr;
  if (capacity > 0) {
    data = NewRecordArray(capacity);
    if (data == nullptr) return 0;
  }
  for (int i = kept; i < m_nCount; ++i) BeforeDeleteAt(RecordAt(i));
  if (kept > 0) std::memcpy(data, m_pData, static_cast<std::size_t>(kept) * m_nRecordSize);
  AdoptRecords(data, kept, data != nullptr ? static_cast<int>(capacity) : 0);
  return data != nullptr;
}

char* CTLMap::NewRecordArray(long long capacity) const {
  const long long bytes = capacity * m_nRecordSize;
  if (capacity <= 0 || bytes > 0x7FFFFFFF) return nullptr;
  auto* data = static_cast<char*>(TL_Allocate(static_cast<unsigned int>(bytes)));
  if (data != nullptr) std::memset(data, 0, static_cast<std::size_t>(bytes));
  return data;
}

void CTLMap::AdoptRecords(char* data, int count, int capacity) {
  if (m_pData != nullptr) TL_Deallocate(m_pData, 0);
  m_pData = data;
  m_nCount = data != nullptr ? count : 0;
  m_nCapacity = data != nullptr ? capacity : 0;
}

// Half the capacity once that exceeds the grow step: a fixed step would copy the whole array
// every few inserts, its count squared in all.
int CTLMap::GrowthStep() const {
  const int half = m_nCapacity / 2;
  return half > m_nGrowStep ? half : m_nGrowStep;
}

int CTLMap::InsertAt(int index, void* key, int keyLength, void* value) {
  if (key == nullptr) return m_nCount;
  if (m_nCount >= m_nCapacity && !AllocBuffer(GrowthStep())) return m_nCount;
  if (index < 0 || index > m_nCount) index = m_nCount;
  char* record = RecordAt(index);
  std::memmove(record + m_nRecordSize, record,
               static_cast<std::size_t>(m_nCount - index) * m_nRecordSize);
  FillRecord(record, key, keyLength, value);
  return ++m_nCount;
}

void CTLMap::FillRecord(char* record, const void* key, int keyLength, void* value) const {
  const int keyRoom = m_nRecordSize - kValueBytes;
  const int copied = keyLength < 0 ? 0 : (keyLength < keyRoom ? keyLength : keyRoom);
  std::memcpy(record, key, static_cast<std::size_t>(copied));
  std::memset(record + copied, 0, static_cast<std::size_t>(keyRoom - copied));
  SetValue(record, value);
}

char* CTLMap::FindRecord(void* key, int keyLength, int* hint) const {
  if (m_pData == nullptr || m_nCount == 0 || m_pfnCompare == nullptr) return nullptr;
  int lo = 0;
  int hi = m_nCount - 1;
  int probe = hint != nullptr && *hint >= 0 && *hint < m_nCount ? *hint : hi / 2;
  for (;;) {
    const int order = m_pfnCompare(RecordAt(probe), key, keyLength);
    if (order == 0) {
      if (hint != nullptr) *hint = probe;
      return RecordAt(probe);
    }
    if (order < 0)
      lo = probe + 1;
    else
      hi = probe - 1;
    if (hi < lo) {
      if (hint != nullptr) *hint = lo;
      return nullptr;
    }
    probe = (lo + hi) / 2;
  }
}

int CTLMap::DeleteAt(int index) {
  if (index < 0 || index >= m_nCount) return m_nCount;
  char* record = RecordAt(index);
  BeforeDeleteAt(record);
  std::memmove(record, record + m_nRecordSize,
               static_cast<std::size_t>(m_nCount - index - 1) * m_nRecordSize);
  return --m_nCount;
}

char* CTLMap::GetDataBuffer(int& bytes) const {
  bytes = m_nCapacity * m_nRecordSize;
  return m_pData;
}

int CTLMap::GetAllocMemory() {
  return m_nCapacity * m_nRecordSize + GetDataAllocMemory() + kObjectBytes;
}

void* CTLMap::GetValue(const char* record) const {
  void* value;
  std::memcpy(&value, record + m_nRecordSize - kValueBytes, sizeof(value));
  return value;
}

void CTLMap::SetValue(char* record, void* value) const {
  std::memcpy(record + m_nRecordSize - kValueBytes, &value, sizeof(value));
}

int CTLMap::LookupValue(void* key, int keyLength, void*& value) const {
  const char* record = FindRecord(key, keyLength, nullptr);
  if (record == nullptr) return 0;
  value = GetValue(record);
  return 1;
}

void CTLMap::StoreValue(void* key, int keyLength, void* recordKey, int recordKeyLength,
                        void* value) {
  int index = -1;
  if (char* record = FindRecord(key, keyLength, &index))
    SetValue(record, value);
  else
    InsertAt(index, recordKey, recordKeyLength, value);
}

void* CTLMap::RemoveValue(void* key, int keyLength) {
  int index = -1;
  const char* record = FindRecord(key, keyLength, &index);
  if (record == nullptr) return nullptr;
  void* value = GetValue(record);
  DeleteAt(index);
  return value;
}

char* CTLMap::KeyPointer(const char* record) {
  char* key;
  std::memcpy(&key, record, sizeof(key));
  return key;
}

int CTLMap::TextLength(const char* text) { return static_cast<int>(std::strlen(text)); }

bool CTLMap::InsertTextCopy(int index, const char* text, void* value) {
  char* copy = CopyText(text);
  if (copy == nullptr) return false;
  const int before = m_nCount;
  if (InsertAt(index, &copy, sizeof(copy), value) != before) return true;
  TL_Deallocate(copy, 0);
  return false;
}

char* CTLMap::CopyText(const char* text) {
  if (text == nullptr) text = "";
  const std::size_t length = std::strlen(text);
  if (length >= 0x7FFFFFFF) return nullptr;
  auto* copy = static_cast<char*>(TL_Allocate(static_cast<unsigned int>(length + 1)));
  if (copy != nullptr) std::memcpy(copy, text, length + 1);
  return copy;
}

}  // namespace pendrel
