/*
 * Tests CTLMapDWORDToRefPtr, a map from unsigned 32-bit keys to reference-counted objects. Context
 * adds each of its destructions to a shared atomic and exposes its reference count. With these,
 * each test checks when the map takes, hands over and drops references: replacing a key, looking
 * one up, removing it, clearing the map and destroying it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <vector>

#include "util/CTLMapDWORDToRefPtr.h"

using namespace pendrel;

namespace {

class Context : public EnableRefPtr<Context*> {
 public:
  Context(std::atomic<int>& deletions, int id) : deletions_(deletions), id_(id) {}
  // Each destruction increments the shared count, which is how tests see a reference dropped to
  // zero.
  ~Context() override { ++deletions_; }
  int Id() const { return id_; }
  long Count() const { return RefCount(); }

 private:
  std::atomic<int>& deletions_;
  int id_;
};

using ContextMap = CTLMapDWORDToRefPtr<Context>;

}  // namespace

TEST(CTLMapDWORDToRefPtr, SecondSetAtOfAKeyReleasesTheFirstObject) {
  std::atomic<int> deletions{0};
  ContextMap map;
  // A raw new object passed to SetAt starts with the map's reference as its only one.
  map.SetAt(7, new Context(deletions, 1));
  map.SetAt(7, new Context(deletions, 2));
  // Replacing key 7 releases the first object, and its last reference deletes it.
  EXPECT_EQ(deletions.load(), 1);
  EXPECT_EQ(map.GetCount(), 1);
  CTLRefPtr<Context> found;
  ASSERT_EQ(map.Lookup(7, found), 1);
  EXPECT_EQ(found->Id(), 2);
  EXPECT_EQ(found->Count(), 2) << "the map's reference and ours";
}

TEST(CTLMapDWORDToRefPtr, KeysAreUnsignedAndWalkInAscendingOrder) {
  std::atomic<int> deletions{0};
  ContextMap map;
  // Keys at both ends and at the high bit; the walk must order them as unsigned values, not
  // signed.
  const unsigned int keys[] = {4294967295u, 1u, 2147483648u, 0u};
  for (unsigned int key : keys)
    map.SetAt(key, new Context(deletions, static_cast<int>(key % 1000)));
  for (unsigned int key : keys) {
    CTLRefPtr<Context> found;
    EXPECT_EQ(map.Lookup(key, found), 1) << key;
    EXPECT_NE(static_cast<Context*>(found), nullptr) << key;
  }
  std::vector<unsigned int> walked;
  for (int i = 0; i < map.GetCount(); ++i) {
    unsigned int key = 0;
    EXPECT_NE(static_cast<Context*>(map.GetAt(i, key)), nullptr);
    walked.push_back(key);
  }
  EXPECT_EQ(walked, (std::vector<unsigned int>{0u, 1u, 2147483648u, 4294967295u}));
  CTLRefPtr<Context> untouched(new Context(deletions, 99));
  // A miss returns 0 and leaves the caller's pointer as it was.
  EXPECT_EQ(map.Lookup(5, untouched), 0);
  EXPECT_EQ(untouched->Id(), 99);
}

TEST(CTLMapDWORDToRefPtr, RemoveKeyHandsOverTheLastReference) {
  std::atomic<int> deletions{0};
  ContextMap map;
  map.SetAt(3, new Context(deletions, 3));
  {
    // RemoveKey hands the map's reference to removed, so nothing is deleted until removed goes out
    // of scope.
    CTLRefPtr<Context> removed = map.RemoveKey(3);
    EXPECT_EQ(map.GetCount(), 0);
    EXPECT_EQ(deletions.load(), 0);
    ASSERT_NE(static_cast<Context*>(removed), nullptr);
    EXPECT_EQ(removed->Count(), 1);
    EXPECT_EQ(static_cast<Context*>(map.RemoveKey(3)), nullptr) << "absent now";
  }
  EXPECT_EQ(deletions.load(), 1);
}

TEST(CTLMapDWORDToRefPtr, RemoveAllAndDestructionDropTheMapsReferences) {
  std::atomic<int> deletions{0};
  CTLRefPtr<Context> kept(new Context(deletions, 0));
  {
    ContextMap map;
    for (unsigned int key = 0; key < 12; ++key) map.SetAt(key, new Context(deletions, 1));
    map.SetAt(100, kept);
    // The twelve objects owned only by the map are deleted, and kept falls back to its single
    // outside reference.
    map.RemoveAll();
    EXPECT_EQ(deletions.load(), 12);
    EXPECT_EQ(kept->Count(), 1);
    map.SetAt(1, new Context(deletions, 1));
    map.SetAt(2, kept);
  }
  // Destroying the map deletes the one object it still owned alone, the thirteenth, while kept
  // survives.
  EXPECT_EQ(deletions.load(), 13);
  EXPECT_EQ(kept->Count(), 1);
}
