#pragma once
// The program's path, name and folder, the usual folders and the system's name. Paths of the
// program up to 255 characters. Thread safety: any thread.

#include "util/mfcport/CString.h"

namespace pendrel {

// The program's full path ("" when it cannot be had or passes 255 characters).
CString TL_GetModuleName(void* module);
// Copies the path with its NUL into buffer; its length, 0 when it does not fit.
int TL_GetModuleName(void* module, char* buffer, int size);
// The part after the last '/' (the whole path without one).
CString TL_GetModuleTitle(void* module, long flags = 0);
// The path up to and including the last '/' ("" without one).
CString TL_GetModulePath(void* module);

// folder = "/tmp/"; 0.
int TL_GetTempFolder(CString& folder);
// $HOME followed by "/.appdata/".
CString TL_GetLocalAppDataPath();
// base (when not null or empty) followed by ".so".
CString TL_GetLibFileNameExtension(const char* base);
// "name release" as uname reports them; 0 (-1 when uname fails, text unchanged).
int TL_GetOSVersion(CString& text);

}  // namespace pendrel
