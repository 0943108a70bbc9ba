/*
 * Maps the Windows-style loader calls onto dlopen, dlclose and dlsym.
 */
#include "util/TLLoadLibrary.h"

#include <dlfcn.h>

namespace pendrel {

void* TL_LoadLibrary(const char* path, int) {
  void* handle = dlopen(path, RTLD_LAZY | RTLD_GLOBAL);
  // dlerror clears the pending error text, so a later dlerror call will not report this failure.
  if (handle == nullptr) dlerror();
  return handle;
}

int TL_FreeLibrary(void* handle) { return handle != nullptr ? dlclose(handle) : -1; }

void* TL_GetProcAddress(void* handle, const char* name) {
  if (handle == nullptr || name == nullptr) return nullptr;
  void* address = dlsym(handle, name);
  if (address == nullptr) dlerror();
  return address;
}

}  // namespace pendrel
