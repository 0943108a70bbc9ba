#pragma once
// Stack capture and symbol lookup for diagnostics (the leak report of mem/CTLMemHook.h).
//
// This platform captures and resolves nothing: both functions answer 0 and leave the caller's
// buffer as it was, so reports list no frames. Neither allocates, so both may run under the
// allocator lock. Thread safety: any thread.

namespace pendrel {

// Would fill buffer (size words; two words a frame: a code address and a second word) with at
// most frames frames of the calling stack after skipping skip frames. Returns the number of
// frames captured: 0.
int TL_StackTrace(unsigned long* buffer, int size, int skip, int frames);

// Would write the symbol text of a captured frame into text (size bytes). Returns the length of
// the text written: 0, nothing written.
int TL_GetPCAddrInfo(unsigned long address, unsigned long secondWord, char* text, int size);

}  // namespace pendrel
