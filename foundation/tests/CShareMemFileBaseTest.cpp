/*
 * Tests a file object backed by System V shared memory. Opening a disk file loads it into a shared
 * block followed by zeros. Objects opened on one path share that block within and across
 * processes, writes cannot grow it, and the segment stays until its last attachment closes. The
 * fixture skips each test when System V shared memory is unavailable, sets up the store guard and
 * writes a 100-byte file that each test opens. Bytes reads straight from the mapped block, so one
 * object's writes are visible through another without a Read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "file/CShareMemFileBase.h"
#include "file/TLFileError.h"
#include "file/TLFileStatus.h"
#include "support/ForkRunner.h"
#include "support/ShareMemStoreGuard.h"
#include "support/SysVShareMem.h"
#include "support/TempTree.h"

using pendrel::CFileBase;
using pendrel::TLFileStatus;
using ShareFile = pendrel::CShareMemFileBase;
using pendrel::TL_FILE_BAD_PATH;
using pendrel::TL_FILE_EMPTY_SOURCE;
using pendrel::TL_FILE_MOVE_OUT_OF_RANGE;
using pendrel::TL_FILE_NOT_FOUND;
using pendrel::TL_FILE_NOT_SUPPORTED;
using pendrel::TL_FILE_OUT_OF_RANGE;

namespace {

std::string Hundred() {
  std::string text(100, '\0');
  // Bytes cycle from A to Z, so byte i is 'A' + i % 26; byte 4 is 'E', which the read test
  // expects.
  for (int i = 0; i < 100; ++i) text[static_cast<std::size_t>(i)] = static_cast<char>('A' + i % 26);
  return text;
}

class CShareMemFileBase : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string why = testsupport::SysVShareMemUnavailable();
    // GTEST_SKIP in SetUp also skips the test body.
    if (!why.empty()) GTEST_SKIP() << why;
    ASSERT_NE(store_.SeedCounter(), 0u);
    ASSERT_TRUE(tree_.MakeFile("data.bin", Hundred()));
    path_ = tree_.Path("data.bin");
  }

  std::string Bytes(ShareFile& file, int from, int count) {
    // Reads without bounds checks, so callers keep from + count within GetLength().
    return std::string(static_cast<char*>(file.GetDataBuffer()) + from, static_cast<std::size_t>(count));
  }

  testsupport::ShareMemStoreGuard store_;
  testsupport::TempTree tree_;
  std::string path_;
};


TEST_F(CShareMemFileBase, LoadsTheDiskFileIntoAWholeBlockOfZerosAfterIt) {
  ShareFile file;
  // The block is longer than the file, and everything past the 100 loaded bytes is zero; the
  // status size reports the block length.
  ASSERT_EQ(file.Open(path_.c_str(), 0x4000), 0);
  ASSERT_GT(file.GetLength(), 100);
  EXPECT_EQ(Bytes(file, 0, 100), Hundred());
  const std::string rest = Bytes(file, 100, file.GetLength() - 100);
  EXPECT_EQ(rest, std::string(rest.size(), '\0'));
  TLFileStatus status{};
  EXPECT_EQ(file.GetStatus(status), 0);
  EXPECT_EQ(status.m_size, file.GetLength());
}

TEST_F(CShareMemFileBase, RefusesMissingAndEmptyFiles) {
  ASSERT_TRUE(tree_.MakeFile("empty.bin", ""));
  // A missing file, an empty file and an empty path give three distinct errors, and none of them
  // leaves the object open.
  struct Case {
    std::string path;
    int code;
  } cases[] = {{tree_.Path("missing.bin"), TL_FILE_NOT_FOUND}, {tree_.Path("empty.bin"), TL_FILE_EMPTY_SOURCE}, {"", TL_FILE_BAD_PATH}};
  for (const Case& c : cases) {
    ShareFile file;
    EXPECT_EQ(file.Open(c.path.c_str(), 0), c.code) << c.path;
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetLength(), 0);
  }
  ShareFile file;
  // Opening from memory is not supported for this type.
  EXPECT_EQ(file.OpenMemFile(nullptr, 4, 0), TL_FILE_NOT_SUPPORTED);
}

TEST_F(CShareMemFileBase, ObjectsOnOnePathSeeEachOthersWrites) {
  ShareFile first;
  ShareFile second;
  ASSERT_EQ(first.Open(path_.c_str(), 0), 0);
  ASSERT_EQ(second.Open(path_.c_str(), 0), 0);
  // Each object maps the block at its own address, yet a write through one appears at once through
  // the other.
  EXPECT_NE(first.GetDataBuffer(), second.GetDataBuffer());
  first.Seek(10, 0);
  EXPECT_EQ(first.Write("hello", 5, 1, 0), 5);
  EXPECT_EQ(Bytes(second, 10, 5), "hello");
  second.Seek(10, 0);
  char buffer[5] = {};
  EXPECT_EQ(second.Read(buffer, 5), 5);
  EXPECT_EQ(std::string(buffer, 5), "hello");

  // And across processes: a child writes, this process reads.
  const testsupport::ChildResult child = testsupport::RunInChild([this] {
    ShareFile other;
    // Exit codes 1 and 2 separate an open failure from a write failure.
    if (other.Open(path_.c_str(), 0) != 0) return 1;
    other.Seek(50, 0);
    return other.Write("child", 5, 1, 0) == 5 ? 0 : 2;
  });
  ASSERT_TRUE(child.finished);
  EXPECT_EQ(child.ExitCode(), 0);
  // The child's open reloaded the disk file: our "hello" is gone, its "child" is there.
  EXPECT_EQ(Bytes(first, 50, 5), "child");
  EXPECT_EQ(Bytes(first, 10, 5), Hundred().substr(10, 5));
}

TEST_F(CShareMemFileBase, WritesPastTheEndOrBeforeTheStartChangeNothing) {
  ShareFile file;
  ASSERT_EQ(file.Open(path_.c_str(), 0), 0);
  const int length = file.GetLength();
  // Writes must fit inside the existing block. Overrunning the end or starting at it is not
  // supported, while a negative start or a 2^31-byte total is out of range.
  struct Case {
    int position;
    int length;
    int code;
  } cases[] = {{length - 2, 3, TL_FILE_NOT_SUPPORTED}, {length, 1, TL_FILE_NOT_SUPPORTED}, {-5, 3, TL_FILE_OUT_OF_RANGE},
               {0, 0x40000000, TL_FILE_OUT_OF_RANGE}};
  for (const Case& c : cases) {
    file.Seek(c.position, 0);
    // Repeat 2 with length 0x40000000 makes the 2^31-byte total; the other cases write once.
    EXPECT_EQ(file.Write(nullptr, c.length, c.length == 0x40000000 ? 2 : 1, 'x'), c.code) << c.position;
    EXPECT_EQ(file.GetPosition(), c.position);
  }
  EXPECT_EQ(file.GetLength(), length);
  EXPECT_EQ(Bytes(file, 0, 100), Hundred());
  // The last two bytes are still the zeros past the loaded data, so the refused write near the end
  // wrote nothing.
  EXPECT_EQ(Bytes(file, length - 2, 2), std::string(2, '\0'));
  EXPECT_EQ(file.SetLength(10, 0), TL_FILE_NOT_SUPPORTED);
}

TEST_F(CShareMemFileBase, ReadsAndCurrentDataStayInsideTheBlock) {
  ShareFile file;
  ASSERT_EQ(file.Open(path_.c_str(), 0), 0);
  file.Seek(4, 0);
  int count = 0;
  // Here a count of 0 yields null, while an oversized count is cut to the bytes left in the block.
  EXPECT_EQ(file.GetCurDataBuffer(count), nullptr);
  count = 1000000;
  EXPECT_EQ(static_cast<char*>(file.GetCurDataBuffer(count)), static_cast<char*>(file.GetDataBuffer()) + 4);
  EXPECT_EQ(count, file.GetLength() - 4);
  char buffer[3] = {};
  EXPECT_EQ(file.Read(buffer, 0), 0);
  EXPECT_EQ(file.Read(buffer, 3), 3);
  EXPECT_EQ(std::string(buffer, 3), "EFG");
  // Negative positions read nothing and give no current pointer.
  EXPECT_EQ(file.Seek(-5, 0), -5);
  EXPECT_EQ(file.Read(buffer, 3), 0);
  count = 3;
  EXPECT_EQ(file.GetCurDataBuffer(count), nullptr);
}

TEST_F(CShareMemFileBase, ClosingAndDestroyingReleaseTheBlockOnce) {
  auto* first = new ShareFile;
  ShareFile second;
  ASSERT_EQ(first->Open(path_.c_str(), 0), 0);
  ASSERT_EQ(second.Open(path_.c_str(), 0), 0);
  // The segment id is found from the mapped address so that its removal can be checked directly.
  const int id = testsupport::SysVSegmentIdAt(first->GetDataBuffer());
  ASSERT_GE(id, 0);
  EXPECT_EQ(first->Close(), 0);
  EXPECT_FALSE(first->IsOpen());
  EXPECT_EQ(first->GetPosition(), 0);
  // A second Close on an already closed object still returns 0.
  EXPECT_EQ(first->Close(), 0);
  delete first;  // releases nothing more: the second object's attachment stays
  EXPECT_TRUE(testsupport::SysVSegmentExists(id));
  EXPECT_EQ(Bytes(second, 0, 100), Hundred());
  {
    ShareFile third;
    ASSERT_EQ(third.Open(path_.c_str(), 0), 0);
  }
  // A third object opening and closing meanwhile does not remove the segment while the second
  // object is attached.
  EXPECT_TRUE(testsupport::SysVSegmentExists(id));
  EXPECT_EQ(second.Close(), 0);
  // Closing the last attachment removes the segment.
  EXPECT_FALSE(testsupport::SysVSegmentExists(id));
}

TEST_F(CShareMemFileBase, DuplicatesReloadAndCopiesGoThroughDisk) {
  ShareFile file;
  ASSERT_EQ(file.Open(path_.c_str(), 0), 0);
  file.Write("changed", 7, 1, 0);
  // Duplicate reloads the disk file into the shared block, discarding the unsaved write, and
  // returns a caller-owned object; a missing path gives null.
  CFileBase* copy = file.Duplicate(path_.c_str(), 0x4010);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Bytes(file, 0, 7), "ABCDEFG");  // reloaded from disk
  delete copy;
  EXPECT_EQ(file.Duplicate(tree_.Path("missing").c_str(), 0x4010), nullptr);

  file.Seek(0, 0);
  file.Write("saved", 5, 1, 0);
  // CopyTo writes the whole block, trailing zeros included, to the second path; "saved" covers the
  // first five letters of the reloaded "ABCDEFG".
  EXPECT_EQ(file.CopyTo(path_.c_str(), tree_.Path("out.bin").c_str()), 0);
  const std::string out = tree_.Read("out.bin");
  EXPECT_EQ(static_cast<int>(out.size()), file.GetLength());
  EXPECT_EQ(out.substr(0, 7), "savedFG");
  ASSERT_TRUE(tree_.MakeFile("other.bin", "other"));
  // CopyFrom loads the second file's bytes into the block, while a missing source keeps the
  // content.
  EXPECT_EQ(file.CopyFrom(path_.c_str(), tree_.Path("other.bin").c_str()), 0);
  EXPECT_EQ(Bytes(file, 0, 5), "other");
  EXPECT_EQ(file.CopyFrom(path_.c_str(), tree_.Path("missing").c_str()), TL_FILE_NOT_FOUND);
  EXPECT_EQ(Bytes(file, 0, 5), "other");
  // Five bytes shift right by one and byte 0 becomes '.'; a move that would run past the block end
  // is refused.
  EXPECT_EQ(file.MoveData(0, 1, 5, '.'), 0);
  EXPECT_EQ(Bytes(file, 0, 6), ".other");
  EXPECT_EQ(file.MoveData(0, file.GetLength() - 2, 5, '.'), TL_FILE_MOVE_OUT_OF_RANGE);
}

}  // namespace
