#pragma once
// One loaded library and a cache of the symbols looked up in it. Names of up to 31 characters
// are cached; longer ones go to the loader on every call (a cut name could find another
// symbol). Thread safety: none; one thread at a time.

#include "file/CTLObject.h"
#include "util/CTLMapFixStringToPtr.h"

namespace pendrel {

class CTLLoadDll : public CTLObject {
 public:
  explicit CTLLoadDll(const char* path = nullptr);
  ~CTLLoadDll() override;
  CTLLoadDll(const CTLLoadDll&) = delete;
  CTLLoadDll& operator=(const CTLLoadDll&) = delete;

  // Unloads the current library and empties the cache; -1 for a null or empty path or a
  // library that cannot be loaded, else 0.
  int LoadLibrary(const char* path);
  // Unloads the current library and empties the cache; 0.
  int FreeLibrary();
  // Null for a null or empty name or a missing symbol (never cached).
  void* GetProcAddress(const char* name);

 protected:
  // The loader's answer for name.
  virtual void* LookUpSymbol(const char* name);

 private:
  void* m_hModule = nullptr;
  CTLMapFixStringToPtr m_symbols;
};

}  // namespace pendrel
