#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "util/TLMergeSort.h"

using namespace pendrel;

namespace {

struct Keyed {
  int key;
  int order;  // first position, to see stability
};

std::vector<Keyed> RandomKeyed(int count, int keyRange, unsigned int seed) {
  std::mt19937 engine(seed);
  std::vector<Keyed> items;
  for (int i = 0; i < count; ++i)
    items.push_back({std::uniform_int_distribution<int>(0, keyRange)(engine), i});
  return items;
}

int CompareKeys(const Keyed& a, const Keyed& b) { return a.key < b.key ? -1 : (a.key > b.key); }

std::vector<int> Orders(const std::vector<Keyed>& items) {
  std::vector<int> orders;
  for (const Keyed& item : items) orders.push_back(item.order);
  return orders;
}

}  // namespace

TEST(TLMergeSort, SortsStablyInBothDirections) {
  for (const int count : {0, 1, 2, 3, 17, 1000}) {
    for (const bool ascending : {true, false}) {
      std::vector<Keyed> items = RandomKeyed(count, 9, static_cast<unsigned int>(count));
      std::vector<Keyed> expected = items;
      std::stable_sort(expected.begin(), expected.end(), [ascending](const Keyed& a, const Keyed& b) {
        return ascending ? a.key < b.key : a.key > b.key;
      });
      TL_MergeSort(items.data(), count, ascending, CompareKeys);
      EXPECT_EQ(Orders(items), Orders(expected)) << count << " items, ascending " << ascending;
    }
  }
}

// A comparison that is no order at all: random answers, or one answer for everything. The sort
// must still only look inside the range and give back a permutation.
TEST(TLMergeSort, StaysInsideTheRangeWhateverTheComparisonAnswers) {
  constexpr int kCount = 5000;
  std::vector<int> records(kCount + 2);
  for (int i = 0; i < kCount + 2; ++i) records[static_cast<std::size_t>(i)] = i;
  const int* first = &records[1];
  const int* last = &records[kCount];
  std::mt19937 engine(38);
  int outside = 0;
  long comparisons = 0;
  const auto check = [&](const int* a, const int* b) {
    ++comparisons;
    if (a < first || a > last || b < first || b > last) ++outside;
  };
  using Answer = int (*)(std::mt19937&);
  const Answer answers[] = {
      [](std::mt19937& e) { return std::uniform_int_distribution<int>(-1, 1)(e); },
      [](std::mt19937&) { return -1; },
      [](std::mt19937&) { return 1; },
      [](std::mt19937&) { return 0; },
  };
  for (const Answer answer : answers) {
    for (const bool ascending : {true, false}) {
      comparisons = 0;
      std::vector<char> work(sizeof(int) * kCount);
      TL_MergeSortRecords(reinterpret_cast<char*>(records.data()), 1, kCount, sizeof(int),
                          work.data(), ascending, [&](const char* a, const char* b) {
                            check(reinterpret_cast<const int*>(a),
                                  reinterpret_cast<const int*>(b));
                            return answer(engine);
                          });
      EXPECT_EQ(outside, 0);
      EXPECT_LE(comparisons, 14L * kCount);  // n log2 n
      EXPECT_EQ(records.front(), 0);
      EXPECT_EQ(records.back(), kCount + 1);
      std::vector<int> sorted(records.begin() + 1, records.end() - 1);
      std::sort(sorted.begin(), sorted.end());
      for (int i = 0; i < kCount; ++i) ASSERT_EQ(sorted[static_cast<std::size_t>(i)], i + 1);
    }
  }
}

TEST(TLMergeSort, SortsFixedSizeRecordsByAKeyInsideThem) {
  // 12-byte records, a 32-bit key at offset 4; only records 1 to 4 are sorted.
  struct Case {
    bool ascending;
    std::vector<int> keys;
  } const cases[] = {
      {true, {9, 1, 3, 3, 4, 0}},
      {false, {9, 4, 3, 3, 1, 0}},
  };
  const std::vector<int> input = {9, 3, 1, 4, 3, 0};
  for (const Case& c : cases) {
    std::vector<char> records(input.size() * 12);
    for (std::size_t i = 0; i < input.size(); ++i) {
      std::memcpy(&records[i * 12 + 4], &input[i], sizeof(int));
      const int tag = static_cast<int>(i);
      std::memcpy(&records[i * 12 + 8], &tag, sizeof(int));
    }
    std::vector<char> work(4 * 12);
    TL_MergeSortRecords(records.data(), 1, 4, 12, work.data(), c.ascending,
                        [](const char* a, const char* b) {
                          int x = 0;
                          int y = 0;
                          std::memcpy(&x, a + 4, sizeof x);
                          std::memcpy(&y, b + 4, sizeof y);
                          return x < y ? -1 : (x > y);
                        });
    std::vector<int> keys;
    std::vector<int> tags;
    for (std::size_t i = 0; i < input.size(); ++i) {
      int key = 0;
      int tag = 0;
      std::memcpy(&key, &records[i * 12 + 4], sizeof key);
      std::memcpy(&tag, &records[i * 12 + 8], sizeof tag);
      keys.push_back(key);
      tags.push_back(tag);
    }
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(tags.front(), 0);
    EXPECT_EQ(tags.back(), 5);
    // The two 3s keep their first order (records 1 and 4).
    const auto firstThree = std::find(keys.begin(), keys.end(), 3) - keys.begin();
    EXPECT_EQ(tags[static_cast<std::size_t>(firstThree)], 1);
    EXPECT_EQ(tags[static_cast<std::size_t>(firstThree) + 1], 4);
  }
}

TEST(TLMergeSort, EmptyOrSingleRangesChangeNothing) {
  std::vector<int> records = {3, 2, 1};
  std::vector<char> work(sizeof(int) * 3);
  const auto compare = [](const char* a, const char* b) {
    return *reinterpret_cast<const int*>(a) - *reinterpret_cast<const int*>(b);
  };
  const std::pair<int, int> ranges[] = {{1, 1}, {2, 1}, {-1, 2}, {0, 0}};
  for (const auto& [low, high] : ranges) {
    TL_MergeSortRecords(reinterpret_cast<char*>(records.data()), low, high, sizeof(int),
                        work.data(), true, compare);
    EXPECT_EQ(records, (std::vector<int>{3, 2, 1})) << low << ".." << high;
  }
  TL_MergeSort<int>(nullptr, 5, true, [](int, int) { return 0; });
}
