#pragma once
// The process-wide fault and termination handler installed by TL_SetExceptionMode
// (debug/TLException.h). BeforeQuit runs before the process ends on a termination signal or
// when the handler is cleared; Restart starts the program anew.

#include "file/CTLObject.h"

namespace pendrel {

class CTLException : public CTLObject {
 public:
  CTLException() = default;
  ~CTLException() override = default;
  CTLException(const CTLException&) = delete;
  CTLException& operator=(const CTLException&) = delete;

  virtual void BeforeQuit() {}
  // Does not return when the program starts again.
  virtual void Restart() = 0;
};

}  // namespace pendrel
