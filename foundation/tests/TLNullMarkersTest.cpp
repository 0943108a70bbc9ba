#include "file/TLNullMarkers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace pendrel;

TEST(TLNullMarkers, FieldIsNullWhenItsFirstSixteenBytesAreFF) {
  struct Case {
    int ffBytes;  // leading 0xFF bytes of a 20-byte field, the rest zero
    int width;
    bool isNull;
  } const cases[] = {
      {20, 20, true}, {16, 20, true}, {15, 20, false}, {4, 4, true},
      {3, 4, false},  {20, 0, false}, {20, -1, false},
  };
  for (const Case& c : cases) {
    unsigned char field[20] = {};
    std::memset(field, 0xFF, static_cast<std::size_t>(c.ffBytes));
    EXPECT_EQ(IsFieldNull(field, c.width), c.isNull) << c.ffBytes << " of " << c.width;
  }
  EXPECT_FALSE(IsFieldNull(nullptr, 4));
}

TEST(TLNullMarkers, SetFieldNullFillsExactlyTheWidth) {
  std::vector<unsigned char> field(24, 0);
  SetFieldNull(field.data(), 20);
  EXPECT_TRUE(IsFieldNull(field.data(), 20));
  EXPECT_EQ(field[19], 0xFF);
  EXPECT_EQ(field[20], 0);
  SetFieldNull(nullptr, 4);
  SetFieldNull(field.data() + 20, 0);
  EXPECT_EQ(field[20], 0);
}

TEST(TLNullMarkers, DoubleToScaledIntegerRoundsHalfAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    long result;
  } const cases[] = {
      {1.25, 1, 13},   {-1.25, 1, -13}, {-2.6, 0, -3},        {2.6, 0, 3},
      {2.5, 0, 3},     {-2.5, 0, -3},   {0.29, 2, 29},        {-0.4, 0, 0},
      {1e-3, 9, 1000000}, {123.456, 7, 1234560000},
      {-0.0, 2, TL_NULL_INT64},
  };
  for (const Case& c : cases) {
    long result = 99;
    EXPECT_EQ(Double_Int64(c.value, result, c.decimals), 0) << c.value;
    EXPECT_EQ(result, c.result) << c.value << " with " << c.decimals;
  }
}

TEST(TLNullMarkers, DoubleToScaledIntegerRefusesWhatItCannotHold) {
  const struct {
    double value;
    int decimals;
  } refused[] = {{1.0, -1}, {std::nan(""), 2}, {INFINITY, 0}, {1e300, 2}, {-1e19, 0}};
  for (const auto& c : refused) {
    long result = 99;
    EXPECT_EQ(Double_Int64(c.value, result, c.decimals), -1) << c.value;
    EXPECT_EQ(result, 99) << c.value;
  }
}

TEST(TLNullMarkers, ScaledIntegerToDouble) {
  double result = 1;
  EXPECT_EQ(Int64_Double(12345, result, 2), 0);
  EXPECT_DOUBLE_EQ(result, 123.45);
  EXPECT_EQ(Int64_Double(5, result, 10), 0);
  EXPECT_DOUBLE_EQ(result, 5e-10);
  EXPECT_EQ(Int64_Double(TL_NULL_INT64, result, 2), 0);
  EXPECT_TRUE(TL_IsNegativeZero(result));
  result = 1;
  EXPECT_EQ(Int64_Double(5, result, -1), -1);
  EXPECT_EQ(result, 1);
}

TEST(TLNullMarkers, NegativeZeroIsTheDoubleMarker) {
  EXPECT_TRUE(TL_IsNegativeZero(-0.0));
  EXPECT_FALSE(TL_IsNegativeZero(0.0));
  EXPECT_FALSE(TL_IsNegativeZero(-1e-300));
}
