#include "util/TLMapCompare.h"

#include <cstdint>
#include <cstring>

namespace pendrel {
namespace {

template <class T>
T Read(const char* at) {
  T value;
  std::memcpy(&value, at, sizeof(value));
  return value;
}

template <class T>
int Order(T left, T right) {
  return left < right ? -1 : (left > right ? 1 : 0);
}

int CompareText(const char* text, void* key, int keyLength) {
  const int length = static_cast<int>(std::strlen(text));
  if (length != keyLength) return length - keyLength;
  return std::memcmp(text, key, static_cast<std::size_t>(keyLength));
}

}  // namespace

int CompFixString(char* record, void* key, int keyLength) {
  return CompareText(record, key, keyLength);
}

int CompString(char* record, void* key, int keyLength) {
  return CompareText(Read<const char*>(record), key, keyLength);
}

int CompPtr(char* record, void* key, int) {
  return Order(reinterpret_cast<std::uintptr_t>(Read<void*>(record)),
               reinterpret_cast<std::uintptr_t>(key));
}

int CompWord(char* record, void* key, int) {
  return Order(Read<std::uint16_t>(record), Read<std::uint16_t>(static_cast<const char*>(key)));
}

int CompLong(char* record, void* key, int) {
  return Order(Read<std::uint32_t>(record),
               static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(key)));
}

int CompDword(char* record, void* key, int keyLength) { return CompLong(record, key, keyLength); }

}  // namespace pendrel
