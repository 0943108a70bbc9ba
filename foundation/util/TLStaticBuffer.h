#pragma once
// A small pooled byte record with 16-bit length and capacity that grows to exactly the size
// needed (at most 65535 bytes). A growth the pool cannot serve leaves it unchanged and returns
// null. Plain record: copies share the block, so one copy owns it.

namespace pendrel {

struct TLStaticBuffer {
  char* m_pData = nullptr;
  unsigned short m_nLength = 0;
  unsigned short m_nCapacity = 0;

  bool IsEmpty() const { return m_pData == nullptr || m_nLength == 0; }
  // capacity >= n: length n, contents kept; else a new zeroed block of n bytes (contents dropped).
  char* Alloc(unsigned short n);
  void Release();
  // Room for n more bytes; returns data + length.
  char* AllocBuffer(unsigned short n);
  bool Assign(unsigned short n, unsigned char fill);
  char* AppendBuffer(const void* src, unsigned short n);
  void Clone(const TLStaticBuffer& other);
  // Appends the text terminated; the terminator is not counted. n = 0xFFFF: strlen(s).
  char* AppendString(const char* s, unsigned short n = 0xFFFF);
  char* GetBuffer() const { return m_pData; }
  unsigned short GetLength() const { return m_nLength; }
  const char* GetString() const { return m_pData != nullptr ? m_pData : ""; }
  char* SetLength(unsigned short n);

 private:
  // A zeroed block of exactly capacity bytes holding the current bytes.
  bool GrowTo(unsigned int capacity);
};

}  // namespace pendrel
