/*
 * Exercises CBitMapArray as a bit set kept in bytes. A size in bits rounds up to whole bytes, and
 * reads and writes outside those bytes are ignored. GetDataCount counts the set bits. CheckAndSet
 * claims the first clear bit at or after a start position, wrapping round to the front. A table of
 * byte patterns drives the CheckAndSet cases, and a last test probes the byte ceiling of SetSize.
 */
#include <gtest/gtest.h>

#include <climits>

#include "util/CBitMapArray.h"

using namespace pendrel;

TEST(CBitMapArray, ReadsAndWritesBitsWithinItsBytesOnly) {
  CBitMapArray bits;
  EXPECT_EQ(bits.GetData(0), 0) << "no bytes";
  // Ten bits need two bytes, so SetSize returns the byte count 2.
  EXPECT_EQ(bits.SetSize(10), 2);
  bits.SetData(9, 1);
  // Bit 16 lies in a third byte and bit -1 before the first, so neither write takes effect and
  // GetDataCount stays 1.
  bits.SetData(16, 1);
  bits.SetData(-1, 1);
  EXPECT_NE(bits.GetData(9), 0);
  // GetData returns the masked byte, not 0 or 1: bit 9 is bit 1 of byte 1, which gives 2.
  EXPECT_EQ(bits.GetData(9), 1 << 1);
  EXPECT_EQ(bits.GetData(16), 0);
  EXPECT_EQ(bits.GetDataCount(), 1);
  int byteIndex = -1;
  unsigned char mask = 0;
  EXPECT_TRUE(bits.MakeBitMap(9, byteIndex, mask));
  EXPECT_EQ(byteIndex, 1);
  EXPECT_EQ(mask, 2);
  // MakeBitMap still fills in the byte index, 2 for bit 16, while returning false because that
  // byte lies outside the array.
  EXPECT_FALSE(bits.MakeBitMap(16, byteIndex, mask));
  EXPECT_EQ(byteIndex, 2);
  bits.SetData(9, 0);
  EXPECT_EQ(bits.GetData(9), 0);
  bits.SetData(3, 5);
  bits.ClearData();
  EXPECT_EQ(bits.GetDataCount(), 0);
  EXPECT_EQ(bits.SetSize(0), 0);
  EXPECT_EQ(bits.CheckAndSet(0), -1);
}

TEST(CBitMapArray, CheckAndSetTakesTheFirstClearBitFromTheStartThenWraps) {
  const struct {
    unsigned char bytes[2];
    int size;  // bits
    int start;
    int taken;
  } cases[] = {
      {{0xFB, 0}, 8, 5, 2},                                 // bits 0, 1, 3-7 set: wraps to bit 2
      {{0xFF, 0}, 8, 5, -1},                                // all eight set
      {{0x00, 0}, 8, 5, 5},      {{0xE0, 0x00}, 16, 5, 8},  // rest of byte 0 set: on to byte 1
      {{0xFF, 0xFE}, 16, 9, 8},                             // wraps to the start byte itself
      {{0x0F, 0x00}, 16, 0, 4},  {{0xFF, 0xFF}, 16, 0, -1},
      {{0x00, 0x00}, 16, 40, 0},  // a start beyond the bytes searches from 0
  };
  for (const auto& c : cases) {
    CBitMapArray bits;
    bits.SetSize(c.size);
    // Loads each bit i from the case's byte i/8 at position i%8.
    for (int i = 0; i < c.size; ++i) bits.SetData(i, c.bytes[i / 8] & (1 << (i % 8)));
    const int before = bits.GetDataCount();
    EXPECT_EQ(bits.CheckAndSet(c.start), c.taken) << "start " << c.start;
    if (c.taken >= 0) {
      EXPECT_NE(bits.GetData(c.taken), 0);
      EXPECT_EQ(bits.GetDataCount(), before + 1);
    }
  }
}

TEST(CBitMapArray, SetSizeBeyondTheByteLimitLeavesTheSetUnchanged) {
  CBitMapArray bits;
  // 32767 bytes is the largest size accepted; one bit more, or INT_MAX, is refused with -1 and the
  // set keeps its bytes.
  EXPECT_EQ(bits.SetSize(32767 * 8), 32767);
  bits.SetData(32767 * 8 - 1, 1);
  for (int n : {32767 * 8 + 1, INT_MAX}) {
    EXPECT_EQ(bits.SetSize(n), -1) << n;
    EXPECT_NE(bits.GetData(32767 * 8 - 1), 0);
    EXPECT_EQ(bits.GetData(32767 * 8), 0);
    EXPECT_EQ(bits.GetDataCount(), 1);
  }
  bits.SetData(9, 1);
  // Shrinking to 3 bits keeps one byte, and bit 9 reads as 0; growing back to 16 bits shows bit 9
  // again because the released byte kept its contents.
  EXPECT_EQ(bits.SetSize(3), 1);
  EXPECT_EQ(bits.GetData(9), 0) << "beyond the bytes now";
  EXPECT_EQ(bits.SetSize(16), 2);
  EXPECT_NE(bits.GetData(9), 0) << "bits are not cleared";
}
