#pragma once
// The growable byte buffer of the libraries, its block from the pool. Capacity grows in steps of
// 1024 bytes; most appending operations at least double it. Bytes past the length are zero when
// the block was obtained (an append's own bytes are copied in, not cleared first). When the pool
// has no block, a growth changes nothing and the operation returns null.

#include "file/CTLObject.h"

namespace pendrel {

class CTLSmartBuffer : public CTLObject {
 public:
  CTLSmartBuffer() = default;
  CTLSmartBuffer(const CTLSmartBuffer&) = delete;
  ~CTLSmartBuffer() override;
  CTLSmartBuffer& operator=(const CTLSmartBuffer& source);

  void Free();
  // Forgets the block without releasing it, for a caller that took the data pointer over.
  void EmptyBuffer();
  char* GetDataBuffer(int& length) const;
  // n < 0: nothing; above the length the block grows (doubling); below it only the length drops.
  void SetDataLength(int n);
  // Room for n more bytes; mode -1 doubles, 0 grows to the step, others to exactly length + n.
  // Returns data + length.
  char* AllocBuffer(int n, int mode);
  // Copies n bytes (src null: only makes room) and a zero after them when terminate is set.
  char* AppendData(const char* src, int n, long terminate);
  char* AppendDataEx(const char* src, int n);
  // Room for n more bytes (doubling), length += n (n < 0 lowers it, never below 0).
  char* CommitData(int n);
  char* AppendString(const char* s);
  char* AppendData(int value);
  char* AppendData(double value);
  int TransferData(CTLSmartBuffer& target);

  friend bool operator==(const CTLSmartBuffer& a, const CTLSmartBuffer& b);

  int GetCapacity() const { return m_nCapacity; }

 private:
  // The smallest multiple of 1024 not below x (x >= 1).
  static int Step(long long x);
  // written: bytes past the length that the caller fills at once, so left uncleared.
  bool GrowTo(int capacity, int written = 0);
  bool GrowDoubling(int needed, int written = 0);
  char* MakeRoom(int n, int mode, int written);

  char* m_pData = nullptr;
  int m_nCapacity = 0;
  int m_nLength = 0;
};

}  // namespace pendrel
