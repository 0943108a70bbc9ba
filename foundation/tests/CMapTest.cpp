/*
 * Tests a chained hash map keyed and valued by CString. It checks value replacement, absent keys,
 * growth through the table sizes 193, 389, 769, 1543 and 3079, walk order, copy and move
 * semantics, and that every pooled node comes back on destruction. Walk flattens a map into
 * ordered pairs through ForEach, so a single equality compares contents and order together.
 * KeysSharingABucket finds a colliding key pair that stays in one chain across the first growth.
 * The move and destruction tests watch the node pool through PoolHookRecorder, which counts
 * allocation, release and refusal events.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/PoolHookRecorder.h"
#include "util/CMap.h"

using namespace pendrel;

namespace {

using TextMap = CMap<CString, const char*, CString, const char*>;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Collects entries in the map's own ForEach order, so comparisons check order as well as contents;
// an empty map gives an empty vector.
Entries Walk(const TextMap& map) {
  Entries entries;
  map.ForEach([&](const CString& key, const CString& value) {
    entries.emplace_back(key.c_str(), value.c_str());
  });
  return entries;
}

std::string Key(int i) { return "key" + std::to_string(i); }

// Two keys that share a bucket among 193 and also among 389.
std::pair<std::string, std::string> KeysSharingABucket() {
  // Brute-force search that compares each new key "c<i>" against every earlier one, so the cost is
  // quadratic in the keys tried. The older key is returned first, and an empty pair means no match
  // within 100000 keys, which the caller rejects with ASSERT_FALSE.
  std::vector<std::string> seen;
  for (int i = 0; i < 100000; ++i) {
    const std::string key = "c" + std::to_string(i);
    for (const std::string& other : seen) {
      const unsigned long a = HashKey(key.c_str()), b = HashKey(other.c_str());
      // Agreeing modulo both 193 and 389 keeps the pair in one chain before and after the first
      // growth, so their relative order stays observable in both walks.
      if (a % 193 == b % 193 && a % 389 == b % 389) return {other, key};
    }
    seen.push_back(key);
  }
  return {};
}

}  // namespace

TEST(CMap, SetAtOfAPresentKeyReplacesItsValue) {
  TextMap map;
  map.SetAt("code", "600000");
  // The second SetAt on the same key overwrites in place: the count stays 1 and no duplicate node
  // joins the walk.
  map.SetAt("code", "000001");
  EXPECT_EQ(map.GetCount(), 1);
  CString value;
  ASSERT_EQ(map.Lookup("code", value), 1);
  EXPECT_EQ(value, "000001");
  EXPECT_EQ(Walk(map), (Entries{{"code", "000001"}}));
}

TEST(CMap, LookupAndRemoveKeyOfAbsentKeysChangeNothing) {
  TextMap map;
  CString value = "untouched";
  // A miss returns 0 and leaves the out value as it was, even on a map that has no entries at all.
  EXPECT_EQ(map.Lookup("none", value), 0) << "an empty map";
  EXPECT_EQ(map.RemoveKey("none"), 0);
  map.SetAt("Name", "x");
  EXPECT_EQ(map.Lookup("name", value), 0) << "keys are case-sensitive";
  EXPECT_EQ(value, "untouched");
  EXPECT_EQ(map.RemoveKey("name"), 0);
  EXPECT_EQ(map.GetCount(), 1);
  EXPECT_EQ(map.RemoveKey("Name"), 1);
  EXPECT_EQ(map.GetCount(), 0);
  EXPECT_EQ(map.Lookup("Name", value), 0);
}

TEST(CMap, EveryEntrySurvivesGrowthAlongThePrimeList) {
  TextMap map;
  // Records each distinct table size, starting from the size a fresh map reports (193 per the
  // expectation below); a change is noticed by comparing with the last recorded size.
  std::vector<unsigned long> sizes{map.GetHashTableSize()};
  for (int i = 0; i < 1600; ++i) {
    map.SetAt(Key(i).c_str(), std::to_string(i * 3).c_str());
    if (sizes.back() != map.GetHashTableSize()) sizes.push_back(map.GetHashTableSize());
  }
  // 1600 insertions force four growths, each to the next listed prime, roughly doubling: 193, 389,
  // 769, 1543, 3079.
  EXPECT_EQ(sizes, (std::vector<unsigned long>{193, 389, 769, 1543, 3079}));
  EXPECT_EQ(map.GetCount(), 1600);
  for (int i = 0; i < 1600; ++i) {
    CString value;
    ASSERT_EQ(map.Lookup(Key(i).c_str(), value), 1) << i;
    EXPECT_EQ(value, std::to_string(i * 3).c_str());
  }
  for (int i = 0; i < 1600; i += 2) EXPECT_EQ(map.RemoveKey(Key(i).c_str()), 1);
  EXPECT_EQ(map.GetCount(), 800);
  EXPECT_EQ(map.GetHashTableSize(), 3079u) << "removal never shrinks the table";
}

TEST(CMap, WalksBucketsInOrderAndEachChainFromItsNewestNode) {
  const auto [older, newer] = KeysSharingABucket();
  ASSERT_FALSE(older.empty());
  TextMap map;
  map.SetAt(older.c_str(), "1");
  // Inserting into a non-empty chain puts the new node at its head, so the walk meets newer before
  // older.
  map.SetAt(newer.c_str(), "2");
  EXPECT_EQ(Walk(map), (Entries{{newer, "2"}, {older, "1"}})) << "head insertion";

  // Growth moves each old chain head to tail onto the heads of the new buckets: the pair turns.
  for (int i = 0; map.GetHashTableSize() == 193; ++i) map.SetAt(Key(i).c_str(), "");
  std::vector<std::string> pair;
  // Each key's bucket is recomputed with the new size 389 and must never fall below the previous
  // one, proving buckets are visited in ascending index.
  unsigned long lastBucket = 0;
  for (const auto& [key, value] : Walk(map)) {
    const unsigned long bucket = HashKey(key.c_str()) % 389;
    EXPECT_GE(bucket, lastBucket) << "buckets in ascending index";
    lastBucket = bucket;
    if (key == older || key == newer) pair.push_back(key);
  }
  EXPECT_EQ(pair, (std::vector<std::string>{older, newer}));
}

TEST(CMap, ACopyWalksInTheSameOrderAndOwnsItsEntries) {
  TextMap map;
  for (int i = 0; i < 300; ++i) map.SetAt(Key(i).c_str(), Key(i * 7).c_str());
  // The copy must reproduce the walk order exactly and own its nodes. Later changing key1 in the
  // source leaves the copy's value at Key(1 * 7), "key7".
  TextMap copy(map);
  EXPECT_EQ(Walk(copy), Walk(map));
  map.SetAt("key1", "changed");
  CString value;
  copy.Lookup("key1", value);
  EXPECT_EQ(value, "key7");
  // Copy assignment onto a populated map replaces its entries with the source's, again in the same
  // order.
  copy = map;
  EXPECT_EQ(Walk(copy), Walk(map));
}

TEST(CMap, AMoveHandsTheEntriesOverWithoutMakingAnyAndLeavesTheSourceEmpty) {
  TextMap map;
  for (int i = 0; i < 300; ++i) map.SetAt(Key(i).c_str(), Key(i * 7).c_str());
  const Entries entries = Walk(map);
  // The stored value's address shows that the move transfers nodes instead of building new ones.
  const CString* stored = map.LookupRef("key1");
  // Created after the map is filled, so its allocation count of zero below covers only the move.
  testsupport::PoolHookRecorder hook;
  TextMap moved(std::move(map));
  EXPECT_EQ(hook.Count(TL_HOOK_ALLOCATED), 0);
  EXPECT_EQ(Walk(moved), entries);
  EXPECT_EQ(moved.LookupRef("key1"), stored);
  // The moved-from map is empty yet still usable, as the later SetAt of "again" shows.
  EXPECT_EQ(map.GetCount(), 0);
  EXPECT_EQ(map.LookupRef("key1"), nullptr);
  map.SetAt("again", "1");
  TextMap assigned;
  assigned.SetAt("old", "0");
  // Move assignment drops the target's own entry "old" and takes over the source's nodes, leaving
  // the source empty.
  assigned = std::move(moved);
  EXPECT_EQ(Walk(assigned), entries);
  EXPECT_EQ(assigned.LookupRef("old"), nullptr);
  EXPECT_EQ(moved.GetCount(), 0);
  EXPECT_EQ(Walk(map), (Entries{{"again", "1"}}));
}

TEST(CMap, DestructionReturnsEveryNodeToThePool) {
  testsupport::PoolHookRecorder hook;
  {
    // Uses a second argument-type combination: keys passed as CString& and plain int values.
    CMap<CString, CString&, int, int> map;
    for (int i = 0; i < 400; ++i) {
      CString key(Key(i).c_str());
      map.SetAt(key, i);
    }
    CString key("key5");
    int value = 0;
    ASSERT_EQ(map.Lookup(key, value), 1);
    EXPECT_EQ(value, 5);
  }
  // Every node taken from the pool during the map's life is released when it leaves scope, and the
  // pool refused no request.
  EXPECT_EQ(hook.Count(TL_HOOK_ALLOCATED), hook.Count(TL_HOOK_RELEASED));
  EXPECT_EQ(hook.Count(TL_HOOK_REFUSED), 0);
}
