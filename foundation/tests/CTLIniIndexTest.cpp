/*
 * Tests CTLIniIndex, an ordered index of names with packed 64-bit values. A randomized comparison
 * checks that operations queued with StoreDeferred and RemoveDeferred, then merged by
 * ApplyDeferred, leave the same entries in the same order as Store and Remove applied directly. A
 * second test checks that queued operations never applied are freed with the index, and a third
 * covers removing every name that starts with a prefix. EntriesOf snapshots an index through
 * GetCount and EntryAt, so two indexes compare as plain vectors.
 */
#include "util/xml/CTLIniIndex.h"

#include <gtest/gtest.h>

#include "support/PoolPeakMeter.h"

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace pendrel;

namespace {

using Entries = std::vector<std::pair<std::string, std::uint64_t>>;

// Entries are copied in index order, so comparing two snapshots also checks that both indexes keep
// the same order.
Entries EntriesOf(const CTLIniIndex& index) {
  Entries entries;
  for (int i = 0; i < index.GetCount(); ++i) {
    const char* name = nullptr;
    // EntryAt returns the packed value and hands the name back through its reference argument.
    const std::uint64_t packed = index.EntryAt(i, name);
    entries.emplace_back(name, packed);
  }
  return entries;
}

// One step of the random script; packed is only used when remove is false.
struct Operation {
  std::string name;
  bool remove;
  std::uint64_t packed;
};

// Names of a few lengths that share their starts, so order and equality are both exercised.
std::vector<Operation> RandomOperations(std::mt19937& random, int count) {
  static const char* const names[] = {"A", "B", "AB", "BA", "S@@K", "S@@KEY", "S@@KEZ", "T@@KEY", "S"};
  std::vector<Operation> operations;
  for (int i = 0; i < count; ++i) {
    const std::string name = names[random() % std::size(names)];
    // About one operation in four is a remove, and packed values range from 0 to 999.
    operations.push_back({name, random() % 4 == 0, random() % 1000});
  }
  return operations;
}

}  // namespace

// Collected operations merged at once leave the index as the same operations one after another:
// each name's last operation wins, removes of absent names change nothing, and the index keeps
// its order.
TEST(CTLIniIndex, DeferredOperationsEndAsTheSameOperationsOneAfterAnother) {
  // The fixed seed makes a failing round repeatable, and SCOPED_TRACE names that round.
  std::mt19937 random(228);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    CTLIniIndex deferred;
    CTLIniIndex direct;
    // Three batches per round, so later merges also land on entries left by earlier ones.
    for (int batch = 0; batch < 3; ++batch) {
      for (const Operation& operation : RandomOperations(random, static_cast<int>(random() % 12))) {
        if (operation.remove) {
          deferred.RemoveDeferred(operation.name.c_str());
          direct.Remove(operation.name.c_str());
        } else {
          deferred.StoreDeferred(operation.name.c_str(), operation.packed);
          direct.Store(operation.name.c_str(), operation.packed);
        }
      }
      ASSERT_TRUE(deferred.ApplyDeferred());
      ASSERT_EQ(EntriesOf(deferred), EntriesOf(direct));
    }
  }
}

TEST(CTLIniIndex, OperationsLeftUnappliedGoWithTheIndex) {
  testsupport::PoolPeakMeter meter;
  {
    CTLIniIndex index;
    index.Store("KEPT", 1);
    index.StoreDeferred("NEVER", 2);
    index.RemoveDeferred("KEPT");
    // The queued store and remove are still pending, so only the direct store shows.
    EXPECT_EQ(EntriesOf(index), (Entries{{"KEPT", 1}}));
  }
  // A zero after the scope means the index's destructor released the pool memory held by the
  // queued names.
  EXPECT_EQ(meter.Held(), 0) << "the collected names are freed";
}

TEST(CTLIniIndex, RemovesEveryNameOfAPrefixInOnePass) {
  CTLIniIndex index;
  for (const char* name : {"S", "T", "S@@A", "S@@B", "T@@A", "S@@LONGER", "SX@@A"}) index.Store(name, 7);
  // Only names that begin with exactly S@@ go; S, SX@@A and T@@A do not share that prefix.
  index.RemovePrefixed("S@@");
  EXPECT_EQ(EntriesOf(index), (Entries{{"S", 7}, {"T", 7}, {"T@@A", 7}, {"SX@@A", 7}}));
  // An empty prefix matches every name.
  index.RemovePrefixed("");
  EXPECT_EQ(index.GetCount(), 0);
}
