#pragma once
// The notify of a listening socket; every accepted connection gets a new CTLServerNotify that
// takes the listening notify's first seven delegates and a copy of its filter.

#include "util/xml/CTLNetNotify.h"

namespace pendrel {

class CTLServerNotify : public CTLNetNotify {
 public:
  // A null or empty address binds every interface.
  int Listen(unsigned short port, const char* address);
  CTLNetNotify* ConstructSession() override;
};

}  // namespace pendrel
