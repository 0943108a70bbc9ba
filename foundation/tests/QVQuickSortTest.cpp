/*
 * Tests QovanQuickSort and QovanMergeSort, which sort the records a QVQuickSort descriptor points
 * at, along with the key comparison functions and pairwise predicates they use. Descriptor fills
 * in the data pointer, record size, key offset, key type, inclusive index range and direction.
 * OffsetFor chooses the offset from the key type. Negative key types pick the int, double or
 * TLLong field. Any other type points at the text field, and InOrder then compares that many bytes
 * with strncmp. After a sort the tests check that the sequence numbers still form a set without
 * repeats, and that InOrder agrees with the requested direction.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "file/CTLValue.h"
#include "file/TLLong.h"
#include "util/QVQuickSort.h"

using namespace pendrel;

namespace {

#pragma pack(push, 1)
// Packed to one-byte alignment, so there is no padding between fields. With 4-byte int and 8-byte
// double the offsets are 0, 4, 8, 16 and 24, and sizeof is 28, which is the stride the sorts step
// by.
struct Record {
  int sequence;
  // Records are created value-initialised, so the four bytes after the three text characters and
  // their NUL stay zero.
  int intKey;
  double doubleKey;
  char textKey[8];
  unsigned int tlLongKey;
};
#pragma pack(pop)

// Key type -3 is used only for the CTLValue test below and never reaches OffsetFor.
constexpr short kIntKey = -1;
constexpr short kDoubleKey = -2;
constexpr short kTLLongKey = -4;

// Any code outside the three numeric ones maps to the text field, including the unsorted codes 0,
// -5 and 300 in the no-change test.
short OffsetFor(short keyType) {
  switch (keyType) {
    case kIntKey:
      return offsetof(Record, intKey);
    case kDoubleKey:
      return offsetof(Record, doubleKey);
    case kTLLongKey:
      return offsetof(Record, tlLongKey);
    default:
      return offsetof(Record, textKey);
  }
}

// Low and high are inclusive indices, so 300 records take 0 and 299. Flag 1 requests ascending
// order and 0 descending.
QVQuickSort Descriptor(std::vector<Record>& records, short keyType, int low, int high,
                       bool ascending) {
  QVQuickSort descriptor{};
  descriptor.m_pData = reinterpret_cast<char*>(records.data());
  descriptor.m_nRecordSize = sizeof(Record);
  descriptor.m_nKeyOffset = OffsetFor(keyType);
  descriptor.m_nKeyType = keyType;
  descriptor.m_nLow = low;
  descriptor.m_nHigh = high;
  descriptor.m_nFlags = ascending ? 1 : 0;
  return descriptor;
}

// Keys from small ranges, so ties are frequent.
std::vector<Record> RandomRecords(unsigned int seed, int count) {
  // A fixed seed gives the same records on every call, which the no-change test relies on when it
  // rebuilds its expected order.
  std::mt19937 engine(seed);
  std::uniform_int_distribution<int> small(-5, 5);
  std::vector<Record> records(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    Record& r = records[static_cast<std::size_t>(i)];
    r.sequence = i;
    r.intKey = small(engine);
    // Gives multiples of 0.25 from -1.25 to 1.25.
    r.doubleKey = small(engine) / 4.0;
    // Adding 5 moves the range -5..5 to 0..10, so each of the two trailing characters takes one of
    // 11 values.
    const char text[] = {'k', static_cast<char>('a' + small(engine) + 5),
                         static_cast<char>('0' + small(engine) + 5), 0};
    std::memcpy(r.textKey, text, sizeof text);
    TLLong value;
    value.SetData(small(engine) / 2.0, 1);
    r.tlLongKey = value.m_nValue;
  }
  return records;
}

// Numeric keys are widened to double so InOrder can compare all three kinds the same way. Text
// keys never reach this function.
double KeyOf(const Record& r, short keyType) {
  switch (keyType) {
    case kIntKey:
      return r.intKey;
    case kDoubleKey:
      return r.doubleKey;
    case kTLLongKey: {
      TLLong value;
      value.m_nValue = r.tlLongKey;
      return value.toDouble();
    }
    default:
      return 0;
  }
}

bool InOrder(const std::vector<Record>& records, short keyType, bool ascending) {
  for (std::size_t i = 1; i < records.size(); ++i) {
    const Record& a = records[i - 1];
    const Record& b = records[i];
    // Yields -1, 0 or 1, or the strncmp sign for text.
    const int order =
        keyType > 0
            ? std::strncmp(a.textKey, b.textKey, static_cast<std::size_t>(keyType))
            : (KeyOf(a, keyType) < KeyOf(b, keyType) ? -1 : KeyOf(a, keyType) > KeyOf(b, keyType));
    // Only a pair against the direction fails, so equal neighbours pass in both directions.
    if (ascending ? order > 0 : order < 0) return false;
  }
  return true;
}

std::vector<int> Sequences(const std::vector<Record>& records) {
  std::vector<int> sequences;
  for (const Record& r : records) sequences.push_back(r.sequence);
  return sequences;
}

}  // namespace

TEST(QVQuickSort, BothSortsOrderEveryKeyKindInBothDirections) {
  // A key type of 7 compares seven bytes of text. Each key type gets its own seed, keyType + 100.
  for (const short keyType : {kIntKey, kDoubleKey, kTLLongKey, static_cast<short>(7)}) {
    for (const bool ascending : {true, false}) {
      for (const bool merge : {true, false}) {
        std::vector<Record> records = RandomRecords(static_cast<unsigned int>(keyType + 100), 300);
        QVQuickSort descriptor = Descriptor(records, keyType, 0, 299, ascending);
        if (merge)
          QovanMergeSort(&descriptor);
        else
          QovanQuickSort(&descriptor);
        std::vector<int> sequences = Sequences(records);
        std::sort(sequences.begin(), sequences.end());
        // Sorted sequence numbers must start at 0 and contain no repeat. A record overwritten by
        // another during the moves would show up as a duplicate.
        EXPECT_EQ(sequences.front(), 0);
        EXPECT_EQ(std::adjacent_find(sequences.begin(), sequences.end()), sequences.end())
            << "a permutation";
        EXPECT_TRUE(InOrder(records, keyType, ascending)) << keyType << ascending << merge;
      }
    }
  }
}

TEST(QVQuickSort, SortsTypedValueKeys) {
  // The default-constructed value is null and should sort ahead of every number.
  std::vector<CTLValue> values = {CTLValue(5), CTLValue(), CTLValue(-3), CTLValue(2.5),
                                  CTLValue(0)};
  // Value-initialisation leaves the key offset and low index at 0, so the whole CTLValue is the
  // key.
  QVQuickSort descriptor{};
  descriptor.m_pData = reinterpret_cast<char*>(values.data());
  descriptor.m_nRecordSize = sizeof(CTLValue);
  descriptor.m_nKeyType = -3;
  descriptor.m_nHigh = 4;
  descriptor.m_nFlags = 1;
  QovanQuickSort(&descriptor);
  EXPECT_TRUE(values[0].IsNull());
  std::vector<double> numbers;
  for (std::size_t i = 1; i < values.size(); ++i) numbers.push_back(values[i].GetDouble());
  EXPECT_EQ(numbers, (std::vector<double>{-3, 0, 2.5, 5}));
  // The sort itself sets the key length for this key type, and the test expects 18.
  EXPECT_EQ(descriptor.m_nKeyLength, 18);
}

TEST(QVQuickSort, RangesAndKeyTypesThatSortNothingChangeNothing) {
  struct Case {
    short keyType;
    int low;
    int high;
  } const cases[] = {{kIntKey, 3, 3}, {kIntKey, 5, 2}, {0, 0, 9}, {-5, 0, 9}, {300, 0, 9}};
  for (const Case& c : cases) {
    for (const bool merge : {true, false}) {
      std::vector<Record> records = RandomRecords(7, 10);
      QVQuickSort descriptor = Descriptor(records, c.keyType, c.low, c.high, true);
      if (merge)
        QovanMergeSort(&descriptor);
      else
        QovanQuickSort(&descriptor);
      // Compares against a fresh copy from the same seed, so any reordering fails.
      EXPECT_EQ(Sequences(records), Sequences(RandomRecords(7, 10)))
          << c.keyType << " " << c.low << merge;
    }
  }
}

// Checks stability only for the merge sort in ascending order. The quick sort is not expected to
// keep ties in order.
TEST(QVQuickSort, AscendingMergeSortKeepsEqualKeysInTheirOrder) {
  std::vector<Record> records = RandomRecords(11, 200);
  QVQuickSort descriptor = Descriptor(records, kIntKey, 0, 199, true);
  QovanMergeSort(&descriptor);
  for (std::size_t i = 1; i < records.size(); ++i) {
    if (records[i - 1].intKey == records[i].intKey) {
      EXPECT_LT(records[i - 1].sequence, records[i].sequence);
    }
  }
}

TEST(QVQuickSort, KeyComparisons) {
  const double one = 1.0;
  // A difference of 1e-11 is small enough that CompareDouble treats the two values as equal.
  const double near = 1.0 + 1e-11;
  const double two = 2.0;
  const char* a = reinterpret_cast<const char*>(&one);
  EXPECT_EQ(CompareDouble(a, reinterpret_cast<const char*>(&near), 0), 0);
  EXPECT_LT(CompareDouble(a, reinterpret_cast<const char*>(&two), 0), 0);
  // INT_MIN against INT_MAX would overflow a comparison by subtraction. The test requires the
  // correct sign in both directions.
  const int lowest = INT_MIN;
  const int highest = INT_MAX;
  EXPECT_LT(CompareLong(reinterpret_cast<const char*>(&lowest),
                        reinterpret_cast<const char*>(&highest), 0),
            0);
  EXPECT_GT(CompareLong(reinterpret_cast<const char*>(&highest),
                        reinterpret_cast<const char*>(&lowest), 0),
            0);
  // Bytes compare as unsigned, so 0x80 ranks above 0x7F.
  EXPECT_GT(CompareString("\x80", "\x7F", 1), 0);
  // Only the first three bytes count, so the differing fourth byte is ignored.
  EXPECT_EQ(CompareString("abcX", "abcY", 3), 0);
  EXPECT_LT(CompareString("abcX", "abcY", 4), 0);
  EXPECT_EQ(CompareString("ab\0x", "ab\0y", 4), 0) << "a NUL in a ends the comparison";
  // TLLong values set with different second arguments but the same number must compare equal.
  TLLong half;
  half.SetData(0.5, 1);
  TLLong alsoHalf;
  alsoHalf.SetData(0.50, 2);
  EXPECT_EQ(CompareTLLong(reinterpret_cast<const char*>(&half),
                          reinterpret_cast<const char*>(&alsoHalf), 0),
            0);
}

// Each sort_object pairs a record pointer with its descriptor. The predicates read the key at the
// descriptor's offset, not at the start of the record.
TEST(QVQuickSort, PairwisePredicatesReadTheKeyAtTheOffset) {
  std::vector<Record> records = RandomRecords(3, 2);
  records[0].intKey = 1;
  records[1].intKey = 2;
  records[0].doubleKey = 2.0;
  records[1].doubleKey = 1.0;
  std::strcpy(records[0].textKey, "abc");
  std::strcpy(records[1].textKey, "abd");
  QVQuickSort ints = Descriptor(records, kIntKey, 0, 1, true);
  QVQuickSort doubles = Descriptor(records, kDoubleKey, 0, 1, true);
  // Key type 2 compares only "ab", so neither text predicate holds for "abc" against "abd".
  QVQuickSort texts = Descriptor(records, 2, 0, 1, true);
  using __private::sort_object;
  char* first = reinterpret_cast<char*>(&records[0]);
  char* second = reinterpret_cast<char*>(&records[1]);
  EXPECT_TRUE(__private::long_less_than(sort_object{first, &ints}, sort_object{second, &ints}));
  EXPECT_TRUE(__private::long_bigger_than(sort_object{second, &ints}, sort_object{first, &ints}));
  EXPECT_TRUE(
      __private::double_bigger_than(sort_object{first, &doubles}, sort_object{second, &doubles}));
  EXPECT_FALSE(
      __private::double_less_than(sort_object{first, &doubles}, sort_object{second, &doubles}));
  EXPECT_FALSE(__private::string_less_than(sort_object{first, &texts}, sort_object{second, &texts}))
      << "2 bytes";
  EXPECT_FALSE(
      __private::string_bigger_than(sort_object{first, &texts}, sort_object{second, &texts}));
}
