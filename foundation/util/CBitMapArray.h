#pragma once
// A set of bits over a growable byte array: bit i is in byte i / 8 under the mask 1 << (i % 8).
// Bits beyond the bytes are ignored on writing and read as clear. The set holds at most 32,767
// bytes; SetSize beyond that returns -1 and leaves the set unchanged.
// Thread safety: none; a bitmap array belongs to one thread or its owner's lock.

#include "util/CTLArray.h"

namespace pendrel {

class CBitMapArray {
 public:
  CBitMapArray() = default;
  ~CBitMapArray();
  CBitMapArray(const CBitMapArray&) = delete;
  CBitMapArray& operator=(const CBitMapArray&) = delete;

  // n bits: for n > 0 the byte count becomes (n + 7) / 8 (bits are not cleared) and is returned,
  // -1 when that is more than 32,767 bytes or no block can be had; for n <= 0 the bytes are
  // freed and 0 returned.
  int SetSize(int n);
  // Sets bit i when flag is non-zero, else clears it; nothing beyond the bytes.
  void SetData(int i, long flag);
  // The bit's mask when set, 0 when clear or beyond the bytes.
  int GetData(int i) const;
  // byteIndex = i / 8; when that byte exists, its mask for bit i and true, else false.
  bool MakeBitMap(int i, int& byteIndex, unsigned char& mask) const;
  int GetDataCount() const;
  void ClearData();
  // From bit start upward to the end, then (start > 0) from bit 0 of the first byte up to
  // start's byte: the first clear bit is set and its index returned; -1 when none or no bytes.
  int CheckAndSet(int start);

 private:
  int FindClearBitAndSet(int firstByte, int lastByte, int firstBit);

  CTLArray<unsigned char> m_arrData;
};

}  // namespace pendrel
