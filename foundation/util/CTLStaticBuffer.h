#pragma once
// Owner of one CTLStaticBufferStruct: empty when made, released when destroyed.

#include "util/CTLStaticBufferStruct.h"

namespace pendrel {

class CTLStaticBuffer {
 public:
  CTLStaticBuffer() = default;
  CTLStaticBuffer(const CTLStaticBuffer&) = delete;
  CTLStaticBuffer& operator=(const CTLStaticBuffer&) = delete;
  ~CTLStaticBuffer() { m_buffer.Release(); }

  CTLStaticBufferStruct& Get() { return m_buffer; }
  const CTLStaticBufferStruct& Get() const { return m_buffer; }

 private:
  CTLStaticBufferStruct m_buffer;
};

}  // namespace pendrel
