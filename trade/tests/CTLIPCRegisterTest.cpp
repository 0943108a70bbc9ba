#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "IPCTestEnvironment.h"
#include "clientinterface/CIPCProcessMutex.h"
#include "clientinterface/CTLIPCRegister.h"
#include "clientinterface/IPCNames.h"
#include "mem/TLShareMem.h"
#include "support/ForkRunner.h"
#include "support/ResultPipe.h"

namespace {

struct Entry {
  unsigned int pid;
  unsigned int parent;
  const char* mark;
};

class CTLIPCRegister : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!env_.Unavailable().empty()) GTEST_SKIP() << env_.Unavailable();
    ASSERT_EQ(reg_.Create(), 0);
  }

  std::vector<unsigned int> AddAll(const std::vector<Entry>& entries) {
    std::vector<unsigned int> keys;
    for (const Entry& entry : entries) {
      IPCRegRecord record{};
      EXPECT_EQ(reg_.Add(entry.pid, entry.parent, entry.mark, 0, record), 0);
      keys.push_back(record.wRegKey);
    }
    return keys;
  }

  std::vector<IPCRegRecord> Records() {
    std::vector<IPCRegRecord> records;
    reg_.query_for_each([&](IPCRegRecord& record, int) {
      records.push_back(record);
      return 0;
    });
    return records;
  }

  std::vector<unsigned int> Query(unsigned int pid, const char* mark, unsigned int flags) {
    const int count = reg_.Query(pid, mark, nullptr, 0, flags);
    std::vector<unsigned int> keys(static_cast<std::size_t>(std::max(count, 0)));
    EXPECT_EQ(reg_.Query(pid, mark, keys.data(), count, flags), count);
    return keys;
  }

  IPCTestEnvironment env_;
  ::CTLIPCRegister reg_;
};

TEST_F(CTLIPCRegister, AFreshRegisterMakesTheBlockAndHandsOutKeysFromOne) {
  void* block = pendrel::TL_AllocShareMem(0, IPC_RegisterName().c_str());
  ASSERT_NE(block, nullptr);
  int16_t head[4];
  std::memcpy(head, block, sizeof(head));
  EXPECT_EQ(head[0], 1024);
  EXPECT_EQ(head[1], 16);
  EXPECT_EQ(head[2], 32);
  EXPECT_EQ(head[3], 0);
  const std::vector<unsigned int> keys = AddAll({{100, 1, "alpha"}, {200, 1, "alpha"}});
  EXPECT_EQ(keys, (std::vector<unsigned int>{1, 2}));
  std::memcpy(head, block, sizeof(head));
  EXPECT_EQ(head[3], 2);
  pendrel::TL_DeleteShareMem(block);
  EXPECT_EQ(reg_.Create(), -1);
}

TEST_F(CTLIPCRegister, TheThirtySecondAddFindsTheTableFull) {
  for (unsigned int i = 0; i < 31; ++i) {
    IPCRegRecord record{};
    ASSERT_EQ(reg_.Add(static_cast<unsigned int>(getpid()), 1, "full", 0, record), 0);
  }
  IPCRegRecord record{};
  EXPECT_EQ(reg_.Add(2000, 1, "full", 0, record), -4);
  EXPECT_EQ(Records().size(), 31u);
}

TEST_F(CTLIPCRegister, RemovingAMiddleRecordClosesTheGapAndItsChildrenTakeItsParent) {
  const std::vector<unsigned int> keys =
      AddAll({{100, 1, "a"}, {200, 100, "b"}, {300, 200, "c"}, {400, 200, "d"}});
  ASSERT_EQ(reg_.Del(keys[1]), 0);
  const std::vector<IPCRegRecord> records = Records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].dwProcessID, 100u);
  EXPECT_EQ(records[1].dwProcessID, 300u);
  EXPECT_EQ(records[2].dwProcessID, 400u);
  EXPECT_EQ(records[1].dwParentPID, 100u);
  EXPECT_EQ(records[2].dwParentPID, 100u);
  EXPECT_EQ(records[1].wRegKey, keys[2]);
  EXPECT_EQ(reg_.Del(keys[1]), -7);
}

TEST_F(CTLIPCRegister, QueriesSelectByModeMarkAndFirstOrLast) {
  AddAll({{10, 1, "alpha"},
          {20, 10, "beta"},
          {30, 10, "alpha"},
          {40, 20, "alpha"},
          {10, 1, "beta"},
          {50, 0, "gamma"}});
  const unsigned int first = ::CTLIPCRegister::QUERY_FIRST_ONLY;
  const unsigned int last = ::CTLIPCRegister::QUERY_LAST_ONLY;
  struct Case {
    unsigned int pid;
    const char* mark;
    unsigned int flags;
    std::vector<unsigned int> keys;
  } cases[] = {
      {0, "", 0, {1, 2, 3, 4, 5, 6}},
      {0, nullptr, 0, {1, 2, 3, 4, 5, 6}},
      {0, "alpha", 0, {1, 3, 4}},
      {0, "", last, {6}},
      {0, "", first, {1}},
      {0, "", first | last, {1}},
      {0, "delta", 0, {}},
      {20, "", 1, {1, 5}},       // the parent of 20 is 10, registered twice
      {20, "alpha", 1, {1}},
      {10, "", 1, {}},           // its parent 1 is not registered
      {99, "", 1, {}},           // not registered at all
      {50, "", 1, {1, 2, 3, 4, 5, 6}},  // parent 0: every record of the mark
      {10, "", 2, {2, 3}},
      {10, "alpha", 2, {3}},
      {0, "beta", 3, {2, 5}},
      {10, "", 3, {1, 5}},
      {10, "", 4, {}},
      {10, "", 15, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Query(c.pid, c.mark, c.flags), c.keys)
        << "pid " << c.pid << " mark " << (c.mark ? c.mark : "(null)") << " flags " << c.flags;
}

TEST_F(CTLIPCRegister, KeysAreCopiedOnlyWhenTheyAllFit) {
  AddAll({{10, 1, "m"}, {20, 1, "m"}, {30, 1, "m"}});
  unsigned int keys[2] = {77, 77};
  EXPECT_EQ(reg_.Query(0, "m", keys, 2, 0), 3);
  EXPECT_EQ(keys[0], 77u);
  EXPECT_EQ(keys[1], 77u);
}

TEST_F(CTLIPCRegister, LongMarksAreKeptAndComparedOnTheirFirstSixteenBytes) {
  AddAll({{10, 1, "ABCDEFGHIJKLMNOPqrs"}, {20, 1, "ABCDEFGHIJKLMNO"}});
  const std::vector<IPCRegRecord> records = Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(std::string(records[0].szProductMark, 16), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(records[0].dwEndpointID, 0u);
  EXPECT_EQ(Query(0, "ABCDEFGHIJKLMNOPxyz", 0), (std::vector<unsigned int>{1}));
  EXPECT_EQ(Query(0, "ABCDEFGHIJKLMNOP", 0), (std::vector<unsigned int>{1}));
  EXPECT_EQ(Query(0, "ABCDEFGHIJKLMNO", 0), (std::vector<unsigned int>{2}));
}

TEST_F(CTLIPCRegister, ALookupOfAnEndedProcessGivesMinusSevenAndDropsItsRecord) {
  // The child is reaped, so its pid names no process any more.
  const int ended = testsupport::StartInChild([] { return 0; });
  ASSERT_TRUE(testsupport::WaitForChild(ended).Exited());
  IPCRegRecord own{}, gone{}, out{};
  ASSERT_EQ(reg_.Add(static_cast<unsigned int>(getpid()), 1, "live", 8111, own), 0);
  ASSERT_EQ(reg_.Add(static_cast<unsigned int>(ended), 1, "dead", 8112, gone), 0);
  EXPECT_EQ(reg_.Query(gone.wRegKey, out), -7);
  EXPECT_EQ(Records().size(), 1u);
  ASSERT_EQ(reg_.Query(own.wRegKey, out), 0);
  EXPECT_EQ(out.dwEndpointID, 8111u);
  EXPECT_EQ(std::string(out.szProductMark), "live");

  ASSERT_EQ(reg_.Add(static_cast<unsigned int>(ended), 1, "dead", 8112, gone), 0);
  EXPECT_EQ(reg_.GetRecordByRegKey(gone.wRegKey), nullptr);
  EXPECT_EQ(reg_.FindRecordByRegKey(gone.wRegKey), -1);
  EXPECT_NE(reg_.GetRecordByRegKey(own.wRegKey), nullptr);
}

TEST_F(CTLIPCRegister, TwoProcessesAddingAtOnceGetDifferentKeysAndKeepBothRecords) {
  constexpr int kPerChild = 15;
  constexpr int kChurn = 50000;
  testsupport::ResultPipe go;
  auto adder = [&go](unsigned int pid) {
    return [&go, pid] {
      ::CTLIPCRegister reg;
      char ready = 0;
      if (reg.Create() != 0 || !go.ReceiveValue(ready)) return 2;
      // Churn first, so the two processes overlap for long enough to collide without a lock.
      for (int i = 0; i < kChurn; ++i) {
        IPCRegRecord record{};
        if (reg.Add(pid, 1, "churn", 0, record) != 0 || reg.Del(record.wRegKey) != 0) return 3;
      }
      for (int i = 0; i < kPerChild; ++i) {
        IPCRegRecord record{};
        if (reg.Add(pid, 1, "race", 0, record) != 0) return 1;
      }
      return 0;
    };
  };
  const int first = testsupport::StartInChild(adder(getpid()));
  const int second = testsupport::StartInChild(adder(getppid()));
  ASSERT_TRUE(go.Send("go", 2));
  EXPECT_EQ(testsupport::WaitForChild(first).ExitCode(), 0);
  EXPECT_EQ(testsupport::WaitForChild(second).ExitCode(), 0);
  const std::vector<IPCRegRecord> records = Records();
  ASSERT_EQ(records.size(), 2u * kPerChild);
  std::set<unsigned int> keys;
  for (const IPCRegRecord& record : records) keys.insert(record.wRegKey);
  EXPECT_EQ(keys.size(), 2u * kPerChild);
}

TEST_F(CTLIPCRegister, AHeadWhoseSizesDoNotFitTheBlockLeavesNoRoom) {
  void* block = pendrel::TL_AllocShareMem(0, IPC_RegisterName().c_str());
  ASSERT_NE(block, nullptr);
  const int16_t sizes[][3] = {{1024, 16, 8}, {30000, 16, 32}, {1024, 4, 32}, {1024, 16, 0}};
  for (const auto& size : sizes) {
    std::memcpy(block, size, sizeof(size));
    IPCRegRecord record{};
    EXPECT_EQ(reg_.Add(10, 1, "x", 0, record), -4) << size[0] << " " << size[1] << " " << size[2];
    EXPECT_EQ(reg_.Query(0, "", nullptr, 0, 0), 0);
  }
  pendrel::TL_DeleteShareMem(block);
}

// A whole block as a process killed at some point could leave it: head sizes, count, records.
struct Damage {
  const char* what;
  int16_t blockSize, headSize, recordSize, count;
  std::vector<IPCRegRecord> records;
  bool diedInTheLock;
};

IPCRegRecord Record(unsigned int pid, uint16_t key, const char* mark = "m") {
  IPCRegRecord record{};
  record.dwProcessID = pid;
  record.dwParentPID = 1;
  std::strncpy(record.szProductMark, mark, sizeof(record.szProductMark));
  record.wRegKey = key;
  return record;
}

void WriteBlock(const Damage& damage) {
  void* block = pendrel::TL_AllocShareMem(0, IPC_RegisterName().c_str());
  ASSERT_NE(block, nullptr);
  std::memset(block, 0, ::CTLIPCRegister::BLOCK_BYTES);
  const int16_t head[5] = {damage.blockSize, damage.headSize, damage.recordSize, damage.count, 100};
  std::memcpy(block, head, sizeof(head));
  for (std::size_t i = 0; i < damage.records.size(); ++i)
    std::memcpy(static_cast<char*>(block) + 16 + 32 * i, &damage.records[i], 32);
  pendrel::TL_DeleteShareMem(block);
}

// A child takes the register's lock, leaves the block damaged and dies holding the lock.
void DamageAndDieInTheLock(const Damage& damage) {
  const int child = testsupport::StartInChild([&damage] {
    CIPCProcessMutex lock((IPC_RegisterName() + "_lock").c_str());
    if (lock.Lock(3000) == 0) return 1;
    WriteBlock(damage);
    // Ends as a crash would: still holding the lock, still attached to it.
    _exit(0);
    return 0;
  });
  ASSERT_EQ(testsupport::WaitForChild(child).ExitCode(), 0) << damage.what;
}

TEST_F(CTLIPCRegister, DamageLeftByKilledProcessesIsRepairedOnTheNextAddOrOpen) {
  const int reaped = testsupport::StartInChild([] { return 0; });
  ASSERT_TRUE(testsupport::WaitForChild(reaped).Exited());
  const unsigned int live = static_cast<unsigned int>(getpid());
  const unsigned int dead = static_cast<unsigned int>(reaped);
  const IPCRegRecord a = Record(live, 1), b = Record(live, 2);
  std::vector<IPCRegRecord> fullOfDead;
  for (uint16_t key = 1; key <= 31; ++key) fullOfDead.push_back(Record(dead, key));
  const std::vector<Damage> damages = {
      {"a zero record counted", 1024, 16, 32, 3, {a, b, IPCRegRecord{}}, true},
      {"a record without its key", 1024, 16, 32, 3, {a, b, Record(dead, 0)}, true},
      {"a record of an ended process", 1024, 16, 32, 3, {a, Record(dead, 3), b}, true},
      {"a record twice", 1024, 16, 32, 3, {a, b, b}, true},
      {"a count past the capacity", 1024, 16, 32, 200, {a, b}, true},
      {"a head with its block size only", 1024, 0, 0, 0, {}, true},
      {"a head without its block size", 0, 16, 32, 0, {}, true},
      {"a table full of ended processes", 1024, 16, 32, 31, fullOfDead, false},
  };
  for (const bool byOpen : {false, true}) {
    for (const Damage& damage : damages) {
      if (byOpen && !damage.diedInTheLock) continue;  // only a full table makes Add look
      if (damage.diedInTheLock) {
        DamageAndDieInTheLock(damage);
      } else {
        WriteBlock(damage);
      }
      ::CTLIPCRegister other;
      if (byOpen) {
        ASSERT_EQ(other.Create(), 0) << damage.what;
      }
      IPCRegRecord added{};
      ASSERT_EQ(reg_.Add(live, 1, "new", 8111, added), 0) << damage.what;
      std::set<unsigned int> keys;
      for (const IPCRegRecord& record : Records()) {
        EXPECT_NE(record.wRegKey, 0u) << damage.what;
        EXPECT_EQ(record.dwProcessID, live) << damage.what;
        keys.insert(record.wRegKey);
      }
      std::set<unsigned int> expected = {added.wRegKey};
      for (const IPCRegRecord& record : damage.records)
        if (record.dwProcessID == live && damage.headSize == 16) expected.insert(record.wRegKey);
      EXPECT_EQ(keys, expected) << damage.what << (byOpen ? " (opened)" : " (added)");
      EXPECT_EQ(Records().size(), expected.size()) << damage.what;
    }
  }
}

TEST_F(CTLIPCRegister, ARegisterNotOpenAnswersMinusThree) {
  ::CTLIPCRegister reg;
  IPCRegRecord record{};
  EXPECT_EQ(reg.Add(1, 1, "x", 0, record), -3);
  EXPECT_EQ(reg.Del(1), -3);
  EXPECT_EQ(reg.Query(1, record), -3);
  EXPECT_EQ(reg.Query(0, "", nullptr, 0, 0), -3);
  EXPECT_EQ(reg.FindRecordByRegKey(1), -1);
  EXPECT_EQ(reg.GetRecordByRegKey(1), nullptr);
}

}  // namespace
