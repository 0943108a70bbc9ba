#include "util/xml/CWriteToBuffer.h"

#include "util/CTLSmartBuffer.h"

namespace pendrel {

bool CWriteToBuffer::funcWrite(const char* data, int length) {
  if (length < 0 || (data == nullptr && length > 0)) return false;
  return length == 0 || m_buffer.AppendData(data, length, 0) != nullptr;
}

}  // namespace pendrel
