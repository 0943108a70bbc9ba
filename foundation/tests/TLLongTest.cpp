/*
 * Tests TLLong, a decimal number packed into one 32-bit word. In the cases, bit 31 says whether
 * the exponent counts decimals (set) or powers of ten to multiply by (clear). Bits 28 to 30 hold
 * the exponent 0 to 7, bit 27 the sign, and bits 0 to 26 the mantissa, up to 134217727. 0x80000000
 * is the null word and 0xFFFFFFFF the overflow word. Texts, doubles and ints are packed by giving
 * up decimals or precision to keep the mantissa in range.
 */
#include "file/TLLong.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using namespace pendrel;

namespace {

// Sets the raw word directly, so tests can build the null and overflow words.
TLLong FromWord(unsigned int word) {
  TLLong number;
  number.m_nValue = word;
  return number;
}

TLLong FromText(const char* text) { return TLLong(text, 0); }

}  // namespace

TEST(TLLong, ReadsDecimalTexts) {
  struct Case {
    const char* text;
    unsigned int word;
  } const cases[] = {
      {"12.34", 0xA00004D2},        // m 1234, e 2, direction set
      {"-0.5", 0x98000005},         // sign, m 5, e 1, direction set
      {"134217728", 0x10CCCCCC},    // m 13421772, e 1, multiply
      {"134217727", 0x07FFFFFF},    // the largest mantissa
      {"1234567890.5", 0x175BCD15}, // fraction after a scaled integer part is ignored
      {"1234567890123456", 0x775BCD15},
      {"12345678901234567", 0xFFFFFFFF},  // beyond e = 7: the overflow word
      {"1.23456789", 0xF0BC614E},         // seven decimals kept, the rest dropped
      {"7", 7},
      {"1.", 1},
      {"", 0x80000000},
      {"-", 0x80000000},
      {"abc", 0},
      {" 5", 0},
  };
  // The text 134217728 is one over the largest mantissa, so a digit is dropped and the exponent
  // multiplies by 10: 13421772 x 10. Text with a leading space or letters reads as 0, while empty
  // text or a lone sign gives the null word.
  for (const Case& c : cases) {
    EXPECT_EQ(FromText(c.text).m_nValue, c.word) << c.text;
  }
  TLLong number;
  // A null text gives the null word.
  number.SetData(nullptr, 0);
  EXPECT_EQ(number.m_nValue, TLLong::kNullWord);
}

TEST(TLLong, StopsTheFractionAtTheFirstDigitThatDoesNotFit) {
  struct Case {
    const char* text;
    unsigned int word;
    double value;
  } const cases[] = {
      {"1342177.285", 0x90CCCCCC, 1342177.2},     // 8 does not fit, so 5 is not taken either
      {"13421772.79", 0x97FFFFFF, 13421772.7},    // 7 is the last digit that fits
      {"-1342177.285", 0x98CCCCCC, -1342177.2},
      {"1342177280.5", 0x20CCCCCC, 1342177200.0}, // too many integer digits: no fraction at all
  };
  // In 1342177.285, taking the 8 would make the mantissa 134217728, one past the largest. So
  // 13421772 with one decimal is kept and the later 5 is not read. With ten integer digits, the
  // integer part is already scaled by 100 and no fraction is taken.
  for (const Case& c : cases) {
    const TLLong number = FromText(c.text);
    EXPECT_EQ(number.m_nValue, c.word) << c.text;
    EXPECT_DOUBLE_EQ(number.toDouble(), c.value) << c.text;
  }
}

TEST(TLLong, ConvertsToDouble) {
  EXPECT_DOUBLE_EQ(FromText("12.34").toDouble(), 12.34);
  EXPECT_DOUBLE_EQ(FromText("-0.5").toDouble(), -0.5);
  EXPECT_DOUBLE_EQ(FromText("134217728").toDouble(), 134217720.0);
  EXPECT_DOUBLE_EQ(static_cast<double>(FromText("250")), 250.0);
  // Both special words read back as negative zero.
  for (unsigned int word : {TLLong::kNullWord, TLLong::kOverflowWord}) {
    const double value = FromWord(word).toDouble();
    EXPECT_TRUE(value == 0 && std::signbit(value)) << std::hex << word;
  }
}

TEST(TLLong, StoresDoublesWithDecimals) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    int decimals;
    unsigned int word;
  } const cases[] = {
      {1.5, 3, 0xB00005DC},
      {0.29, 2, 0xA000001D},  // 28.999... lifted by the guard
      {-1.5, 3, 0xB80005DC},
      {123456789.0, 2, 0x075BCD15},  // decimals given up to keep the mantissa
      {1.5e9, 0, 0x20E4E1C0},        // m 15000000 x 100
      {12.0, 9, 0xF7270E00},         // decimals capped at 7
      {0.0, 2, 0},
      {5.0, -1, 0},
      {-0.0, 2, 0x80000000},
      {std::nan(""), 2, 0x80000000},
      {inf, 2, 0x80000000},
      // Too large for the word: the overflow word, never a false 0 or a bare sign.
      {1e20, 2, 0xFFFFFFFF},
      {-1e20, 2, 0xFFFFFFFF},
  };
  // With 12.0 and 9 decimals, 7 are kept, since 120000000 fits under 134217727. 123456789.0 with 2
  // decimals would need 12345678900, so it is stored with none. 1.5e9 needs a multiplier: 15000000
  // x 100. -0.0, NaN and infinity give the null word, and a negative decimals count gives 0.
  for (const Case& c : cases) {
    TLLong number;
    number.SetData(c.value, c.decimals);
    EXPECT_EQ(number.m_nValue, c.word) << c.value << " with " << c.decimals;
  }
}

TEST(TLLong, StoresIntegers) {
  struct Case {
    int value;
    unsigned int word;
  } const cases[] = {
      {0, 0},
      {-5, 0x08000005},
      {134217727, 0x07FFFFFF},
      {INT_MAX, 0x2147AE14},  // 21474836 x 100
      {INT_MIN, 0x80000000},
  };
  for (const Case& c : cases) {
    TLLong number;
    // INT_MAX has ten digits, so two are dropped, giving 21474836 x 100; INT_MIN gives the null
    // word.
    number = c.value;
    EXPECT_EQ(number.m_nValue, c.word) << c.value;
  }
}

TEST(TLLong, ComparesWithinTolerance) {
  EXPECT_EQ(FromWord(TLLong::kNullWord).Compare(FromText("0")), 0);
  EXPECT_EQ(FromText("1.5").Compare(FromText("1.50")), 0);
  EXPECT_EQ(FromText("1.5").Compare(FromText("1.49")), 1);
  EXPECT_EQ(FromText("-3").Compare(FromText("2")), -1);
  // These compare equal because 134217728 is stored as 13421772 x 10, which is exactly 134217720.
  EXPECT_EQ(FromText("134217728").Compare(FromText("134217720")), 0);
}

TEST(TLLong, AddsWithTheLargerDecimals) {
  // The sum keeps the larger decimal count: 1.5 + 2.25 gives mantissa 375 with two decimals.
  TLLong sum = FromText("1.5") + FromText("2.25");
  EXPECT_EQ(sum.m_nValue, 0xA0000177u);  // 375, two decimals
  TLLong number = FromText("1.5");
  number += 2;
  EXPECT_DOUBLE_EQ(number.toDouble(), 3.5);
  // INT_MIN packs to the null word, and adding it leaves the value unchanged.
  number += INT_MIN;
  EXPECT_DOUBLE_EQ(number.toDouble(), 3.5);
  // 3.5 + 0.125 gives mantissa 3625 with three decimals.
  number += FromText("0.125");
  EXPECT_EQ(number.m_nValue, 0xB0000E29u);  // 3625, three decimals
  EXPECT_DOUBLE_EQ((FromText("5") - FromText("7.5")).toDouble(), -2.5);
  EXPECT_DOUBLE_EQ((FromText("1.5") * FromText("4")).toDouble(), 6.0);
  EXPECT_DOUBLE_EQ((FromText("7.50") / FromText("2")).toDouble(), 3.75);
  // The product 1e16 exceeds the largest packable value, 134217727 x 10^7, so the result is the
  // overflow word.
  EXPECT_EQ((FromText("100000000") * FromText("100000000")).m_nValue, TLLong::kOverflowWord);
}

TEST(TLLong, DivisionByZeroOrNoValueGivesTheNullWord) {
  const TLLong divisors[] = {FromText("0"), FromWord(TLLong::kNullWord),
                             FromWord(TLLong::kOverflowWord), FromText("0.000")};
  // A zero, null, overflow or zero-with-decimals divisor gives the null word instead of a number.
  for (const TLLong& divisor : divisors) {
    EXPECT_EQ((FromText("12.5") / divisor).m_nValue, TLLong::kNullWord) << divisor.m_nValue;
  }
}

TEST(TLLong, PointerFormIsTheSignExtendedWord) {
  // The word converts to a pointer sign-extended from 32 bits. So 0 is nullptr, the null word
  // 0x80000000 becomes INT_MIN's value, and 7 stays 7.
  EXPECT_EQ(static_cast<void*>(FromText("0")), nullptr);
  EXPECT_EQ(reinterpret_cast<long>(static_cast<void*>(FromWord(TLLong::kNullWord))),
            static_cast<long>(INT_MIN));
  EXPECT_EQ(reinterpret_cast<long>(static_cast<void*>(FromText("7"))), 7);
}
