#pragma once
// Internal to libpendrel: the thread start shared by TL_CreateThread and CTL_Thread::Start.

#include "thread/TLThread.h"

namespace pendrel {

// Starts a joinable POSIX thread running function(argument) with its id set before the body runs;
// stores the id through id when non-null and the POSIX identifier through thread. Returns the
// POSIX result (0 on success).
int TL_StartThread(TLThreadFunction function, void* argument, unsigned long* thread,
                   unsigned int* id);

}  // namespace pendrel
