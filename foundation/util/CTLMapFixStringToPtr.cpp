/*
 * Implements the fixed-room text-to-pointer map. Each key is stored inside its record, followed by
 * zero bytes up to the key room (record size minus the 8-byte value slot). Every keyed operation
 * first checks through FittingLength that the key leaves room for at least one zero byte.
 */
#include "util/CTLMapFixStringToPtr.h"

#include <cstring>

#include "util/TLMapCompare.h"

namespace pendrel {
namespace {

constexpr short kValueBytes = 8;
// Caps the key room so that key plus value still fits a short record size: 32767 - 8 = 32759.
constexpr short kLongestKeyLength = 0x7FFF - kValueBytes;

short RecordSizeFor(short keyLength) {
  // A negative key length gives a record of only the value slot, so the room is 0 and
  // FittingLength rejects every key.
  if (keyLength < 0) keyLength = 0;
  if (keyLength > kLongestKeyLength) keyLength = kLongestKeyLength;
  return static_cast<short>(keyLength + kValueBytes);
}

}  // namespace

CTLMapFixStringToPtr::CTLMapFixStringToPtr(short keyLength, short growStep)
    : CTLMap(RecordSizeFor(keyLength), growStep) {
  m_pfnCompare = &CompFixString;
}

void CTLMapFixStringToPtr::SetStringLen(short keyLength, short growStep) {
  // The record size cannot change once an array exists, because its records are laid out by it.
  if (m_pData != nullptr) return;
  m_nRecordSize = RecordSizeFor(keyLength);
  if (growStep > 0) m_nGrowStep = growStep;
}

int CTLMapFixStringToPtr::FittingLength(const char* key) const {
  if (key == nullptr) return -1;
  const std::size_t room = static_cast<std::size_t>(m_nRecordSize - kValueBytes);
  const std::size_t length = strnlen(key, room);
  // Example: key length 8 gives room 8. "abcdefg" (7) fits, while "abcdefgh" gives 8, since
  // strnlen stops at the room, and so returns -1.
  return length < room ? static_cast<int>(length) : -1;
}

int CTLMapFixStringToPtr::Lookup(const char* key, void*& value) const {
  const int length = FittingLength(key);
  return length >= 0 ? LookupValue(const_cast<char*>(key), length, value) : 0;
}

void CTLMapFixStringToPtr::SetAt(const char* key, void* value) {
  const int length = FittingLength(key);
  if (length >= 0)
    StoreValue(const_cast<char*>(key), length, const_cast<char*>(key), length, value);
}

void* CTLMapFixStringToPtr::GetAt(int index, const char*& key) const {
  const char* record = RecordAt(index);
  // The key text lies in the record itself and ends in a zero, because FittingLength kept at least
  // one zero byte after it.
  key = record;
  return GetValue(record);
}

void* CTLMapFixStringToPtr::RemoveKey(const char* key) {
  const int length = FittingLength(key);
  return length >= 0 ? RemoveValue(const_cast<char*>(key), length) : nullptr;
}

}  // namespace pendrel
