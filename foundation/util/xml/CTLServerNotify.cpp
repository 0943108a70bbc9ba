#include "util/xml/CTLServerNotify.h"

namespace pendrel {

int CTLServerNotify::Listen(unsigned short port, const char* address) { return _listen(port, address); }

CTLNetNotify* CTLServerNotify::ConstructSession() { return new CTLServerNotify(); }

}  // namespace pendrel
