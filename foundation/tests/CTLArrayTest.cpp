#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "util/CTLArray.h"

using namespace pendrel;

namespace {

template <class T>
std::vector<T> Elements(const CTLArray<T>& array) {
  std::vector<T> elements;
  for (int i = 0; i < array.GetSize(); ++i) elements.push_back(array[i]);
  return elements;
}

}  // namespace

TEST(CTLArray, GrowsByHalfItsCountInStepsOfEight) {
  CTLArray<int> array;
  EXPECT_EQ(array.GetSize(), 0);
  EXPECT_EQ(array.GetCapacity(), 0);
  std::vector<int> capacities;
  for (int i = 0; i < 64; ++i) {
    ASSERT_EQ(array.Add(i), i);
    if (capacities.empty() || capacities.back() != array.GetCapacity())
      capacities.push_back(array.GetCapacity());
  }
  EXPECT_EQ(capacities, (std::vector<int>{8, 16, 24, 40, 64}));
  for (int i = 0; i < 64; ++i) ASSERT_EQ(array[i], i) << "elements survive every growth";
}

TEST(CTLArray, InsertsAndRemovesByIndex) {
  const struct {
    int index;
    std::vector<int> after;
  } inserts[] = {
      {0, {9, 1, 2, 3}},  {1, {1, 9, 2, 3}},
      {3, {1, 2, 3, 9}},  {100, {1, 2, 3, 9}},  // beyond the count: appended
      {-1, {1, 2, 3, 9}},
  };
  for (const auto& c : inserts) {
    CTLArray<int> array;
    for (int v : {1, 2, 3}) array.Add(v);
    EXPECT_EQ(array.InsertAt(c.index, 9), c.index >= 0 && c.index <= 3 ? c.index : 3);
    EXPECT_EQ(Elements(array), c.after) << c.index;
  }

  CTLArray<int> array;
  for (int v : {1, 2, 3, 4}) array.Add(v);
  array.RemoveAt(4);
  array.RemoveAt(-1);
  EXPECT_EQ(Elements(array), (std::vector<int>{1, 2, 3, 4})) << "outside the count: nothing";
  array.RemoveAt(1);
  EXPECT_EQ(Elements(array), (std::vector<int>{1, 3, 4}));
  array.RemoveAll();
  EXPECT_EQ(array.GetSize(), 0);
  EXPECT_EQ(array.GetCapacity(), 0);
}

TEST(CTLArray, AFullArrayRefusesAnInsertionAndStaysIntact) {
  CTLArray<std::uint16_t> array;
  for (int i = 0; i < CTLArray<std::uint16_t>::kMaxCount; ++i)
    ASSERT_EQ(array.Add(static_cast<std::uint16_t>(i)), i);
  EXPECT_EQ(array.GetSize(), 32767);
  EXPECT_EQ(array.GetCapacity(), 32767);
  EXPECT_EQ(array.Add(1), -1);
  EXPECT_EQ(array.InsertAt(0, 1), -1);
  EXPECT_EQ(array.GetSize(), 32767) << "the 16-bit count does not wrap";
  EXPECT_EQ(array[0], 0);
  EXPECT_EQ(array[32766], 32766);
  EXPECT_FALSE(array.SetSize(32768));
  EXPECT_EQ(array.GetSize(), 32767);
}

TEST(CTLArray, HoldsPointersAtAlignedAddresses) {
  int values[20] = {};
  CTLArray<int*> array;
  for (int& v : values) array.Add(&v);
  array.InsertAt(5, nullptr);
  for (int i = 0; i < array.GetSize(); ++i)
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&array[i]) % alignof(int*), 0u) << i;
  EXPECT_EQ(array[5], nullptr);
  EXPECT_EQ(array[6], &values[5]);
}

TEST(CTLArray, SetSizeKeepsTheBytesOfTheBlock) {
  CTLArray<unsigned char> bytes;
  ASSERT_TRUE(bytes.SetSize(3));
  EXPECT_EQ(Elements(bytes), (std::vector<unsigned char>{0, 0, 0})) << "new room is zero";
  bytes[2] = 7;
  ASSERT_TRUE(bytes.SetSize(1));
  ASSERT_TRUE(bytes.SetSize(3));
  EXPECT_EQ(bytes[2], 7);
}
