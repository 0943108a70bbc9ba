#include "util/CTLLoadDll.h"

#include "util/TLLoadLibrary.h"

namespace pendrel {

namespace {

constexpr short kKeyLength = 32;  // names of up to 31 characters
constexpr short kGrowStep = 8;

}  // namespace

CTLLoadDll::CTLLoadDll(const char* path) : m_symbols(8, 30) {
  m_symbols.SetStringLen(kKeyLength, kGrowStep);
  if (path != nullptr && *path != 0) m_hModule = TL_LoadLibrary(path, 0);
}

CTLLoadDll::~CTLLoadDll() { FreeLibrary(); }

int CTLLoadDll::LoadLibrary(const char* path) {
  FreeLibrary();
  if (path == nullptr || *path == 0) return -1;
  m_hModule = TL_LoadLibrary(path, 0);
  return m_hModule != nullptr ? 0 : -1;
}

int CTLLoadDll::FreeLibrary() {
  if (m_hModule != nullptr) TL_FreeLibrary(m_hModule);
  m_hModule = nullptr;
  m_symbols.RemoveAll();
  return 0;
}

void* CTLLoadDll::GetProcAddress(const char* name) {
  if (name == nullptr || *name == 0) return nullptr;
  void* address = nullptr;
  if (m_symbols.Lookup(name, address)) return address;
  address = LookUpSymbol(name);
  if (address != nullptr) m_symbols.SetAt(name, address);
  return address;
}

void* CTLLoadDll::LookUpSymbol(const char* name) { return TL_GetProcAddress(m_hModule, name); }

}  // namespace pendrel
