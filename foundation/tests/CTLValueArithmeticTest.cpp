#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "file/CTLValue.h"

using namespace pendrel;

namespace {

const unsigned long kWhole = static_cast<unsigned long>(-1);

std::string Text(const CTLValue& value) { return std::string(value.GetString()); }

CTLValue Formatted(CTLValue value, unsigned short format) {
  value.SetOutputFormat(format, TLVF_FORMAT_MASK);
  return value;
}

}  // namespace

TEST(CTLValue, ArithmeticPromotesByTheOperand) {
  struct Case {
    const char* name;
    CTLValue value;
    std::function<void(CTLValue&)> apply;
    unsigned short type;
    const char* text;
  } const cases[] = {
      {"5 += 2.5", CTLValue(5), [](CTLValue& v) { v += 2.5; }, TLVT_DOUBLE, "8"},
      {"5 += 3 (int64)", CTLValue(5), [](CTLValue& v) { v += 3LL; }, TLVT_LONGLONG, "8"},
      {"10 /= 4 (int64)", CTLValue(10), [](CTLValue& v) { v /= 4LL; }, TLVT_LONGLONG, "2"},
      {"10 /= 4", CTLValue(10), [](CTLValue& v) { v /= 4; }, TLVT_LONG, "2"},
      {"7 *= 3", CTLValue(7), [](CTLValue& v) { v *= 3; }, TLVT_LONG, "21"},
      {"7 -= 9", CTLValue(7), [](CTLValue& v) { v -= 9; }, TLVT_LONG, "-2"},
      {"int64 -= 1", CTLValue(1LL << 40), [](CTLValue& v) { v -= 1; }, TLVT_LONGLONG,
       "1099511627775"},
      {"int64 *= 0.5", CTLValue(9LL), [](CTLValue& v) { v *= 0.5; }, TLVT_DOUBLE, "4"},
      {"double /= 4", Formatted(CTLValue(10.0), 2), [](CTLValue& v) { v /= 4; },
       TLVT_DOUBLE | 2, "2.50"},
      {"double += int64", Formatted(CTLValue(0.5), 15), [](CTLValue& v) { v += 2LL; },
       TLVT_DOUBLE | 15, "2.5"},
      {"wraps", CTLValue(INT_MAX), [](CTLValue& v) { v += 2; }, TLVT_LONG, "-2147483647"},
      {"smallest / -1", CTLValue(static_cast<long long>(LLONG_MIN)),
       [](CTLValue& v) { v /= -1; }, TLVT_LONGLONG, "-9223372036854775808"},
      {"null += 1.5", CTLValue(INT_MIN), [](CTLValue& v) { v += 1.5; }, TLVT_LONG, "NUL"},
      {"null /= 4 (int64)", CTLValue(), [](CTLValue& v) { v /= 4LL; }, TLVT_NULL, "NUL"},
      {"x += 5", CTLValue("x", kWhole), [](CTLValue& v) { v += 5; }, TLVT_SHORT_STRING, "x5"},
      {"x += 2.5 (decimals 1)", Formatted(CTLValue("x", kWhole), 1),
       [](CTLValue& v) { v += 2.5; }, TLVT_SHORT_STRING | 1, "x2.5"},
      {"x += 1234567 grouped", Formatted(CTLValue("total ", kWhole), TLVF_GROUPING),
       [](CTLValue& v) { v += 1234567LL; }, TLVT_STRING | TLVF_GROUPING, "total 1,234,567"},
      {"x -= 5", CTLValue("x", kWhole), [](CTLValue& v) { v -= 5; }, TLVT_SHORT_STRING, "x"},
      {"5 += text", CTLValue(5), [](CTLValue& v) { v += CTLValue("x", kWhole); },
       TLVT_SHORT_STRING, "5x"},
      {"5 -= text", CTLValue(5), [](CTLValue& v) { v -= CTLValue("1", kWhole); }, TLVT_LONG,
       "5"},
      {"5 += value 2.5", CTLValue(5), [](CTLValue& v) { v += CTLValue(2.25); }, TLVT_DOUBLE,
       "7"},
      {"5 *= value int64", CTLValue(5), [](CTLValue& v) { v *= CTLValue(3LL); }, TLVT_LONGLONG,
       "15"},
      {"12 += \"ab\"", Formatted(CTLValue(12), 3), [](CTLValue& v) { v += "ab"; },
       TLVT_SHORT_STRING, "12ab"},
      {"null += \"ab\"", CTLValue(), [](CTLValue& v) { v += "ab"; }, TLVT_NULL, "NUL"},
  };
  for (const Case& c : cases) {
    CTLValue value(c.value);
    c.apply(value);
    EXPECT_EQ(value.GetType(), c.type) << c.name;
    EXPECT_EQ(Text(value), c.text) << c.name;
  }
  CTLValue half(5);
  half += 2.5;
  EXPECT_DOUBLE_EQ(half.GetDouble(), 7.5);
}

TEST(CTLValue, NullOperandMakesTheValueNull) {
  const CTLValue nullOperands[] = {CTLValue(), CTLValue(INT_MIN), CTLValue(-0.0)};
  const CTLValue values[] = {CTLValue(5), CTLValue(2.5), CTLValue(5LL), CTLValue("x", kWhole)};
  for (const CTLValue& operand : nullOperands) {
    for (const CTLValue& start : values) {
      CTLValue value(start);
      value += operand;
      EXPECT_EQ(value.GetType(), TLVT_NULL) << Text(start) << " += " << std::hex
                                            << operand.GetType();
    }
  }
}

TEST(CTLValue, DivisionByZeroMakesTheValueNull) {
  const std::function<void(CTLValue&)> divisions[] = {
      [](CTLValue& v) { v /= 0; },
      [](CTLValue& v) { v /= 0LL; },
      [](CTLValue& v) { v /= 0.0; },
      [](CTLValue& v) { v /= CTLValue(0); },
      [](CTLValue& v) { v /= CTLValue(0LL); },
      [](CTLValue& v) { v /= CTLValue(0.0); },
  };
  const CTLValue values[] = {CTLValue(5), CTLValue(0), CTLValue(5LL), CTLValue(2.5),
                             CTLValue(0.0)};
  for (const CTLValue& start : values) {
    for (const auto& divide : divisions) {
      CTLValue value(start);
      divide(value);
      EXPECT_TRUE(value.IsNull()) << Text(start);
      EXPECT_EQ(Text(value), "NUL") << Text(start);
    }
  }
}

TEST(CTLValue, NonFiniteResultsMakeTheValueNull) {
  CTLValue value(1e308);
  value *= 10;
  EXPECT_EQ(value.GetType(), TLVT_NULL);
  EXPECT_EQ(Text(value), "NUL");
}

TEST(CTLValue, ArithmeticLeavesMemosAndSharedValuesAlone) {
  CTLValue memo;
  memo.SetMemo(const_cast<char*>("12"), 2);
  int target = 0;
  CTLValue pointer;
  pointer = static_cast<void*>(&target);
  for (CTLValue* value : {&memo, &pointer}) {
    const unsigned short type = value->GetType();
    *value += 5;
    *value *= 2.5;
    *value /= 0;
    *value -= CTLValue("x", kWhole);
    *value *= CTLValue(3);
    EXPECT_EQ(value->GetType(), type);
  }
  EXPECT_EQ(Text(memo), "12");
  memo += "x";  // a text operand turns any value into text first
  EXPECT_EQ(memo.GetType(), TLVT_SHORT_STRING);
  EXPECT_EQ(Text(memo), "12x");
  EXPECT_EQ(pointer.GetPointer(), &target);
}

TEST(CTLValue, AddStringGrowsShortTextsIntoLongOnes) {
  CTLValue value("abcd", kWhole);
  value.AddString("efg");
  EXPECT_EQ(value.GetKind(), TLVT_SHORT_STRING);
  value.AddString("h");
  EXPECT_EQ(value.GetKind(), TLVT_STRING);
  value.AddString("ij");
  EXPECT_EQ(Text(value), "abcdefghij");
  value.AddString(nullptr);
  value.AddString("");
  EXPECT_EQ(Text(value), "abcdefghij");
  value += value;  // the operand is this value's own text
  EXPECT_EQ(Text(value), "abcdefghijabcdefghij");
  value += static_cast<const char*>(value.GetPointer());
  EXPECT_EQ(value.GetDataLength(), 40);

  CTLValue number(5);
  number.AddString("x");
  EXPECT_EQ(Text(number), "5");
}
