#include <gtest/gtest.h>

#include "util/TLCrc16.h"

using namespace pendrel;

TEST(TL_crc16, ComputesXmodemFromZeroAndIbm3740FromAllOnes) {
  const auto* digits = reinterpret_cast<const unsigned char*>("123456789");
  EXPECT_EQ(TL_crc16(0, digits, 9), 0x31C3);
  EXPECT_EQ(TL_crc16(0xFFFF, digits, 9), 0x29B1);
  EXPECT_EQ(TL_crc16(0x1234, digits, 0), 0x1234);
  EXPECT_EQ(TL_crc16(TL_crc16(0, digits, 4), digits + 4, 5), 0x31C3)
      << "continues from a start value";
}
