/*
 * Tests an in-memory file object over a growable block. It covers loading disk files, reads,
 * writes, seeks and length changes, caller-owned attached buffers, range moves, duplication, disk
 * copies and status. Content reads the whole current block as a string through GetDataBuffer and
 * GetLength. Fill opens a memory file seeded from a string at a start position, which most tests
 * use as setup. Writes and length changes may reallocate the block, so several tests check that a
 * refused or failed change keeps the block, content and position. TempTree supplies scratch disk
 * files, and FaultyFileBase supplies a source whose reads can be shortened.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "file/CMemFileBase.h"
#include "file/TLFileError.h"
#include "file/TLFileStatus.h"
#include "support/FaultyFileBase.h"
#include "support/TempTree.h"

using namespace pendrel;
using testsupport::TempTree;

namespace {

std::string Content(CMemFileBase& file) {
  // A closed or empty file may have no buffer, so a null pointer yields an empty string instead of
  // constructing from null.
  const char* data = static_cast<const char*>(file.GetDataBuffer());
  return data == nullptr ? std::string() : std::string(data, static_cast<std::size_t>(file.GetLength()));
}

// An open memory file holding text, at position.
void Fill(CMemFileBase& file, const std::string& text, int position) {
  // The const_cast only satisfies OpenMemFile's signature; the file's length becomes the string's
  // size.
  ASSERT_EQ(file.OpenMemFile(const_cast<char*>(text.data()), static_cast<int>(text.size()), 0), 0);
  file.Seek(position, 0);
}

TEST(CMemFileBase, OpensDiskFilesAndMissingOnesAsEmptyFiles) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("a.txt", "hello"));
  struct Case {
    std::string path;
    std::string content;
  } cases[] = {{tree.Path("a.txt"), "hello"}, {tree.Path("missing.txt"), ""}, {"", ""}};
  for (const Case& c : cases) {
    CMemFileBase file;
    EXPECT_EQ(file.Open(c.path.c_str(), 0x2001), 0) << c.path;
    EXPECT_TRUE(file.IsOpen()) << c.path;
    EXPECT_EQ(Content(file), c.content) << c.path;
    EXPECT_EQ(file.GetPosition(), 0);
  }
}

TEST(CMemFileBase, WritesPastTheEndGrowAndFillTheGap) {
  CMemFileBase file;
  Fill(file, "0123456789", 8);
  // Writing 5 bytes at position 8 of 10 overwrites "89" and extends the length to 8 + 5 = 13,
  // leaving the position at the new end.
  EXPECT_EQ(file.Write("abcde", 5, 1, 0), 5);
  EXPECT_EQ(file.GetLength(), 13);
  EXPECT_EQ(file.GetPosition(), 13);
  EXPECT_EQ(file.Seek(20, 0), 20);
  // Seeking to 20 leaves a gap of 7 bytes after length 13. The write fills that gap with its last
  // argument, giving the seven spaces expected below.
  EXPECT_EQ(file.Write("xy", 2, 1, 0x20), 2);
  EXPECT_EQ(Content(file), "01234567abcde       xy");
  EXPECT_EQ(file.GetPosition(), 22);
}

TEST(CMemFileBase, WritesRepeatsNullFillsAndCopiesFromItsOwnBlock) {
  CMemFileBase file;
  Fill(file, "abc", 3);
  // A null source with length 2 and repeat 3 writes 2 * 3 = 6 fill bytes; the return value is that
  // total.
  EXPECT_EQ(file.Write(nullptr, 2, 3, 'x'), 6);
  EXPECT_EQ(Content(file), "abcxxxxxx");
  // The source lies in the block that the write reallocates.
  file.Seek(0, 2);
  // Growing from 9 to 15 bytes reallocates the very block the source points into, yet "abc" is
  // still copied twice.
  EXPECT_EQ(file.Write(file.GetDataBuffer(), 3, 2, 0), 6);
  EXPECT_EQ(Content(file), "abcxxxxxxabcabc");
}

TEST(CMemFileBase, RefusesWritesOutsideTheAddressableRange) {
  // Each case leaves the int range. They are a negative start, INT_MIN, INT_MAX - 2 plus 4, 65536
  // * 65536 = 2^32 bytes, and 0x40000000 * 2 = 2^31 bytes.
  struct Case {
    int seek;
    int length;
    int repeat;
  } cases[] = {{-5, 3, 1}, {INT_MIN, 1, 1}, {INT_MAX - 2, 4, 1}, {10, 65536, 65536}, {0, 0x40000000, 2}};
  for (const Case& c : cases) {
    CMemFileBase file;
    Fill(file, "0123456789", 0);
    file.Seek(c.seek, 0);
    EXPECT_EQ(file.Write("abcd", c.length, c.repeat, 0), TL_FILE_OUT_OF_RANGE) << c.seek << " " << c.length;
    EXPECT_EQ(Content(file), "0123456789");
    // The refusal keeps the position wherever Seek put it, including negative and near-INT_MAX
    // values.
    EXPECT_EQ(file.GetPosition(), c.seek);
  }
}

TEST(CMemFileBase, PositionsBeforeOrPastTheContentReadNothing) {
  // Seek accepts positions before the start, at the end and past it (10 and 11 for 10 bytes). A
  // read there returns 0 and leaves the buffer untouched.
  for (int position : {-5, 10, 11}) {
    CMemFileBase file;
    Fill(file, "0123456789", 0);
    EXPECT_EQ(file.Seek(position, 0), position);
    char buffer[4] = {'-', '-', '-', '-'};
    EXPECT_EQ(file.Read(buffer, 4), 0);
    EXPECT_EQ(std::string(buffer, 4), "----");
    int count = 0;
    // Outside the content, GetCurDataBuffer returns null and sets the count to 0.
    EXPECT_EQ(file.GetCurDataBuffer(count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(file.GetPosition(), position);
  }
}

TEST(CMemFileBase, CurrentDataAndReadsAreCutToTheContent) {
  CMemFileBase file;
  Fill(file, "0123456789", 4);
  // At position 4 of 10, six bytes remain. A count of zero or below asks for all six, a count
  // within range is kept, and a larger one is cut to six.
  struct Case {
    int asked;
    int given;
  } cases[] = {{0, 6}, {-3, 6}, {2, 2}, {6, 6}, {50, 6}};
  for (const Case& c : cases) {
    int count = c.asked;
    EXPECT_EQ(static_cast<char*>(file.GetCurDataBuffer(count)), static_cast<char*>(file.GetDataBuffer()) + 4);
    EXPECT_EQ(count, c.given) << c.asked;
  }
  char buffer[16] = {};
  EXPECT_EQ(file.Read(buffer, 0), 0);
  // Only 6 of 16 bytes are available; the read advances the position to 10, and the zeroed buffer
  // terminates the string.
  EXPECT_EQ(file.Read(buffer, 16), 6);
  EXPECT_EQ(std::string(buffer), "456789");
  EXPECT_EQ(file.GetPosition(), 10);
}

TEST(CMemFileBase, SeeksByOriginAndKeepsThePositionForOthers) {
  CMemFileBase file;
  Fill(file, "0123456789", 4);
  // Origin 1 counts from the current position (4 + 3 = 7) and origin 2 from the end (10 - 2 = 8).
  // The unrecognised origin 7 keeps 8 and returns it.
  EXPECT_EQ(file.Seek(3, 1), 7);
  EXPECT_EQ(file.Seek(-2, 2), 8);
  EXPECT_EQ(file.Seek(100, 7), 8);
  // Relative seeks are not clamped: 8 - 20 gives -12.
  EXPECT_EQ(file.Seek(-20, 1), -12);
}

TEST(CMemFileBase, SetLengthCutsFillsAndBoundsThePosition) {
  CMemFileBase file;
  Fill(file, "0123456789", 8);
  // Cutting to 4 while at position 8 pulls the position back to the new end.
  EXPECT_EQ(file.SetLength(4, 0), 0);
  EXPECT_EQ(Content(file), "0123");
  EXPECT_EQ(file.GetPosition(), 4);
  // Growing fills the new bytes with the fill argument, so '.' gives dots and 0 gives NUL bytes.
  EXPECT_EQ(file.SetLength(7, '.'), 0);
  EXPECT_EQ(Content(file), "0123...");
  EXPECT_EQ(file.SetLength(9, 0), 0);
  EXPECT_EQ(Content(file), std::string("0123...\0\0", 9));
  // A negative length is refused and the length stays 9.
  EXPECT_EQ(file.SetLength(-1, 0), TL_FILE_OUT_OF_RANGE);
  EXPECT_EQ(file.GetLength(), 9);
}

TEST(CMemFileBase, AFailedReallocationKeepsTheBlockAndItsContent) {
  CMemFileBase file;
  Fill(file, "0123456789", 3);
  void* before = file.GetDataBuffer();
  // The pool refuses blocks of 2^31 bytes or more.
  EXPECT_EQ(file.SetLength(INT_MAX, 0), TL_FILE_NO_MEMORY);
  // The old block, content and position all survive the failed reallocation.
  EXPECT_EQ(file.GetDataBuffer(), before);
  EXPECT_EQ(Content(file), "0123456789");
  EXPECT_EQ(file.GetPosition(), 3);
  file.Seek(0, 2);
  // From the end at 10, INT_MAX - 10 more bytes end exactly at INT_MAX. That passes the range
  // checks, so the refusal comes from allocation and is reported as TL_FILE_NO_MEMORY rather than
  // out of range.
  EXPECT_EQ(file.Write(nullptr, INT_MAX - 10, 1, 'x'), TL_FILE_NO_MEMORY);
  EXPECT_EQ(Content(file), "0123456789");
}

TEST(CMemFileBase, AnAttachedBufferIsNeverReallocatedNorWrittenPast) {
  char buffer[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
  {
    CMemFileBase file;
    // Attaches the caller's array with length 6, so the trailing "gh" lies outside the file.
    ASSERT_EQ(file.AttachBuffer(buffer, 6), 0);
    EXPECT_EQ(file.GetDataBuffer(), buffer);
    file.Seek(4, 0);
    EXPECT_EQ(file.Write("XY", 2, 1, 0), 2);
    EXPECT_EQ(std::string(buffer, 8), "abcdXYgh");
    // At position 6 the file is full, and growing an attached buffer is refused; so are SetLength,
    // even a shrinking one, and CopyFrom.
    EXPECT_EQ(file.Write("Z", 1, 1, 0), TL_FILE_NOT_SUPPORTED);
    EXPECT_EQ(file.SetLength(3, 0), TL_FILE_NOT_SUPPORTED);
    EXPECT_EQ(file.CopyFrom("", "/nonexistent"), TL_FILE_NOT_SUPPORTED);
    EXPECT_EQ(file.GetLength(), 6);
    // Moving works in place within the attached length: 4 bytes go from 0 to 2, and the two
    // uncovered bytes become '.'.
    EXPECT_EQ(file.MoveData(0, 2, 4, '.'), 0);
    EXPECT_EQ(std::string(buffer, 8), "..abcdgh");
  }
  EXPECT_EQ(std::string(buffer, 8), "..abcdgh");  // closing did not free or touch it
  CMemFileBase empty;
  // A null buffer is accepted only with length 0.
  EXPECT_EQ(empty.AttachBuffer(nullptr, 0), 0);
  EXPECT_EQ(empty.GetLength(), 0);
  EXPECT_EQ(empty.AttachBuffer(nullptr, 3), TL_FILE_INVALID_ARGUMENT);
}

TEST(CMemFileBase, OpensFromBlocksAndOtherBackends) {
  CMemFileBase file;
  // Three given bytes with 6 as the third argument give a 6-byte file, zero-filled past the data;
  // a null block of 4 gives four zeros.
  ASSERT_EQ(file.OpenMemFile(const_cast<char*>("abc"), 3, 6), 0);
  EXPECT_EQ(Content(file), std::string("abc\0\0\0", 6));
  ASSERT_EQ(file.OpenMemFile(nullptr, 4, 2), 0);
  EXPECT_EQ(Content(file), std::string(4, '\0'));

  CMemFileBase source;
  Fill(source, "source bytes", 7);
  CMemFileBase copy;
  // The whole source is copied regardless of its position 7, and the source is left at its end,
  // 12.
  ASSERT_EQ(copy.OpenFromObj(&source), 0);
  EXPECT_EQ(Content(copy), "source bytes");
  EXPECT_EQ(source.GetPosition(), 12);

  testsupport::FaultyFileBase shortSource;
  Fill(shortSource, "source bytes", 0);
  // A copy that gets short reads returns a negative code and keeps the target's earlier content.
  shortSource.ShortenRead(1, 2);
  CMemFileBase kept;
  Fill(kept, "kept", 1);
  EXPECT_LT(kept.OpenFromObj(&shortSource), 0);
  EXPECT_EQ(Content(kept), "kept");
}

TEST(CMemFileBase, MovesRangesAndFillsWhatTheyUncover) {
  // Each case moves length bytes from source to target and fills the bytes from the old start up
  // to the new one with '.'. For example, 0 to 3 gives "...ABCD", and a zero-length move from 0 to
  // 1 fills byte 0.
  struct Case {
    long source, target, length;
    std::string result;
  } cases[] = {
      {0, 3, 4, "...ABCD"},
      {3, 0, 4, "DEFG..."},
      {2, 2, 3, "ABCDEFG"},
      {0, 1, 0, ".BCDEFG"},
  };
  for (const Case& c : cases) {
    CMemFileBase file;
    Fill(file, "ABCDEFG", 5);
    EXPECT_EQ(file.MoveData(c.source, c.target, c.length, '.'), 0);
    EXPECT_EQ(Content(file), c.result);
    // MoveData never moves the file position.
    EXPECT_EQ(file.GetPosition(), 5);
  }
  // Ranges that run past the 7-byte end, start below 0 or have a negative length are refused with
  // the content unchanged.
  for (const Case& c : {Case{4, 0, 4, ""}, Case{0, 4, 4, ""}, Case{-1, 0, 2, ""}, Case{0, 1, -1, ""}}) {
    CMemFileBase file;
    Fill(file, "ABCDEFG", 0);
    EXPECT_EQ(file.MoveData(c.source, c.target, c.length, '.'), TL_FILE_MOVE_OUT_OF_RANGE);
    EXPECT_EQ(Content(file), "ABCDEFG");
  }
}

TEST(CMemFileBase, DuplicatesContentAndPosition) {
  CMemFileBase file;
  Fill(file, "content", 3);
  // The duplicate has its own block holding the same bytes and position; the caller owns it and
  // deletes it.
  CFileBase* copy = file.Duplicate("", 0x3000);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetPosition(), 3);
  EXPECT_EQ(std::string(static_cast<char*>(copy->GetDataBuffer()), 7), "content");
  EXPECT_NE(copy->GetDataBuffer(), file.GetDataBuffer());
  delete copy;
  CMemFileBase empty;
  ASSERT_EQ(empty.Open("", 0), 0);
  // Duplicating a file that was opened empty gives an object that is not open, still owned by the
  // caller.
  CFileBase* none = empty.Duplicate("", 0);
  EXPECT_FALSE(none->IsOpen());
  delete none;
}

TEST(CMemFileBase, CopiesToAndFromDiskFiles) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("old.txt", "old content"));
  ASSERT_TRUE(tree.MakeFile("new.txt", "from disk"));
  CMemFileBase file;
  Fill(file, "memory", 0);
  // CopyTo writes to the first path when the second is empty, and to the second otherwise.
  EXPECT_EQ(file.CopyTo(tree.Path("old.txt").c_str(), ""), 0);
  EXPECT_EQ(tree.Read("old.txt"), "memory");
  EXPECT_EQ(file.CopyTo("", tree.Path("other.txt").c_str()), 0);
  EXPECT_EQ(tree.Read("other.txt"), "memory");
  // A null target is a bad path, and a target in a missing directory reports not found.
  EXPECT_EQ(file.CopyTo("", nullptr), TL_FILE_BAD_PATH);
  EXPECT_EQ(file.CopyTo("", tree.Path("no/such/dir/x").c_str()), TL_FILE_NOT_FOUND);

  // CopyFrom reads the second path, here new.txt, replacing the content; a null first path is
  // refused.
  EXPECT_EQ(file.CopyFrom(tree.Path("old.txt").c_str(), tree.Path("new.txt").c_str()), 0);
  EXPECT_EQ(Content(file), "from disk");
  EXPECT_EQ(file.CopyFrom(nullptr, ""), TL_FILE_BAD_PATH);
  // A source that cannot be read keeps the content.
  EXPECT_EQ(file.CopyFrom("", tree.Path("missing").c_str()), TL_FILE_NOT_FOUND);
  EXPECT_EQ(Content(file), "from disk");
}

TEST(CMemFileBase, ReportsItsLengthInTheStatusRecord) {
  CMemFileBase file;
  Fill(file, "0123456789", 0);
  TLFileStatus status{};
  // Requests the 64-bit size too; both size fields report 10.
  status.m_wantSize64 = 1;
  EXPECT_EQ(file.GetStatus(status), 0);
  EXPECT_EQ(status.m_size, 10);
  EXPECT_EQ(status.m_size64, 10);
  // Closing empties the file, leaving no buffer and length 0.
  EXPECT_EQ(file.Close(), 0);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.GetLength(), 0);
  EXPECT_EQ(file.GetDataBuffer(), nullptr);
}

}  // namespace
