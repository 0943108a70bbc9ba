#pragma once
// Stand-in for the registry emulation's key object until that emulation is built.
//
// The 32-bit values of a key live in one small file of the per-user registry folder
// (util/xml/TLRegistryFolder.h), named after the root and the key path. OpenKey reads the file
// into the object; SetDWORD changes the object's copy only; FlushKey writes the copy through a
// temporary file and a rename, so a process that opens the key afterwards sees it. Closing the
// key (OpenKey, destructor) drops changes that were not flushed. A file that cannot be parsed is
// refused, never overwritten. Thread safety: an object belongs to one thread at a time; processes
// that must not lose each other's changes order open, change and flush with a lock of their own.

#include "file/CTLObject.h"

namespace pendrel {

// Registry result codes.
inline constexpr int TL_REG_FAILED = static_cast<int>(0x80010001u);     // refused
inline constexpr int TL_REG_NOT_FOUND = static_cast<int>(0x80010003u);  // no key (open)

// The current user's root.
inline void* const TL_REG_CURRENT_USER = reinterpret_cast<void*>(0x80000001ul);

class CTLRegistry : public CTLObject {
 public:
  CTLRegistry();
  ~CTLRegistry() override;
  CTLRegistry(const CTLRegistry&) = delete;
  CTLRegistry& operator=(const CTLRegistry&) = delete;

  // Closes the open key, then opens the key at path (names separated by '/') below root, one of
  // the root handles 0x80000000 to 0x80000FFF. Flags bit 0 creates a missing key (and the
  // folder). 0; TL_REG_NOT_FOUND for a missing key or an unknown root; TL_REG_FAILED for an empty
  // path or a file that cannot be read or parsed. After a failure no key is open.
  int OpenKey(void* root, const char* path, unsigned int flags);
  // The value stored under name (null counts as ""). 0; TL_REG_NOT_FOUND when no key is open;
  // TL_REG_FAILED when the value is absent. value is left as it was on failure.
  int GetDWORD(const char* name, unsigned int& value) const;
  // Stores value under name in the object's copy of the key. 0, or TL_REG_NOT_FOUND when no key
  // is open.
  int SetDWORD(const char* name, unsigned int value) const;
  // Writes the key's file when the key was changed or created. 0 (also when no key is open), or
  // TL_REG_FAILED when the file cannot be written.
  int FlushKey();

 private:
  struct Key;
  void CloseKey();

  Key* m_key = nullptr;
};

}  // namespace pendrel
