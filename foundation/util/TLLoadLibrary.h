#pragma once
// The dynamic loader under the libraries' Windows-style names. Thread safety: any thread.

namespace pendrel {

// Loads path with lazy binding, its symbols made global; null on failure (the loader's error
// text is dropped). flags has no effect.
void* TL_LoadLibrary(const char* path, int flags);
// 0 on success, non-zero on failure.
int TL_FreeLibrary(void* handle);
// The named symbol's address, null when the library has none.
void* TL_GetProcAddress(void* handle, const char* name);

}  // namespace pendrel
