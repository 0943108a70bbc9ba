#include "file/CFileBase.h"

#include "file/TLFileError.h"

namespace pendrel {

namespace {

int Low32(long value) { return static_cast<int>(static_cast<unsigned int>(static_cast<unsigned long>(value))); }

}  // namespace

CFileBase::~CFileBase() = default;

int CFileBase::IsValidFile() { return 1; }

long CFileBase::GetPosition64() const { return GetPosition(); }

long CFileBase::Seek64(long offset, unsigned int origin) {
  if (offset < 0) return TL_FILE_OUT_OF_RANGE;
  return Seek(Low32(offset), origin);
}

long CFileBase::SetLength64(long length, char fill) {
  if (Low32(length) < 0) return TL_FILE_OUT_OF_RANGE;
  return SetLength(Low32(length), fill);
}

long CFileBase::GetLength64() const { return GetLength(); }

long CFileBase::Write64(const void* data, long length, int repeat, char fill) {
  return Write(data, Low32(length), repeat, fill);
}

}  // namespace pendrel
