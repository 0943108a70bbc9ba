#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "file/CTLValue.h"
#include "util/TLStaticBuffer.h"

using namespace pendrel;

namespace {

const unsigned long kWhole = static_cast<unsigned long>(-1);

int Sign(int result) { return result < 0 ? -1 : (result > 0 ? 1 : 0); }

CTLValue Memo(const char* bytes) {
  CTLValue value;
  value.SetMemo(const_cast<char*>(bytes), std::strlen(bytes));
  return value;
}

}  // namespace

TEST(CTLValue, CompareOrdersValuesOfEveryKind) {
  struct Case {
    CTLValue left;
    CTLValue right;
    int sign;
  } const cases[] = {
      {CTLValue(), CTLValue(), 0},
      {CTLValue(INT_MIN), CTLValue(-0.0), 0},  // nulls of any kind are alike
      {CTLValue(), CTLValue(-5), -1},
      {CTLValue(), CTLValue("a", kWhole), -1},
      {CTLValue(-5), CTLValue(), 1},
      {CTLValue(5), CTLValue("5", kWhole), 0},
      {CTLValue(5), CTLValue("abc", kWhole), 1},  // that text's 32-bit view is the null marker
      {CTLValue(1.00000000001), CTLValue(1), 0},
      {CTLValue(1.0001), CTLValue(1), 1},
      {CTLValue("abcdefghij", kWhole), CTLValue("abcdefghi", kWhole), 1},
      {CTLValue("abcdefghi", kWhole), CTLValue("abcdefghij", kWhole), -1},
      {CTLValue("abc", kWhole), CTLValue("abcdefghij", kWhole), -1},
      {CTLValue("abcdefg", kWhole), CTLValue("abcdefgh", kWhole), -1},
      {CTLValue("abc", kWhole), CTLValue("abc", kWhole), 0},
      {CTLValue("abd", kWhole), CTLValue("abc", kWhole), 1},
      {CTLValue("B", kWhole), CTLValue("a", kWhole), -1},  // bytes, case counts
      {Memo("xyz"), Memo("abc"), 0},
      {CTLValue("10", kWhole), CTLValue(9), 1},
      {CTLValue("10", kWhole), CTLValue(9.5), 1},
      {CTLValue(3LL), CTLValue(4), -1},
      {CTLValue(5), CTLValue(5.5), -1},
      {CTLValue(7), CTLValue(7LL), 0},
      {CTLValue(2.5), CTLValue("2.5", kWhole), 0},
      {CTLValue(2.5), Memo("abc"), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sign(c.left.Compare(c.right)), c.sign)
        << c.left.GetString() << " with " << c.right.GetString();
  }
}

TEST(CTLValue, CompareWithPlainOperands) {
  const CTLValue five(5);
  const CTLValue text("12", kWhole);
  const CTLValue none;
  EXPECT_EQ(five.Compare(INT_MIN), 1);  // the operand marker counts as null
  EXPECT_EQ(none.Compare(INT_MIN), 0);
  EXPECT_EQ(none.Compare(3), -1);
  EXPECT_EQ(five.Compare(6), -1);
  EXPECT_EQ(text.Compare(12), 0);
  EXPECT_EQ(five.Compare(static_cast<long long>(INT_MIN)), 1);
  EXPECT_EQ(five.Compare(1LL << 40), -1);
  EXPECT_EQ(CTLValue(1LL << 40).Compare(5), 1);
  EXPECT_EQ(text.Compare(12LL), 0);
  EXPECT_EQ(five.Compare(-0.0), 1);
  EXPECT_EQ(none.Compare(-0.0), 0);
  EXPECT_EQ(five.Compare(5.00000000001), 0);
  EXPECT_EQ(Memo("7.5").Compare(7.5), 0);
  EXPECT_EQ(Memo("7").Compare(7), 0);  // memos compare with integers as equal to anything

  EXPECT_EQ(none.Compare("", kWhole), 0);
  EXPECT_EQ(none.Compare(nullptr, kWhole), 0);
  EXPECT_EQ(none.Compare("a", kWhole), -1);
  EXPECT_EQ(five.Compare("", kWhole), 1);
  EXPECT_EQ(Sign(text.Compare("13", kWhole)), -1);
  EXPECT_EQ(Sign(five.Compare("4", kWhole)), 1);   // read as the number 4
  EXPECT_EQ(Sign(five.Compare("x", kWhole)), 1);
  EXPECT_EQ(Sign(CTLValue("abcdefghij", kWhole).Compare("abcdefghZZ", 8)), 0);
  EXPECT_EQ(Sign(CTLValue("abc", kWhole).Compare("abd", 2)), 0);
  EXPECT_EQ(Memo("abc").Compare("zzz", kWhole), 0);
}

TEST(CTLValue, CompareWithBuffers) {
  TLStaticBuffer buffer;
  EXPECT_EQ(CTLValue().Compare(buffer), 0);
  EXPECT_EQ(CTLValue(5).Compare(buffer), 1);
  buffer.AppendBuffer("abcdefghij", 10);
  EXPECT_EQ(CTLValue().Compare(buffer), -1);
  EXPECT_EQ(CTLValue("abcdefghij", kWhole).Compare(buffer), 0);
  EXPECT_EQ(Sign(CTLValue("abcdefghijk", kWhole).Compare(buffer)), 1);
  EXPECT_EQ(Sign(CTLValue("abc", kWhole).Compare(buffer)), -1);
  EXPECT_EQ(CTLValue(5).Compare(buffer), -1);
  buffer.Release();
  buffer.AppendBuffer("abc\0\0\0\0\0", 8);
  EXPECT_EQ(CTLValue("abc", kWhole).Compare(buffer), 0);
  buffer.Release();
}

TEST(CTLValue, CompareBufferOrdersBytesThenLength) {
  char abc[] = "abc";
  char abd[] = "abd";
  char ab[] = "ab";
  struct Case {
    char* a;
    int lengthA;
    char* b;
    int lengthB;
    int sign;
  } const cases[] = {
      {abc, 3, abd, 3, -1}, {abd, 3, abc, 3, 1}, {abc, 3, ab, 2, 1},
      {ab, 2, abc, 3, -1},  {abc, 3, abc, 3, 0}, {nullptr, 0, nullptr, 0, 0},
      {abc, 0, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sign(CTLValue::CompareBuffer(c.a, c.lengthA, c.b, c.lengthB)), c.sign);
  }
}
