#include "util/WriteLogDataBuffer.h"

#include <cstring>

#include "mem/TLAllocator.h"

namespace pendrel {

namespace {

void* PooledCopy(const void* source, size_t size) {
  void* copy = TL_Allocate(static_cast<unsigned int>(size));
  if (copy != nullptr) memcpy(copy, source, size);
  return copy;
}

}  // namespace

WriteLogDataBuffer WriteLogDataBuffer::Copy(const WriteLogDataBuffer& line) {
  WriteLogDataBuffer copy = line;
  copy.data = nullptr;
  copy.length = 0;
  if (line.data != nullptr && line.length > 0) {
    copy.data = PooledCopy(line.data, static_cast<size_t>(line.length));
    if (copy.data != nullptr) copy.length = line.length;
  }
  if (line.text != nullptr) {
    copy.text = static_cast<const char*>(PooledCopy(line.text, strlen(line.text) + 1));
  }
  return copy;
}

void WriteLogDataBuffer::Release() {
  TL_Deallocate(const_cast<void*>(data), 0);
  TL_Deallocate(const_cast<char*>(text), 0);
  data = nullptr;
  text = nullptr;
  length = 0;
}

}  // namespace pendrel
