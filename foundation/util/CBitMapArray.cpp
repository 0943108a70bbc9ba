#include "util/CBitMapArray.h"

#include <bit>

namespace pendrel {

CBitMapArray::~CBitMapArray() = default;

int CBitMapArray::SetSize(int n) {
  if (n <= 0) {
    m_arrData.RemoveAll();
    return 0;
  }
  const long long bytes = (static_cast<long long>(n) + 7) / 8;
  if (bytes > CTLArray<unsigned char>::kMaxCount) return -1;
  return m_arrData.SetSize(static_cast<int>(bytes)) ? static_cast<int>(bytes) : -1;
}

bool CBitMapArray::MakeBitMap(int i, int& byteIndex, unsigned char& mask) const {
  byteIndex = i / 8;
  if (i < 0 || byteIndex >= m_arrData.GetSize()) return false;
  mask = static_cast<unsigned char>(1u << (i % 8));
  return true;
}

void CBitMapArray::SetData(int i, long flag) {
  int byteIndex = 0;
  unsigned char mask = 0;
  if (!MakeBitMap(i, byteIndex, mask)) return;
  if (flag != 0)
    m_arrData[byteIndex] |= mask;
  else
    m_arrData[byteIndex] &= static_cast<unsigned char>(~mask);
}

int CBitMapArray::GetData(int i) const {
  int byteIndex = 0;
  unsigned char mask = 0;
  if (!MakeBitMap(i, byteIndex, mask)) return 0;
  return m_arrData[byteIndex] & mask;
}

int CBitMapArray::GetDataCount() const {
  int count = 0;
  for (int i = 0; i < m_arrData.GetSize(); ++i) count += std::popcount(m_arrData[i]);
  return count;
}

void CBitMapArray::ClearData() {
  for (int i = 0; i < m_arrData.GetSize(); ++i) m_arrData[i] = 0;
}

int CBitMapArray::FindClearBitAndSet(int firstByte, int lastByte, int firstBit) {
  for (int byte = firstByte; byte <= lastByte; ++byte, firstBit = 0) {
    for (int bit = firstBit; bit < 8; ++bit) {
      const unsigned char mask = static_cast<unsigned char>(1u << bit);
      if ((m_arrData[byte] & mask) == 0) {
        m_arrData[byte] |= mask;
        return byte * 8 + bit;
      }
    }
  }
  return -1;
}

int CBitMapArray::CheckAndSet(int start) {
  const int bytes = m_arrData.GetSize();
  if (bytes <= 0) return -1;
  if (start < 0) start = 0;
  const int found = FindClearBitAndSet(start / 8, bytes - 1, start % 8);
  if (found >= 0 || start == 0) return found;
  const int wrapEnd = start / 8 < bytes - 1 ? start / 8 : bytes - 1;
  return FindClearBitAndSet(0, wrapEnd, 0);
}

}  // namespace pendrel
