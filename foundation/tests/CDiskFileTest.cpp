/*
 * Tests CDiskFile, the file object backed by a disk file. It covers how open flags choose the
 * creation mode, reads, writes with repeat and fill, length changes, MoveData, 64-bit sizes and
 * positions, status, and copying to and from other paths. Memory-failure cases run in a fresh copy
 * of the test binary under an address-space cap. The disk-full case runs in a forked child under a
 * file-size cap, so neither limit reaches the main process. Every file lives in a TempTree, and
 * errors come back as TL_FILE_* codes.
 */
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "file/CDiskFile.h"
#include "file/TLFileError.h"
#include "file/TLFileStatus.h"
#include "mem/CTLMemoryPool.h"
#include "support/FileFixtures.h"
#include "support/ForkRunner.h"
#include "support/FreshProcessRunner.h"
#include "support/PoolHookRecorder.h"
#include "support/SanitizerBuild.h"
#include "support/TempTree.h"

using namespace pendrel;
using testsupport::TempTree;

namespace {

constexpr long kGiB = 1024L * 1024 * 1024;
constexpr int kMiB = 1024 * 1024;

// A file of the tree opened with flags; ASSERTs the open in the caller through the result.
int OpenWith(CDiskFile& file, const TempTree& tree, const std::string& name, unsigned int flags) {
  return file.Open(tree.Path(name).c_str(), flags);
}

int CountOf(const std::string& text, char c) { return static_cast<int>(std::count(text.begin(), text.end(), c)); }

// Text of count bytes that does not repeat within 251 bytes, so a misplaced chunk shows.
std::string Pattern(int count) {
  std::string text(static_cast<std::size_t>(count), '\0');
  // '!' + i % 251 % 90 keeps every byte printable, from '!' to 89 past it, and i = 251 maps back
  // to '!', so the whole sequence repeats only every 251 bytes.
  for (int i = 0; i < count; ++i) text[static_cast<std::size_t>(i)] = static_cast<char>('!' + i % 251 % 90);
  return text;
}

// Caps the calling process's address space at what it uses now plus headroom, so that larger
// blocks cannot be had. Meant for a forked child. Heap space that earlier tests of the process
// freed goes back first, or it would serve the blocks the cap is meant to refuse.
bool CapAddressSpace(long headroom) {
  malloc_trim(0);
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmSize:", 0) != 0) continue;
    // VmSize is given in kB, so the number after the 7-character tag is scaled by 1024 before the
    // headroom is added; for example, 50000 kB with 2 MiB headroom caps at 51200000 + 2097152 =
    // 53297152 bytes.
    const long limit = std::stol(line.substr(7)) * 1024 + headroom;
    // Soft and hard limits are set equal, so the capped process cannot lift the soft limit above
    // the cap without privilege.
    const rlimit cap{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
    return setrlimit(RLIMIT_AS, &cap) == 0;
  }
  // No VmSize line means no cap, which the callers report as a failed step.
  return false;
}

// Runs the current test again, alone, in a fresh copy of the test binary with argument: an
// address-space cap there is not undone by memory that earlier tests of this process freed.
int RunThisTestInFreshProcess(const std::string& argument) {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  // A gtest filter of the form Suite.Name selects just this test in the fresh binary.
  const std::string filter = std::string(test->test_suite_name()) + "." + test->name();
  return testsupport::RunTestInFreshProcess(filter.c_str(), argument.c_str());
}

// Fresh-process parts: 0 when the file at path behaved, else the number of the failed step.
int FillWithoutMemory(const char* path) {
  CDiskFile file;
  // The two bytes are written before the cap, so the file already holds "ab", which the parent
  // checks after the refused fill.
  if (file.Open(path, 0x2002) != 0 || file.Write("ab", 2, 1, 0) != 2) return 10;
  if (!CapAddressSpace(2 * kMiB)) return 11;
  // The 11 MiB fill is expected to fail to get its buffer under 2 MiB of headroom, and Write must
  // report that as TL_FILE_NO_MEMORY.
  return file.Write(nullptr, 11 * kMiB, 1, 0x41) == TL_FILE_NO_MEMORY ? 0 : 12;
}

constexpr int kMovedFileBytes = 6 * kMiB;

int MoveWithShortMemory(const char* path) {
  // Records failed pool allocations; a failed 4 MiB request among them shows that MoveData tried
  // that buffer size before going on with less.
  testsupport::PoolHookRecorder recorder(TL_HOOK_FAILED);
  CDiskFile file;
  if (file.Open(path, 0x2000) != 0) return 10;
  if (!CapAddressSpace(3 * kMiB)) return 11;
  // Shifts all but the last 100 bytes 100 bytes forward and fills the uncovered front with '.', as
  // the parent then checks.
  if (file.MoveData(0, 100, kMovedFileBytes - 100, 0x2E) != 0) return 12;
  for (const auto& record : recorder.Records()) {
    if (record.size == 4 * kMiB) return 0;
  }
  return 13;
}

}  // namespace

TEST(CDiskFile, OpenTakesTheCreationModeByFlagPrecedence) {
  const struct {
    unsigned int flags;
    bool exists;
    int result;
    std::string contentAfter;  // "-" when no file
  } cases[] = {
      {0x2001, false, TL_FILE_NOT_FOUND, "-"},    {0x2004, false, TL_FILE_NOT_FOUND, "-"},
      {0x2005, false, TL_FILE_NOT_FOUND, "-"},    {0x2003, false, TL_FILE_NOT_FOUND, "-"},
      {0x2000, false, 0, ""},                     {0x2000, true, 0, "content"},
      {0x2008, true, TL_FILE_EXISTS, "content"},  {0x2008, false, 0, ""},
      {0x2002, true, 0, ""},                      {0x200A, true, 0, ""},
      {0x2004, true, 0, "content"},               {0x2001, true, 0, "content"},
  };
  // Flags 0x2001, 0x2003, 0x2004 and 0x2005 need an existing file and leave none behind when it is
  // missing; 0x2002 truncates an existing file; 0x2008 refuses one with TL_FILE_EXISTS; and in
  // 0x200A the truncation outranks that refusal.
  for (const auto& c : cases) {
    TempTree tree;
    if (c.exists) {
      ASSERT_TRUE(tree.MakeFile("f", "content"));
    }
    CDiskFile file;
    EXPECT_EQ(OpenWith(file, tree, "f", c.flags), c.result) << std::hex << c.flags << " " << c.exists;
    // IsOpen must match success exactly, and Close returns 0 even when the open failed.
    EXPECT_EQ(file.IsOpen() != 0, c.result == 0) << std::hex << c.flags;
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(tree.Exists("f") ? tree.Read("f") : "-", c.contentAfter) << std::hex << c.flags;
  }
}

TEST(CDiskFile, OpenRefusesAMissingPath) {
  CDiskFile file;
  EXPECT_EQ(file.Open(nullptr, 0x2000), TL_FILE_BAD_PATH);
  EXPECT_EQ(file.Open("", 0x2000), TL_FILE_BAD_PATH);
  EXPECT_FALSE(file.IsOpen());
}

TEST(CDiskFile, ReadOnlyAccessOnlyWithFlag4) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("f", "content"));
  CDiskFile file;
  ASSERT_EQ(OpenWith(file, tree, "f", 0x2004), 0);
  // Under 0x2004 writes are refused; reopening with 0x2001 allows them without truncating, so "xy"
  // overwrites the first two bytes.
  EXPECT_EQ(file.Write("xy", 2, 1, 0), TL_FILE_READ_ONLY);
  ASSERT_EQ(OpenWith(file, tree, "f", 0x2001), 0);
  EXPECT_EQ(file.Write("xy", 2, 1, 0), 2);
  EXPECT_EQ(file.Close(), 0);
  EXPECT_EQ(tree.Read("f"), "xyntent");
}

TEST(CDiskFile, CloseAndReopen) {
  TempTree tree;
  CDiskFile file;
  // Close with nothing open succeeds.
  EXPECT_EQ(file.Close(), 0);
  ASSERT_EQ(OpenWith(file, tree, "f", 0x2000), 0);
  EXPECT_EQ(file.Write("abc", 3, 1, 0), 3);
  // A second Open lets go of the first handle.
  ASSERT_EQ(OpenWith(file, tree, "f", 0x2004), 0);
  char buffer[8] = {};
  // Read returns the bytes it actually got, 3 of the 8 asked for, because it stops at the end.
  EXPECT_EQ(file.Read(buffer, 8), 3);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(file.Close(), 0);
  EXPECT_FALSE(file.IsOpen());
}

TEST(CDiskFile, SetLengthAppendsFillOrCutsAndExtendsWithZeros) {
  const std::string ten = "0123456789";
  const struct {
    long length;
    char fill;
    std::string content;
  } cases[] = {
      {100, 0x20, ten + std::string(90, ' ')},
      {100, 0, ten + std::string(90, '\0')},
      {4, 0, "0123"},
      {4, 0x20, "0123"},
      {10, 0x20, ten},
      {0, 0, ""},
  };
  // The int and 64-bit forms must agree: growing appends the fill byte, shrinking cuts, and in
  // every case the position ends at the new length.
  for (bool is64 : {false, true}) {
    for (const auto& c : cases) {
      TempTree tree;
      ASSERT_TRUE(tree.MakeFile("f", ten));
      CDiskFile file;
      ASSERT_EQ(OpenWith(file, tree, "f", 0x2000), 0);
      const long result = is64 ? file.SetLength64(c.length, c.fill) : file.SetLength(static_cast<int>(c.length), c.fill);
      EXPECT_EQ(result, c.length) << c.length << " " << int(c.fill) << " " << is64;
      EXPECT_EQ(file.GetPosition(), c.length);
      EXPECT_EQ(file.GetLength(), c.length);
      EXPECT_EQ(tree.Read("f"), c.content) << c.length << " " << int(c.fill) << " " << is64;
    }
  }
}

TEST(CDiskFile, WritesDataRepeatedOrFillBytes) {
  const struct {
    const char* data;
    int length;
    int repeat;
    char fill;
    std::string content;
  } cases[] = {
      {"ab", 2, 3, 0x41, "ababab"},
      {nullptr, 4, 3, 0x78, "xxxxxxxxxxxx"},
      {nullptr, 3, 1, 0, std::string(3, '\0')},
      {"ab", 0, 3, 0, ""},
      {nullptr, -1, 1, 0x41, ""},
  };
  for (const auto& c : cases) {
    TempTree tree;
    CDiskFile file;
    ASSERT_EQ(OpenWith(file, tree, "f", 0x2002), 0);
    // A length of 0 or below writes nothing and returns 0; otherwise the result is length times
    // repeat, e.g. 4 x 3 = 12 fill bytes when data is null.
    const int expected = c.length > 0 ? c.length * c.repeat : 0;
    EXPECT_EQ(file.Write(c.data, c.length, c.repeat, c.fill), expected) << c.length;
    EXPECT_EQ(file.GetPosition(), expected);
    EXPECT_EQ(tree.Read("f"), c.content) << c.length;
  }
}

TEST(CDiskFile, LargeFillsRepeatAPatternBuffer) {
  TempTree tree;
  CDiskFile file;
  ASSERT_EQ(OpenWith(file, tree, "f", 0x2002), 0);
  // 11534336 bytes is 11 MiB, and every one of them must come out as the fill byte.
  EXPECT_EQ(file.Write(nullptr, 11534336, 1, 0x41), 11534336);
  const std::string content = tree.Read("f");
  EXPECT_EQ(content.size(), 11534336u);
  EXPECT_EQ(CountOf(content, 0x41), 11534336);
  // A 64-bit fill may pass 2 GiB; the 32-bit forms refuse that total.
  ASSERT_EQ(file.Seek(0, 0), 0);
  // 5 x (3 MiB + 1) = 15728645 bytes, all written from position 0 over the earlier content, which
  // is shorter.
  EXPECT_EQ(file.Write64(nullptr, 3 * kMiB + 1, 5, 0x42), 5L * (3 * kMiB + 1));
  EXPECT_EQ(file.GetLength64(), 5L * (3 * kMiB + 1));
  EXPECT_EQ(CountOf(tree.Read("f"), 0x42), 5 * (3 * kMiB + 1));
}

TEST(CDiskFile, TotalsBeyondAnIntAreRefusedWithNothingWritten) {
  TempTree tree;
  CDiskFile file;
  ASSERT_EQ(OpenWith(file, tree, "f", 0x2002), 0);
  // 65536 x 65536 is 2^32, past an int, so both the fill and the data forms are refused before any
  // byte is written.
  EXPECT_EQ(file.Write(nullptr, 65536, 65536, 0x41), TL_FILE_OUT_OF_RANGE);
  EXPECT_EQ(file.Write("ab", 65536, 65536, 0x41), TL_FILE_OUT_OF_RANGE);
  // Write64 still refuses a single data block of 2^31 bytes and a total whose product reaches 2^64
  // (2^62 x 4).
  EXPECT_EQ(file.Write64("ab", 0x80000000L, 1, 0), TL_FILE_OUT_OF_RANGE);
  EXPECT_EQ(file.Write64(nullptr, 0x4000000000000000L, 4, 0), TL_FILE_OUT_OF_RANGE);
  EXPECT_EQ(file.GetLength(), 0);
}

TEST(CDiskFile, AFillBufferThatCannotBeHadWritesNothing) {
  if (testsupport::UnderSanitizer()) GTEST_SKIP() << "address-space caps do not mix with sanitizer shadows";
  // In the fresh process FreshProcessArgument gives the file path and the child step's result
  // becomes the exit code; in this process it is null and the test launches that child instead.
  if (const char* path = testsupport::FreshProcessArgument()) _exit(FillWithoutMemory(path));
  TempTree tree;
  EXPECT_EQ(RunThisTestInFreshProcess(tree.Path("f")), 0);
  // Only the two bytes written before the cap remain, so the refused fill wrote nothing.
  EXPECT_EQ(tree.Read("f"), "ab");
}

TEST(CDiskFile, AShortWriteIsDiskFull) {
  TempTree tree;
  const std::string path = tree.Path("f");
  const auto child = testsupport::RunInChild([&] {
    // Ignoring SIGXFSZ makes an over-limit write fail with EFBIG instead of killing the child.
    std::signal(SIGXFSZ, SIG_IGN);
    // With a 100-byte size cap, the 150-byte write can put down only 100 bytes, and that short
    // write must come back as TL_FILE_DISK_FULL.
    const rlimit cap{100, 100};
    if (setrlimit(RLIMIT_FSIZE, &cap) != 0) return 10;
    CDiskFile file;
    if (file.Open(path.c_str(), 0x2002) != 0) return 11;
    const std::string data(150, 'z');
    if (file.WriteToFile(data.data(), 150) != TL_FILE_DISK_FULL) return 12;
    // Once at the limit, the write fails outright, and that maps to TL_FILE_OUT_OF_RANGE rather
    // than to disk full.
    if (file.Write(data.data(), 10, 1, 0) != TL_FILE_OUT_OF_RANGE) return 13;  // EFBIG
    // A zero-length write returns 0 even at the cap.
    return file.WriteToFile(data.data(), 0) == 0 ? 0 : 14;
  });
  ASSERT_TRUE(child.finished);
  EXPECT_EQ(child.ExitCode(), 0);
  EXPECT_EQ(tree.Read("f"), std::string(100, 'z'));
}

TEST(CDiskFile, MoveDataMovesAndFillsWhatItUncovers) {
  const struct {
    long source;
    long target;
    long length;
    char fill;
    std::string content;
    long position;
  } cases[] = {
      {0, 3, 4, 0x2E, "...ABCD", 3},
      {3, 0, 4, 0x2E, "DEFG...", 7},
      {0, 5, 2, 0x2E, ".....AB", 5},
      {5, 0, 2, 0x2E, "FG.....", 7},
      {1, 2, 3, 0, std::string("A\0BCDFG", 7), 2},
      {2, 2, 4, 0x2E, "ABCDEFG", 0},
      {2, 4, 0, 0x2E, "AB..EFG", 4},
  };
  // The position ends just past the filled gap: 3 for the move 0 to 3 (gap 0..3) and 7 for 3 to 0
  // (gap 4..7). A zero-length move from 2 to 4 still fills 2..4 with '.'. An equal source and
  // target changes nothing and leaves the position at 0.
  for (const auto& c : cases) {
    TempTree tree;
    ASSERT_TRUE(tree.MakeFile("f", "ABCDEFG"));
    CDiskFile file;
    ASSERT_EQ(OpenWith(file, tree, "f", 0x2000), 0);
    EXPECT_EQ(file.MoveData(c.source, c.target, c.length, c.fill), 0) << c.source << "->" << c.target;
    EXPECT_EQ(file.GetPosition64(), c.position) << c.source << "->" << c.target;
    EXPECT_EQ(file.GetLength(), 7);
    EXPECT_EQ(tree.Read("f"), c.content) << c.source << "->" << c.target;
  }
}

TEST(CDiskFile, MoveDataAcrossManyChunksMatchesAMemoryMove) {
  const int size = 9 * kMiB + 4321;
  const std::string original = Pattern(size);
  for (const long offset : {1000L, -1000L, 5L * kMiB, -5L * kMiB}) {
    TempTree tree;
    ASSERT_TRUE(tree.MakeFile("f", original));
    CDiskFile file;
    ASSERT_EQ(OpenWith(file, tree, "f", 0x2000), 0);
    // A positive offset moves the front forward and a negative one moves the tail back; the length
    // is what fits, e.g. offset -1000 gives source 1000 and length size - 1000.
    const long source = offset > 0 ? 0 : -offset;
    const long length = size - std::labs(offset);
    ASSERT_EQ(file.MoveData(source, source + offset, length, 0x2E), 0) << offset;
    std::string expected = original;
    std::memmove(&expected[static_cast<std::size_t>(source + offset)], original.data() + source,
                 static_cast<std::size_t>(length));
    // The uncovered gap is the |offset| bytes before the moved block for a forward move, and those
    // after it for a backward move.
    const long uncovered = offset > 0 ? source : source + offset + length;
    expected.replace(static_cast<std::size_t>(uncovered), static_cast<std::size_t>(std::labs(offset)),
                     static_cast<std::size_t>(std::labs(offset)), '.');
    // Comparing with == inside EXPECT_TRUE keeps a mismatch from printing two 9 MiB strings.
    EXPECT_TRUE(tree.Read("f") == expected) << offset;
  }
}

TEST(CDiskFile, MoveDataHalvesItsBufferWhenMemoryIsShort) {
  if (testsupport::UnderSanitizer()) GTEST_SKIP() << "address-space caps do not mix with sanitizer shadows";
  if (const char* path = testsupport::FreshProcessArgument()) _exit(MoveWithShortMemory(path));
  const std::string original = Pattern(kMovedFileBytes);
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("f", original));
  EXPECT_EQ(RunThisTestInFreshProcess(tree.Path("f")), 0);
  const std::string expected = std::string(100, '.') + original.substr(0, kMovedFileBytes - 100);
  EXPECT_TRUE(tree.Read("f") == expected);
}

TEST(CDiskFile, AMoveStepThatCannotReadStopsTheMove) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("f", "ABCDEFG"));
  CDiskFile file;
  ASSERT_EQ(OpenWith(file, tree, "f", 0x2000), 0);
  // Source 4 with length 6 reaches byte 10 of a 7-byte file, so the read step comes up short and
  // the move fails with the length still 7.
  EXPECT_EQ(file.MoveData(4, 0, 6, 0x2E), TL_FILE_MOVE_FAILED);
  EXPECT_EQ(file.GetLength(), 7);
  char buffer[4] = {};
  // The single step _move_data fails the same way when its source 10 lies past the end, and the
  // content stays untouched.
  EXPECT_EQ(file._move_data(10, 0, buffer, 4), TL_FILE_MOVE_FAILED);
  EXPECT_EQ(tree.Read("f"), "ABCDEFG");
}

TEST(CDiskFile, LargeFilesNeedThe64BitForms) {
  TempTree tree;
  ASSERT_TRUE(testsupport::MakeSparseFile(tree.Path("big"), 3 * kGiB));
  CDiskFile file;
  ASSERT_EQ(OpenWith(file, tree, "big", 0x2004), 0);
  // 3 GiB does not fit an int, so the 32-bit getters return TL_FILE_OUT_OF_RANGE while the 64-bit
  // ones give the value.
  EXPECT_EQ(file.GetLength(), TL_FILE_OUT_OF_RANGE);
  EXPECT_EQ(file.GetLength64(), 3221225472L);
  EXPECT_EQ(file.Seek64(3 * kGiB, 0), 3 * kGiB);
  EXPECT_EQ(file.GetPosition64(), 3 * kGiB);
  EXPECT_EQ(file.GetPosition(), TL_FILE_OUT_OF_RANGE);
  // Origin 1 is relative to the current position, so 3 GiB - 1 GiB = 2 GiB.
  EXPECT_EQ(file.Seek64(-kGiB, 1), 2 * kGiB);
  // Seeking to the end through the int form would land at 3 GiB, so it is refused; a negative
  // absolute position is an invalid argument in both forms.
  EXPECT_EQ(file.Seek(0, 2), TL_FILE_OUT_OF_RANGE);
  EXPECT_EQ(file.Seek(-5, 0), TL_FILE_INVALID_ARGUMENT);
  EXPECT_EQ(file.Seek64(-5, 0), TL_FILE_INVALID_ARGUMENT);
  TLFileStatus status{};
  // m_size64 is filled only when asked for, and m_size then holds the low 32 bits, which for 3 GiB
  // are 0xC0000000.
  status.m_wantSize64 = 1;
  EXPECT_EQ(file.GetStatus(status), 0);
  EXPECT_EQ(status.m_size64, 3221225472L);
  EXPECT_EQ(status.m_size, static_cast<int>(0xC0000000u));
}

TEST(CDiskFile, StatusHasSizeAndTimes) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("f", "hello"));
  TLFileStatus expected{};
  // The status read from the path supplies the reference times that the handle's status must
  // match.
  ASSERT_EQ(TL_GetFileStatus(tree.Path("f").c_str(), expected), 0);
  CDiskFile file;
  ASSERT_EQ(OpenWith(file, tree, "f", 0x2004), 0);
  TLFileStatus status{};
  EXPECT_EQ(file.GetStatus(status), 0);
  EXPECT_EQ(status.m_size, 5);
  EXPECT_EQ(status.m_size64, 0);  // not asked for
  EXPECT_EQ(status.m_mtime, expected.m_mtime);
  EXPECT_EQ(status.m_ctime, expected.m_ctime);
  // The access time is only checked to be set.
  EXPECT_NE(status.m_atime, 0);
}

TEST(CDiskFile, ReadsAtThePositionAndStopsAtTheEnd) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("f", "ABCDEFG"));
  CDiskFile file;
  ASSERT_EQ(OpenWith(file, tree, "f", 0x2004), 0);
  char buffer[8] = {};
  // Zero and negative counts read nothing and return 0.
  EXPECT_EQ(file.Read(buffer, 0), 0);
  EXPECT_EQ(file.Read(buffer, -3), 0);
  EXPECT_EQ(file.Seek(2, 0), 2);
  EXPECT_EQ(file.Read(buffer, 3), 3);
  EXPECT_STREQ(buffer, "CDE");
  // Seek returns the new position: after CDE the position is 5, one back is 4, and reading from
  // there gets the 3 bytes EFG.
  EXPECT_EQ(file.Seek(-1, 1), 4);
  EXPECT_EQ(file.Read(buffer, 8), 3);
  EXPECT_EQ(file.Read(buffer, 8), 0);
  EXPECT_EQ(file.Flush(), 0);
}

TEST(CDiskFile, HasNoMemoryContentAndNoDuplicate) {
  TempTree tree;
  CDiskFile file;
  // CDiskFile has no memory form: OpenMemFile is refused whether or not a file is open, Duplicate
  // yields null, and the buffer getters return null without touching the count.
  EXPECT_EQ(file.OpenMemFile(nullptr, 0, 0), TL_FILE_NOT_SUPPORTED);
  ASSERT_EQ(OpenWith(file, tree, "f", 0x2000), 0);
  EXPECT_EQ(file.OpenMemFile(nullptr, 0, 0), TL_FILE_NOT_SUPPORTED);
  EXPECT_EQ(file.Duplicate(tree.Path("f").c_str(), 0x2000), nullptr);
  EXPECT_EQ(file.GetDataBuffer(), nullptr);
  int count = 42;
  EXPECT_EQ(file.GetCurDataBuffer(count), nullptr);
  EXPECT_EQ(count, 42);
  EXPECT_EQ(file.IsValidFile(), 1);
}

TEST(CDiskFile, CopyToWritesTheContentToAnotherFile) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("f", "old"));
  ASSERT_TRUE(tree.MakeFile("target", "something longer"));
  CDiskFile file;
  ASSERT_EQ(OpenWith(file, tree, "f", 0x2000), 0);
  ASSERT_EQ(file.Write("new", 3, 1, 0), 3);
  const std::string own = tree.Path("f");
  // The target ends up exactly "new", with all of its longer old content replaced.
  EXPECT_EQ(file.CopyTo(own.c_str(), tree.Path("target").c_str()), 0);
  EXPECT_EQ(tree.Read("target"), "new");
  // Empty or null targets are bad paths and a missing source is not found; none of these failures
  // touch the target.
  EXPECT_EQ(file.CopyTo(own.c_str(), ""), TL_FILE_BAD_PATH);
  EXPECT_EQ(file.CopyTo(own.c_str(), nullptr), TL_FILE_BAD_PATH);
  EXPECT_EQ(file.CopyTo(tree.Path("missing").c_str(), tree.Path("target").c_str()), TL_FILE_NOT_FOUND);
  EXPECT_EQ(tree.Read("target"), "new");
}

TEST(CDiskFile, CopyFromReplacesTheContentSeenThroughTheHandle) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("f", "old content"));
  ASSERT_TRUE(tree.MakeFile("source", "fresh"));
  CDiskFile file;
  ASSERT_EQ(OpenWith(file, tree, "f", 0x2000), 0);
  ASSERT_EQ(file.Seek(4, 0), 4);
  const std::string own = tree.Path("f");
  // After CopyFrom the handle reads the new content from position 0, though it stood at 4, and a
  // later write continues after it.
  EXPECT_EQ(file.CopyFrom(own.c_str(), tree.Path("source").c_str()), 0);
  EXPECT_EQ(file.GetPosition(), 0);
  EXPECT_EQ(file.GetLength(), 5);
  char buffer[16] = {};
  EXPECT_EQ(file.Read(buffer, 16), 5);
  EXPECT_STREQ(buffer, "fresh");
  EXPECT_EQ(file.Write("!", 1, 1, 0), 1);
  EXPECT_EQ(tree.Read("f"), "fresh!");
}

TEST(CDiskFile, AFailedCopyFromLeavesTheContent) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("f", "old"));
  CDiskFile file;
  ASSERT_EQ(OpenWith(file, tree, "f", 0x2000), 0);
  const std::string own = tree.Path("f");
  // Each failed CopyFrom leaves the old content readable through the handle.
  EXPECT_EQ(file.CopyFrom(own.c_str(), nullptr), TL_FILE_BAD_PATH);
  EXPECT_EQ(file.CopyFrom(own.c_str(), ""), TL_FILE_BAD_PATH);
  EXPECT_EQ(file.CopyFrom(own.c_str(), tree.Path("missing").c_str()), TL_FILE_NOT_FOUND);
  char buffer[8] = {};
  EXPECT_EQ(file.Read(buffer, 8), 3);
  EXPECT_STREQ(buffer, "old");
}
