#pragma once
// Compare functions of the sorted-array maps (CTLMap::CompareFunction): each takes the record,
// the key and the key length and answers negative, 0 or positive as the record's key sorts
// before, equal to or after the key.

#include <cstdint>

namespace pendrel {

// Texts (in the record / named by the record's pointer): by length first, then by bytes as
// unsigned over the key length. Case-sensitive, not alphabetical.
int CompFixString(char* record, void* key, int keyLength);
int CompString(char* record, void* key, int keyLength);
// The record's pointer against the key pointer itself, unsigned: -1, 0 or 1.
int CompPtr(char* record, void* key, int keyLength);
// The record's 16-bit word against the word key points to, unsigned.
int CompWord(char* record, void* key, int keyLength);
// The record's 32-bit word against the value carried in the key argument itself, both
// unsigned: -1, 0 or 1. CompDword is the same order for the reference-counted map.
int CompLong(char* record, void* key, int keyLength);
int CompDword(char* record, void* key, int keyLength);

// The key argument that CompLong and CompDword take for a 32-bit key.
inline void* DwordSearchKey(unsigned int key) {
  return reinterpret_cast<void*>(std::uintptr_t{key});
}

}  // namespace pendrel
