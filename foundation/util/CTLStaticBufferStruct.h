#pragma once
// A pooled byte record with a 64-bit length. The block holds the capacity (64-bit), then the
// data (where the data pointer points), then one zero byte, so a full buffer stays terminated.
// A growth the pool cannot serve leaves it unchanged and returns null. Plain record: one copy
// owns the block.

namespace pendrel {

class CTLFileObj;

struct CTLStaticBufferStruct {
  char* m_pData = nullptr;
  unsigned long m_nLength = 0;

  bool IsEmpty() const { return m_pData == nullptr || m_nLength == 0; }
  char* SetLength(unsigned long n);
  char* Alloc(unsigned long n) { return SetLength(n); }
  char* AppendBuffer(const void* src, int n);
  void Clone(const CTLStaticBufferStruct& other);
  // Appends the text; the terminator is not counted. n = -1: strlen(s).
  char* AppendString(const char* s, int n = -1);
  bool Assign(unsigned long n, unsigned char fill);
  char* GetBuffer() const { return m_pData; }
  unsigned long GetLength() const { return m_nLength; }
  const char* GetString() const { return m_pData; }
  // The capacity stored in front of the data; 0 without a block.
  unsigned long GetCapacity() const;
  // Adopts a data pointer taken from another record (capacity in front of it).
  void Attach(void* data, unsigned long n);
  void Detach();
  void Release();

  // The whole disk file at path (opened read-only) as the content; false, with the buffer
  // unchanged, when it cannot be opened or read in full or is empty.
  bool FromFile(const char* path);
  // The reading step of FromFile: the whole of an open file object from its start.
  bool ReadWhole(CTLFileObj& file);
};

}  // namespace pendrel
