#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "mem/TLAllocator.h"
#include "mem/TLShareMem.h"
#include "support/ForkRunner.h"
#include "support/SanitizerBuild.h"
#include "support/ShareMemStoreGuard.h"
#include "support/SysVShareMem.h"
#include "support/ThreadStartBarrier.h"
#include "util/xml/TLRegistryFolder.h"

using namespace pendrel;
using testsupport::ShareMemStoreGuard;
using testsupport::SysVSegmentExists;
using testsupport::SysVSegmentIdAt;
using testsupport::UniqueBlockName;

namespace {

constexpr uid_t kOtherUser = 65534;

char* Alloc(unsigned long size, const std::string& name) {
  return static_cast<char*>(TL_AllocShareMem(size, name.c_str()));
}

char* AllocPrivate(unsigned long size) { return static_cast<char*>(TL_AllocShareMem(size, nullptr)); }

unsigned int NumberOf(const std::string& name) { return ShareMemStoreGuard::NumberOf(name); }

shmid_ds StatusOf(int id) {
  shmid_ds status{};
  shmctl(id, IPC_STAT, &status);
  return status;
}

// The key store's file: the current user's root file of the registry folder.
std::string StoreFile() {
  const std::string path = TL_GetRegistryFolder() + "reg_curuser.xml";
  return std::filesystem::exists(path) ? path : std::string();
}

std::string ReadAll(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::string();
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof(buffer), file)) > 0;) text.append(buffer, n);
  std::fclose(file);
  return text;
}

class TLShareMem : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string why = testsupport::SysVShareMemUnavailable();
    if (!why.empty()) GTEST_SKIP() << why;
  }

  ShareMemStoreGuard store_;
};

TEST_F(TLShareMem, NameKeepsItsSegmentWhileLargeEnoughAndMovesWhenNot) {
  const unsigned int base = store_.SeedCounter();
  ASSERT_NE(base, 0u);
  const std::string name = UniqueBlockName("reuse");

  char* first = Alloc(100, name);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(TL_ShareMemSize(first), 4084u);
  EXPECT_EQ(NumberOf(name), base + 1);
  std::strcpy(first, "parent bytes");
  const int oldId = SysVSegmentIdAt(first);

  char* second = Alloc(4000, name);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(SysVSegmentIdAt(second), oldId);
  EXPECT_STREQ(second, "parent bytes");
  EXPECT_EQ(TL_ShareMemSize(second), 4084u);
  EXPECT_EQ(NumberOf(name), base + 1);

  char* third = Alloc(5000, name);
  ASSERT_NE(third, nullptr);
  const int newId = SysVSegmentIdAt(third);
  EXPECT_NE(newId, oldId);
  EXPECT_EQ(TL_ShareMemSize(third), 8180u);
  EXPECT_EQ(third[0], '\0');
  EXPECT_EQ(NumberOf(name), base + 2);
  EXPECT_EQ(NumberOf(TL_SHAREMEM_COUNTER), base + 2);

  // The old segment stays while this process still holds it twice.
  TL_DeleteShareMem(first);
  EXPECT_TRUE(SysVSegmentExists(oldId));
  EXPECT_STREQ(second, "parent bytes");
  TL_DeleteShareMem(second);
  EXPECT_FALSE(SysVSegmentExists(oldId));
  TL_DeleteShareMem(third);
  EXPECT_FALSE(SysVSegmentExists(newId));
}

TEST_F(TLShareMem, SegmentsComeInWholePagesBehindTheHead) {
  struct Case {
    unsigned long size;
    unsigned long usable;
  };
  const Case cases[] = {{1, 4084},    {100, 4084},  {4084, 4084},  {4085, 8180},
                        {5000, 8180}, {8180, 8180}, {8181, 12276}};
  ASSERT_NE(store_.SeedCounter(), 0u);
  for (const bool named : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.size) + (named ? " named" : " private"));
      unsigned char* p = reinterpret_cast<unsigned char*>(
          named ? Alloc(c.size, UniqueBlockName("pages")) : AllocPrivate(c.size));
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(TL_ShareMemSize(p), c.usable);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p - 12) % 4096, 0u);
      unsigned long long usable = 0;
      std::memcpy(&usable, p - 12, sizeof(usable));
      EXPECT_EQ(usable, c.usable);
      EXPECT_EQ(p[-4], 12);
      EXPECT_EQ(p[-3], 0xFA);
      EXPECT_EQ(p[-2], 0xFB);
      EXPECT_EQ(p[-1], 0xFC);
      const int id = SysVSegmentIdAt(p);
      EXPECT_EQ(StatusOf(id).shm_segsz, c.usable + 12);
      p[c.usable - 1] = 1;  // the last usable byte is there
      TL_DeleteShareMem(p);
      EXPECT_FALSE(SysVSegmentExists(id));
    }
  }
}

TEST_F(TLShareMem, PrivateBlocksAreNotShared) {
  char* first = AllocPrivate(100);
  char* second = static_cast<char*>(TL_AllocShareMem(100, ""));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(SysVSegmentIdAt(first), SysVSegmentIdAt(second));
  EXPECT_EQ(StatusOf(SysVSegmentIdAt(first)).shm_perm.__key, IPC_PRIVATE);
  EXPECT_EQ(NumberOf(TL_SHAREMEM_COUNTER), 0u);  // private blocks never open the store
  TL_DeleteShareMem(first);
  TL_DeleteShareMem(second);
}

TEST_F(TLShareMem, RefusesWhatItCannotGiveAndHandsOutNoNumber) {
  const std::string name = UniqueBlockName("nokey");
  EXPECT_EQ(Alloc(0, name), nullptr);
  EXPECT_EQ(NumberOf(name), 0u);
  // Opening the store gave it its first counter, and nothing more.
  EXPECT_EQ(NumberOf(TL_SHAREMEM_COUNTER), 1024u);

  EXPECT_EQ(TL_AllocShareMem(0, nullptr), nullptr);
  EXPECT_EQ(TL_AllocShareMem(0, ""), nullptr);
  EXPECT_EQ(Alloc(ULONG_MAX, name), nullptr);
  EXPECT_EQ(Alloc(ULONG_MAX - 4096, name), nullptr);
  EXPECT_EQ(AllocPrivate(ULONG_MAX), nullptr);
  EXPECT_EQ(NumberOf(name), 0u);
  EXPECT_EQ(NumberOf(TL_SHAREMEM_COUNTER), 1024u);
}

TEST_F(TLShareMem, DeletingOrSizingWhatIsNotABlockChangesNothing) {
  void* pool = TL_Allocate(64);
  ASSERT_NE(pool, nullptr);
  TL_DeleteShareMem(pool);
  EXPECT_EQ(TL_GetMemorySize(pool), 64u);
  EXPECT_EQ(TL_ShareMemSize(pool), 0u);
  TL_Deallocate(pool, 0);

  EXPECT_EQ(TL_ShareMemSize(nullptr), 0u);
  TL_DeleteShareMem(nullptr);

  char* block = AllocPrivate(100);
  ASSERT_NE(block, nullptr);
  const int id = SysVSegmentIdAt(block);
  TL_DeleteShareMem(block + 1);
  EXPECT_EQ(TL_ShareMemSize(block + 1), 0u);
  EXPECT_TRUE(SysVSegmentExists(id));
  EXPECT_EQ(TL_ShareMemSize(block), 4084u);

  TL_DeleteShareMem(block);
  EXPECT_FALSE(SysVSegmentExists(id));
  EXPECT_EQ(TL_ShareMemSize(block), 0u);  // gone: not read again
  TL_DeleteShareMem(block);
}

TEST_F(TLShareMem, ChildAttachesTheNameAndTheSegmentGoesWithTheLastUser) {
  ASSERT_NE(store_.SeedCounter(), 0u);
  const std::string name = UniqueBlockName("child");
  char* parent = Alloc(100, name);
  ASSERT_NE(parent, nullptr);
  std::strcpy(parent, "from parent");
  const int id = SysVSegmentIdAt(parent);

  const testsupport::ChildResult child = testsupport::RunInChild([&] {
    char* mine = Alloc(0, name);
    if (mine == nullptr) return 1;
    if (SysVSegmentIdAt(mine) != id || std::strcmp(mine, "from parent") != 0) return 2;
    if (TL_ShareMemSize(mine) != 4084) return 3;
    std::strcpy(mine + 100, "from child");
    TL_DeleteShareMem(mine);
    return 0;
  });
  ASSERT_TRUE(child.Exited());
  EXPECT_EQ(child.ExitCode(), 0);
  EXPECT_STREQ(parent + 100, "from child");
  EXPECT_TRUE(SysVSegmentExists(id));

  TL_DeleteShareMem(parent);
  EXPECT_FALSE(SysVSegmentExists(id));
}

TEST_F(TLShareMem, SegmentsAreTheUsersAloneUnderKeysOfTheUser) {
  const unsigned int base = store_.SeedCounter();
  ASSERT_NE(base, 0u);
  const std::string name = UniqueBlockName("mode");
  char* named = Alloc(100, name);
  char* alone = AllocPrivate(100);
  ASSERT_NE(named, nullptr);
  ASSERT_NE(alone, nullptr);
  for (char* block : {named, alone}) {
    const shmid_ds status = StatusOf(SysVSegmentIdAt(block));
    EXPECT_EQ(status.shm_perm.mode & 0777, 0600u);
    EXPECT_EQ(status.shm_perm.uid, geteuid());
  }
  const key_t key = StatusOf(SysVSegmentIdAt(named)).shm_perm.__key;
  EXPECT_EQ(key, TL_ShareMemSystemKey(base + 1));
  EXPECT_EQ(static_cast<unsigned int>(key) >> 16, geteuid() & 0x7FFFu);
  EXPECT_EQ(static_cast<unsigned int>(key) & 0xFFFFu, base + 1);
  TL_DeleteShareMem(named);
  TL_DeleteShareMem(alone);
}

// As root: the name's segment ends up held by another user, either because its owner was changed
// or because another user made the segment of the name's key and handed it over.
TEST_F(TLShareMem, RefusesASegmentOfAnotherUser) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a segment to another user needs root";
  for (const bool madeByOther : {false, true}) {
    SCOPED_TRACE(madeByOther ? "made by another user" : "owner changed");
    const unsigned int base = store_.SeedCounter();
    ASSERT_NE(base, 0u);
    const std::string name = UniqueBlockName("foreign");
    char* mine = Alloc(100, name);
    ASSERT_NE(mine, nullptr);
    std::strcpy(mine, "secret");
    const key_t key = TL_ShareMemSystemKey(base + 1);
    int foreignId = SysVSegmentIdAt(mine);
    if (madeByOther) {
      TL_DeleteShareMem(mine);
      mine = nullptr;
      const uid_t me = geteuid();
      const auto child = testsupport::RunInChild([&] {
        if (setuid(kOtherUser) != 0) return 1;
        const int id = shmget(key, 4096, IPC_CREAT | IPC_EXCL | 0666);
        if (id < 0) return 2;
        char* start = static_cast<char*>(shmat(id, nullptr, 0));
        const unsigned long long usable = 4084;
        std::memcpy(start, &usable, sizeof(usable));
        const unsigned char head[4] = {12, 0xFA, 0xFB, 0xFC};
        std::memcpy(start + 8, head, sizeof(head));
        shmid_ds status{};
        shmctl(id, IPC_STAT, &status);
        status.shm_perm.uid = me;
        return shmctl(id, IPC_SET, &status) == 0 ? 0 : 3;
      });
      ASSERT_EQ(child.ExitCode(), 0);
      foreignId = shmget(key, 0, 0);
    } else {
      shmid_ds status = StatusOf(foreignId);
      status.shm_perm.uid = kOtherUser;
      ASSERT_EQ(shmctl(foreignId, IPC_SET, &status), 0);
    }

    EXPECT_EQ(Alloc(0, name), nullptr);
    int id = -1;
    EXPECT_EQ(_OpenMem(key, id), nullptr);
    EXPECT_EQ(_AllocMem(4096, key, id), nullptr);
    char* moved = Alloc(100, name);
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(SysVSegmentIdAt(moved), foreignId);
    EXPECT_STRNE(moved, "secret");
    EXPECT_EQ(NumberOf(name), base + 2);
    TL_DeleteShareMem(moved);
    if (mine != nullptr) TL_DeleteShareMem(mine);
    shmctl(foreignId, IPC_RMID, nullptr);
  }
}

TEST_F(TLShareMem, NewNamesPassOverKeysAlreadyTaken) {
  const unsigned int base = store_.SeedCounter();
  ASSERT_NE(base, 0u);
  // A segment left under the next key, without a head.
  int staleId = -1;
  char* stale = static_cast<char*>(_AllocMem(4096, TL_ShareMemSystemKey(base + 1), staleId));
  ASSERT_NE(stale, nullptr);

  const std::string name = UniqueBlockName("passover");
  char* block = Alloc(100, name);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(NumberOf(name), base + 2);
  EXPECT_NE(SysVSegmentIdAt(block), staleId);
  EXPECT_EQ(stale[8], 0);  // no head written into it
  TL_DeleteShareMem(block);

  // The name's own key now holds a segment without a head: it is not the name's block.
  int headlessId = -1;
  char* headless = static_cast<char*>(_AllocMem(4096, TL_ShareMemSystemKey(base + 2), headlessId));
  ASSERT_NE(headless, nullptr);
  EXPECT_EQ(Alloc(0, name), nullptr);
  char* moved = Alloc(100, name);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(NumberOf(name), base + 3);
  EXPECT_EQ(headless[8], 0);

  TL_DeleteShareMem(moved);
  _DeleteMem(stale, staleId);
  _DeleteMem(headless, headlessId);
  EXPECT_FALSE(SysVSegmentExists(staleId));
  EXPECT_FALSE(SysVSegmentExists(headlessId));
}

TEST_F(TLShareMem, SegmentStepsAttachCreateAndRemove) {
  const unsigned int base = store_.SeedCounter();
  ASSERT_NE(base, 0u);
  const int key = TL_ShareMemSystemKey(base + 1);
  int id = -1;
  EXPECT_EQ(_OpenMem(key, id), nullptr);

  int made = -1, again = -1, opened = -1;
  void* first = _AllocMem(100, key, made);
  void* second = _AllocMem(100, key, again);
  void* third = _OpenMem(key, opened);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(again, made);
  EXPECT_EQ(opened, made);
  EXPECT_EQ(StatusOf(made).shm_perm.mode & 0777, 0600u);
  EXPECT_EQ(StatusOf(made).shm_nattch, 3u);

  _DeleteMem(first, made);
  _DeleteMem(second, made);
  EXPECT_TRUE(SysVSegmentExists(made));
  _DeleteMem(third, made);
  EXPECT_FALSE(SysVSegmentExists(made));

  int one = -1, other = -1;
  void* a = _AllocMem(100, IPC_PRIVATE, one);
  void* b = _AllocMem(100, IPC_PRIVATE, other);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(one, other);
  _DeleteMem(a, one);
  _DeleteMem(b, other);
}

TEST_F(TLShareMem, KeyStoreFailuresGiveNullAndChangeNothing) {
  const std::string name = UniqueBlockName("nostore");

  // The registry folder cannot be made.
  {
    const std::string notAFolder = store_.home().Path("file");
    ASSERT_TRUE(store_.home().MakeFile("file", "x"));
    setenv("XDG_DATA_HOME", notAFolder.c_str(), 1);
    EXPECT_EQ(Alloc(100, name), nullptr);
    char* alone = AllocPrivate(100);
    EXPECT_NE(alone, nullptr);
    TL_DeleteShareMem(alone);
    setenv("XDG_DATA_HOME", store_.home().root().c_str(), 1);
  }

  ASSERT_NE(store_.SeedCounter(), 0u);
  const std::string file = StoreFile();
  ASSERT_FALSE(file.empty());
  const std::string seeded = ReadAll(file);
  const std::string cases[] = {
      "garbage",                                       // no document at all
      seeded.substr(0, seeded.size() / 2),             // cut in the middle
      "<config_root><key name=\"Software\"><key name=\"QovanSoft\"><key name=\"pendrel\">"
      "<key name=\"sharememory\"><value name=\"__alloc_key__\" type=\"int\" data=\"65535\"/>"
      "</key></key></key></key></config_root>",      // no number left
  };
  for (const std::string& content : cases) {
    SCOPED_TRACE(content);
    ASSERT_TRUE(store_.home().MakeFile(
        file.substr(store_.home().root().size() + 1), content));
    EXPECT_EQ(Alloc(100, name), nullptr);
    EXPECT_EQ(ReadAll(file), content);
  }
}

struct RaceBoard {
  std::atomic<int> started;
  std::atomic<int> allocated;
  std::atomic<int> checked;
};

// The racing children wait for each other three times, with their forks and store writes in
// between, which a loaded machine (the more so a sanitized build at ctest -j8) stretches. Each
// bound holds the ones inside it, so a hang shows where it stuck instead of as a killed child.
constexpr auto kArrivalLimit = testsupport::WorkLimit(std::chrono::seconds(20));
constexpr auto kChildLimit = 3 * kArrivalLimit;
constexpr auto kRaceLimit = kChildLimit + testsupport::WorkLimit(std::chrono::seconds(10));

bool ArriveAndWait(std::atomic<int>& counter, int parties) {
  counter.fetch_add(1);
  return testsupport::WaitUntil([&] { return counter.load() >= parties; }, kArrivalLimit);
}

// nattch of the segment the store names for name.
int AttachmentsOf(const std::string& name) {
  const int id = shmget(TL_ShareMemSystemKey(NumberOf(name)), 0, 0);
  return id < 0 ? -1 : static_cast<int>(StatusOf(id).shm_nattch);
}

TEST_F(TLShareMem, ProcessesRacingForNewNamesNeverShareAKeyNorSplitAName) {
  constexpr int kRounds = 20;
  const unsigned int base = store_.SeedCounter();
  ASSERT_NE(base, 0u);
  std::vector<std::string> own[2], shared;
  for (int round = 0; round < kRounds; ++round) {
    shared.push_back(UniqueBlockName("shared"));
    for (int side = 0; side < 2; ++side) own[side].push_back(UniqueBlockName("own"));
  }
  void* memory = mmap(nullptr, sizeof(RaceBoard), PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(memory, MAP_FAILED);
  RaceBoard* board = new (memory) RaceBoard{};

  testsupport::ChildResult results[2];
  testsupport::ThreadStartBarrier threads(2);
  threads.Run([&](int side) {
    results[side] = testsupport::RunInChild([&] {
      if (!ArriveAndWait(board->started, 2)) return 10;
      for (int round = 0; round < kRounds; ++round) {
        if (Alloc(64, own[side][round]) == nullptr || Alloc(64, shared[round]) == nullptr)
          return 11;
      }
      if (!ArriveAndWait(board->allocated, 2)) return 12;
      int result = 0;
      for (int round = 0; round < kRounds && result == 0; ++round) {
        if (AttachmentsOf(shared[round]) != 2) result = 13;
        if (AttachmentsOf(own[side][round]) != 1) result = 14;
      }
      // Neither leaves (and detaches) before both have counted.
      if (!ArriveAndWait(board->checked, 2)) return 15;
      return result;
    }, kChildLimit);
  });
  ASSERT_TRUE(threads.JoinFor(kRaceLimit));
  for (const auto& result : results) {
    ASSERT_TRUE(result.Exited());
    EXPECT_EQ(result.ExitCode(), 0);
  }

  std::set<unsigned int> numbers;
  for (int round = 0; round < kRounds; ++round)
    for (const std::string* name : {&shared[round], &own[0][round], &own[1][round]})
      numbers.insert(NumberOf(*name));
  EXPECT_EQ(numbers.size(), 3u * kRounds);
  EXPECT_EQ(numbers.count(0), 0u);
  EXPECT_EQ(NumberOf(TL_SHAREMEM_COUNTER), base + 3 * kRounds);
  munmap(memory, sizeof(RaceBoard));
}

TEST_F(TLShareMem, ThreadsOfOneProcessGetBlocksOfTheirOwn) {
  constexpr int kThreads = 4;
  constexpr int kBlocks = 10;
  ASSERT_NE(store_.SeedCounter(), 0u);
  std::atomic<int> failures{0};
  testsupport::ThreadStartBarrier threads(kThreads);
  threads.Run([&](int index) {
    for (int i = 0; i < kBlocks; ++i) {
      const std::string name = UniqueBlockName("thread");
      char* named = Alloc(32, name);
      char* alone = AllocPrivate(32);
      if (named == nullptr || alone == nullptr || named[0] != 0) {
        ++failures;
        continue;
      }
      named[0] = static_cast<char>('a' + index);
      if (TL_ShareMemSize(named) != 4084 || TL_ShareMemSize(alone) != 4084) ++failures;
      TL_DeleteShareMem(named);
      TL_DeleteShareMem(alone);
    }
  });
  ASSERT_TRUE(threads.JoinFor(testsupport::WorkLimit(std::chrono::seconds(30))));
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace
