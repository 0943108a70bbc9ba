#include "debug/TLStackTrace.h"

namespace pendrel {

int TL_StackTrace(unsigned long*, int, int, int) { return 0; }

int TL_GetPCAddrInfo(unsigned long, unsigned long, char*, int) { return 0; }

}  // namespace pendrel
