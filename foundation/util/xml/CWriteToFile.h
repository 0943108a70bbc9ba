#pragma once
// The file writer of CTLIniFile::_write_to: replaces the whole file through a temporary file in
// its folder, so a failed write leaves the old file as it was.

#include <string>

namespace pendrel {

class CWriteToFile {
 public:
  explicit CWriteToFile(const char* path) : m_strPath(path) {}

  // True when all length bytes are in the file.
  bool funcWrite(const char* data, int length);

 private:
  std::string m_strPath;
};

}  // namespace pendrel
