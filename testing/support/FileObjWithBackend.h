#pragma once
// The test seam of the file object: a CTLFileObj that takes a caller's backend (a test double
// such as FaultyFileBase, or any CFileBase) as if it had opened it with the given flags. The
// object owns the backend from then on.

#include "file/CTLFileObj.h"

namespace testsupport {

class FileObjWithBackend : public pendrel::CTLFileObj {
 public:
  // Closes what was open, then adopts backend with flags (e.g. 0x3000 for a memory double).
  void AttachBackend(pendrel::CFileBase* backend, unsigned int flags);
};

}  // namespace testsupport
