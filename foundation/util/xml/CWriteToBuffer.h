#pragma once
// The buffer writer of CTLIniFile::_write_to: appends to a CTLSmartBuffer that outlives it.

namespace pendrel {

class CTLSmartBuffer;

class CWriteToBuffer {
 public:
  explicit CWriteToBuffer(CTLSmartBuffer& buffer) : m_buffer(buffer) {}

  // False when memory runs out (the buffer unchanged).
  bool funcWrite(const char* data, int length);

 private:
  CTLSmartBuffer& m_buffer;
};

}  // namespace pendrel
