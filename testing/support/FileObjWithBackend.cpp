#include "support/FileObjWithBackend.h"

namespace testsupport {

void FileObjWithBackend::AttachBackend(pendrel::CFileBase* backend, unsigned int flags) {
  Close();
  ResetBackend(backend);
  m_nOpenFlags = flags;
}

}  // namespace testsupport
