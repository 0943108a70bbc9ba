/*
 * Tests CTLMap, an array of fixed-size records kept in key order, and the typed maps built on it.
 * ProbedMap stores 12-byte records keyed by their first 4 bytes. Its compare function logs each
 * probed key, so tests can see where FindRecord starts and how the array grows. Keys walks a
 * string map in stored order. Further tests check each typed map's ordering, replacement and
 * removal, and that every copied string goes back to the memory pool.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "mem/CTLMemoryPool.h"
#include "support/PoolHookRecorder.h"
#include "util/CTLMap.h"
#include "util/CTLMapDWORDToString.h"
#include "util/CTLMapFixStringToPtr.h"
#include "util/CTLMapPtrToPtr.h"
#include "util/CTLMapStringToPtr.h"
#include "util/CTLMapStringToString.h"
#include "util/CTLMapWordToPtr.h"
#include "util/TLMapCompare.h"

using namespace pendrel;

namespace {

void* Value(std::uintptr_t v) { return reinterpret_cast<void*>(v); }

// A map of 32-bit keys whose compare function records the keys it probes.
class ProbedMap : public CTLMap {
 public:
  explicit ProbedMap(short growStep) : CTLMap(12, growStep) { m_pfnCompare = &Probe; }
  void Add(unsigned int key) { InsertAt(-1, &key, sizeof(key), nullptr); }
  // Capacity is the buffer size in bytes divided by the 12-byte record size.
  int Capacity() const {
    int bytes = 0;
    GetDataBuffer(bytes);
    return bytes / 12;
  }
  static std::vector<unsigned int>& Probes() {
    static std::vector<unsigned int> probes;
    return probes;
  }

 private:
  // The first 4 bytes of the record are logged as the probed key before CompLong compares it.
  static int Probe(char* record, void* key, int length) {
    unsigned int probed;
    std::memcpy(&probed, record, sizeof(probed));
    Probes().push_back(probed);
    return CompLong(record, key, length);
  }
};

std::vector<std::string> Keys(const CTLMapStringToPtr& map) {
  std::vector<std::string> keys;
  for (int i = 0; i < map.GetCount(); ++i) {
    const char* key = nullptr;
    map.GetAt(i, key);
    keys.emplace_back(key);
  }
  return keys;
}

}  // namespace

TEST(CTLMap, FindRecordStartsAtTheHintOrInTheMiddle) {
  ProbedMap map(4);
  for (unsigned int key : {10u, 20u, 30u, 40u, 50u}) map.Add(key);
  const struct {
    unsigned int key;
    int hint;
    bool found;
    unsigned int firstProbe;
    int index;  // found at, or the insertion index
  } cases[] = {
      {40, 3, true, 40, 3},                           // the hint hits at once
      {20, 4, true, 50, 1},   {40, -1, true, 30, 3},  // outside: the middle, (5 - 1) / 2
      {40, 5, true, 30, 3},   {5, 99, false, 30, 0},  // before all: insertion index 0
      {60, -3, false, 30, 5},                         // after all: insertion index = count
      {35, 7, false, 30, 3},
  };
  // A hint inside 0 to count-1 is probed first (hint 4 probes 50). A hint outside that range
  // starts at the middle record, index 2, which holds 30. On return the hint holds the found
  // index, or else the insertion index: 35 would go at 3.
  for (const auto& c : cases) {
    ProbedMap::Probes().clear();
    int hint = c.hint;
    char* record = map.FindRecord(DwordSearchKey(c.key), 4, &hint);
    EXPECT_EQ(record != nullptr, c.found) << c.key;
    ASSERT_FALSE(ProbedMap::Probes().empty());
    EXPECT_EQ(ProbedMap::Probes().front(), c.firstProbe) << c.key << " hint " << c.hint;
    EXPECT_EQ(hint, c.index) << c.key;
  }
  ProbedMap empty(4);
  int hint = 17;
  EXPECT_EQ(empty.FindRecord(DwordSearchKey(1), 4, &hint), nullptr);
  EXPECT_EQ(hint, 17) << "no records: the hint is left alone";
}

TEST(CTLMap, GrowsByItsGrowStepAndKeepsRecordsInOrder) {
  ProbedMap map(4);
  for (unsigned int key : {1u, 2u, 3u, 4u}) map.Add(key);
  EXPECT_EQ(map.Capacity(), 4);
  map.Add(5);
  EXPECT_EQ(map.Capacity(), 8);
  // Eight records of 12 bytes, plus 36 bytes beyond them.
  EXPECT_EQ(map.GetAllocMemory(), 8 * 12 + 36);
  for (unsigned int key : {1u, 3u, 5u})
    EXPECT_NE(map.FindRecord(DwordSearchKey(key), 4, nullptr), nullptr);
  // DeleteAt returns the count left.
  EXPECT_EQ(map.DeleteAt(0), 4);
  EXPECT_EQ(map.Capacity(), 8) << "removal never shrinks";
  EXPECT_EQ(map.InsertAt(0, nullptr, 4, nullptr), 4) << "a null key inserts nothing";
  EXPECT_EQ(map.AllocBuffer(0), 1);
  EXPECT_EQ(map.AllocBuffer(-6), 1);
  // A negative size shrinks the capacity by that many records: 8 - 6 = 2.
  EXPECT_EQ(map.Capacity(), 2);
  EXPECT_EQ(map.GetCount(), 2) << "records beyond the capacity are dropped";
  // A further 2 - 2 leaves no room, so every record goes.
  EXPECT_EQ(map.AllocBuffer(-2), 0);
  EXPECT_EQ(map.GetCount(), 0);
  map.RemoveAll();
  EXPECT_EQ(map.AllocBuffer(0), 0);
}

// A fixed step would copy the whole array every few inserts (its count squared in all): past the
// step the array grows by half, so a hundred thousand records take a few dozen copies.
TEST(CTLMap, GrowsByHalfItsCapacityOnceThatPassesTheGrowStep) {
  ProbedMap map(4);
  std::vector<int> capacities;
  for (unsigned int key = 1; key <= 100000; ++key) {
    map.Add(key);
    if (capacities.empty() || capacities.back() != map.Capacity()) capacities.push_back(map.Capacity());
  }
  // 4, 8 and 12 come from the step of 4; past that, 12 + 12 / 2 = 18 and 18 + 18 / 2 = 27.
  EXPECT_EQ(std::vector<int>(capacities.begin(), capacities.begin() + 5), (std::vector<int>{4, 8, 12, 18, 27}));
  EXPECT_LE(capacities.size(), 30u);
  EXPECT_LE(map.Capacity(), 150000);
  EXPECT_EQ(map.GetCount(), 100000);
  EXPECT_NE(map.FindRecord(DwordSearchKey(77777), 4, nullptr), nullptr);
}

TEST(CTLMapStringToPtr, OrdersByLengthThenBytesCaseSensitively) {
  CTLMapStringToPtr map(4);
  for (const char* key : {"b", "aa", "a", "B", "ab"}) map.SetAt(key, Value(std::strlen(key)));
  // Shorter keys sort first; among keys of one length bytes decide, so B (0x42) comes before a and
  // b.
  EXPECT_EQ(Keys(map), (std::vector<std::string>{"B", "a", "b", "aa", "ab"}));
  void* value = Value(99);
  // Case matters, so A misses and value is left as it was.
  EXPECT_EQ(map.Lookup("A", value), 0);
  EXPECT_EQ(value, Value(99));
  // Each key counts its length plus its terminator: three 1-character keys at 2 each, two
  // 2-character keys at 3.
  EXPECT_EQ(map.GetDataAllocMemory(), 2 + 2 + 2 + 3 + 3);
}

// Every typed map: insert, replace, look up, walk, remove, remove again.
TEST(CTLMap, TypedMapsStoreReplaceAndRemove) {
  {
    CTLMapPtrToPtr map(3);
    int a = 0, b = 0;
    // Ordering the two addresses lets the test predict where each key sorts; the null key comes
    // first of all.
    void* low = &a < &b ? static_cast<void*>(&a) : &b;
    void* high = &a < &b ? static_cast<void*>(&b) : &a;
    map.SetAt(high, Value(1));
    map.SetAt(low, Value(2));
    map.SetAt(nullptr, Value(3));
    // Setting high again replaces its value, so the count stays at 3.
    map.SetAt(high, Value(4));
    EXPECT_EQ(map.GetCount(), 3);
    void* key = Value(1);
    EXPECT_EQ(map.GetAt(0, key), Value(3));
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(map.GetAt(2, key), Value(4));
    EXPECT_EQ(key, high);
    EXPECT_EQ(map.RemoveKey(low), Value(2));
    EXPECT_EQ(map.RemoveKey(low), nullptr);
    EXPECT_EQ(map.GetCount(), 2);
  }
  {
    CTLMapWordToPtr map(2);
    for (unsigned short key : {65535, 0, 300, 7}) map.SetAt(key, Value(key + 1u));
    map.SetAt(7, Value(70));
    std::vector<unsigned short> keys;
    for (int i = 0; i < map.GetCount(); ++i) {
      unsigned short key = 0;
      map.GetAt(i, key);
      keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<unsigned short>{0, 7, 300, 65535}));
    void* value = nullptr;
    ASSERT_EQ(map.Lookup(7, value), 1);
    EXPECT_EQ(value, Value(70));
    ASSERT_EQ(map.Lookup(65535, value), 1);
    EXPECT_EQ(value, Value(65536)) << "the unaligned value of a 10-byte record";
    EXPECT_EQ(map.RemoveKey(300), Value(301));
    EXPECT_EQ(map.RemoveKey(300), nullptr);
  }
  {
    CTLMapDWORDToString map(5);
    map.SetAt(4294967295u, "max");
    map.SetAt(0, "zero");
    map.SetAt(0, "nought");
    // A null value is stored, and looks up as an empty string.
    map.SetAt(12, nullptr);
    EXPECT_EQ(map.GetCount(), 3);
    unsigned int key = 1;
    EXPECT_STREQ(map.GetAt(0, key), "nought");
    EXPECT_EQ(key, 0u);
    EXPECT_STREQ(map.GetAt(2, key), "max");
    EXPECT_EQ(key, 4294967295u);
    CString text;
    ASSERT_EQ(map.Lookup(12, text), 1);
    EXPECT_EQ(text, "");
    EXPECT_EQ(map.RemoveKey(4294967295u), "max");
    // Removing an absent key returns an empty string.
    EXPECT_EQ(map.RemoveKey(4294967295u), "");
    EXPECT_EQ(map.Lookup(4294967295u, text), 0);
  }
}

TEST(CTLMapStringToString, CopiesKeysAndValuesAndFreesEveryCopy) {
  testsupport::PoolHookRecorder hook;
  {
    CTLMapStringToString map(2);
    std::string key = "code";
    std::string value = "600000";
    map.SetAt(key.c_str(), value.c_str());
    // The map keeps its own copies, so changing the source strings afterwards does not change the
    // stored entry.
    key[0] = 'm';
    value[0] = '9';
    CString found;
    ASSERT_EQ(map.Lookup("code", found), 1);
    EXPECT_EQ(found, "600000");
    map.SetAt("code", "000001");  // the old value copy is freed
    for (int i = 0; i < 9; ++i) map.SetAt(std::to_string(i).c_str(), "v");
    EXPECT_EQ(map.GetCount(), 10);
    // Each string counts its length plus a terminator: code and 000001 give 4 + 6 + 2, and each
    // digit key with v gives 1 + 1 + 2.
    EXPECT_EQ(map.GetDataAllocMemory(), 4 + 6 + 2 + 9 * (1 + 1 + 2));
    const char* firstKey = nullptr;
    EXPECT_STREQ(map.GetAt(0, firstKey), "v");
    EXPECT_STREQ(firstKey, "0");
    EXPECT_EQ(map.RemoveKey("code"), "000001");
    EXPECT_EQ(map.RemoveKey("code"), "");
    EXPECT_EQ(map.RemoveKey(nullptr), "");
    int bytes = 0;
    map.GetDataBuffer(bytes);
    ASSERT_EQ(bytes / 16, 13) << "grown 2, 4, 6, 9, 13";
    // Shrinking by 10 leaves room for 13 - 10 = 3 records, and the string copies of the records
    // cut off are freed.
    EXPECT_EQ(map.AllocBuffer(-10), 1) << "records cut off free their copies";
    EXPECT_EQ(map.GetCount(), 3);
    map.SetAt("kept", "until destruction");
  }
  std::set<void*> live;
  // Every allocated block must later be released, and no pool request may have been refused.
  for (const auto& record : hook.Records()) {
    if (record.event == TL_HOOK_ALLOCATED) live.insert(record.block);
    if (record.event == TL_HOOK_RELEASED) live.erase(record.block);
  }
  EXPECT_TRUE(live.empty()) << live.size() << " pool blocks were not released";
  EXPECT_EQ(hook.Count(TL_HOOK_REFUSED), 0);
}

TEST(CTLMapFixStringToPtr, RefusesKeysThatDoNotFitTheKeyLength) {
  // Keys of 8 bytes, terminator included, and a grow step of 30 records.
  CTLMapFixStringToPtr map(8, 30);
  map.SetAt("abcdefg", Value(1));   // 7 bytes: fits with its terminator
  map.SetAt("abcdefgh", Value(2));  // 8 bytes: would be stored cut to abcdefg
  EXPECT_EQ(map.GetCount(), 1);
  void* value = nullptr;
  EXPECT_EQ(map.Lookup("abcdefgh", value), 0) << "a longer key never finds its prefix";
  ASSERT_EQ(map.Lookup("abcdefg", value), 1);
  EXPECT_EQ(value, Value(1));
  EXPECT_EQ(map.RemoveKey("abcdefgh"), nullptr);
  EXPECT_EQ(map.GetCount(), 1);
  const char* key = nullptr;
  EXPECT_EQ(map.GetAt(0, key), Value(1));
  EXPECT_STREQ(key, "abcdefg");
  EXPECT_EQ(map.RemoveKey("abcdefg"), Value(1));
  EXPECT_EQ(map.RemoveKey(nullptr), nullptr);
}

TEST(CTLMapFixStringToPtr, SetStringLenAppliesOnlyBeforeTheFirstRecord) {
  const std::string longest(31, 's');
  CTLMapFixStringToPtr map(8, 30);
  // Before the first record, the key length becomes 32; a grow step of 0 keeps 30.
  map.SetStringLen(32, 0);
  map.SetAt(longest.c_str(), Value(31));
  map.SetAt((longest + "t").c_str(), Value(32));
  EXPECT_EQ(map.GetCount(), 1);
  int bytes = 0;
  map.GetDataBuffer(bytes);
  EXPECT_EQ(bytes, 30 * 40) << "grow step 30 kept (0 changes nothing), records of 32 + 8";
  map.SetStringLen(64, 4);
  // Once the array exists, SetStringLen changes nothing, so the 32-character key is still refused.
  map.SetAt((longest + "t").c_str(), Value(32));
  EXPECT_EQ(map.GetCount(), 1) << "the array exists: the key length stays 32";
  void* value = nullptr;
  ASSERT_EQ(map.Lookup(longest.c_str(), value), 1);
  EXPECT_EQ(value, Value(31));
}
