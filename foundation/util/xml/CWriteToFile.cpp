#include "util/xml/CWriteToFile.h"

#include "file/TLFileCopy.h"

namespace pendrel {

bool CWriteToFile::funcWrite(const char* data, int length) {
  if (length < 0 || (data == nullptr && length > 0)) return false;
  return TL_ReplaceFileContent(m_strPath, data, static_cast<std::size_t>(length)) == 0;
}

}  // namespace pendrel
