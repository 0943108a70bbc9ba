#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "file/TLFileError.h"
#include "file/TLFileHandle.h"
#include "support/FileFixtures.h"
#include "support/TempTree.h"

using namespace pendrel;
using testsupport::TempTree;

namespace {

long SizeOf(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 ? status.st_size : -1;
}

void* Open(const std::string& path, unsigned int creation,
           unsigned int access = GENERIC_READ | GENERIC_WRITE) {
  return CreateFile(path.c_str(), access, 3, nullptr, creation, 0x80, nullptr);
}

}  // namespace

TEST(CreateFile, FollowsTheCreationModeTable) {
  const struct {
    unsigned int mode;
    bool exists;
    bool opens;
    unsigned int error;
    long sizeAfter;  // -1: no file
  } cases[] = {
      {CREATE_NEW, true, false, 0x80020010u, 7},   {CREATE_NEW, false, true, 0, 0},
      {CREATE_ALWAYS, true, true, 0, 0},          {CREATE_ALWAYS, false, true, 0, 0},
      {OPEN_EXISTING, true, true, 0, 7},          {OPEN_EXISTING, false, false, 0x80020002u, -1},
      {OPEN_ALWAYS, true, true, 0, 7},            {OPEN_ALWAYS, false, true, 0, 0},
      {TRUNCATE_EXISTING, true, true, 0, 0},      {TRUNCATE_EXISTING, false, false, 0x80020002u, -1},
  };
  for (const auto& c : cases) {
    TempTree tree;
    const std::string path = tree.Path("f.bin");
    if (c.exists) {
      ASSERT_TRUE(tree.MakeFile("f.bin", "content"));
    }
    void* handle = Open(path, c.mode);
    const unsigned int error = GetLastError();
    EXPECT_EQ(handle != INVALID_HANDLE_VALUE, c.opens) << "mode " << c.mode << " exists " << c.exists;
    if (c.opens) {
      EXPECT_NE(CloseHandle(handle), 0);
    } else {
      EXPECT_EQ(error, c.error) << "mode " << c.mode;
    }
    EXPECT_EQ(SizeOf(path), c.sizeAfter) << "mode " << c.mode << " exists " << c.exists;
  }
}

TEST(CreateFile, CreateNewRefusesANameTakenMeanwhile) {
  TempTree tree;
  void* first = Open(tree.Path("t1.dat"), CREATE_NEW);
  ASSERT_NE(first, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Open(tree.Path("t1.dat"), CREATE_NEW), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), 0x80020010u);
  CloseHandle(first);
}

TEST(CreateFile, ReadAccessAloneCannotWrite) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("f", "abc"));
  void* handle = Open(tree.Path("f"), OPEN_EXISTING, GENERIC_READ);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  unsigned int done = 0;
  EXPECT_EQ(WriteFile(handle, "x", 1, &done, nullptr), 0);
  EXPECT_EQ(done, 0xFFFFFFFFu);
  char buffer[8] = {};
  EXPECT_NE(ReadFile(handle, buffer, sizeof(buffer), &done, nullptr), 0);
  EXPECT_EQ(done, 3u);
  EXPECT_STREQ(buffer, "abc");
  CloseHandle(handle);
}

TEST(ReadFile, ReadsAndWritesGoThroughTheDescriptor) {
  TempTree tree;
  void* handle = Open(tree.Path("f"), CREATE_ALWAYS);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  unsigned int done = 0;
  EXPECT_NE(WriteFile(handle, "hello world", 11, &done, nullptr), 0);
  EXPECT_EQ(done, 11u);
  // Visible on disk at once: nothing waits in the stream's buffer.
  EXPECT_EQ(tree.Read("f"), "hello world");
  EXPECT_EQ(SetFilePointer(handle, 6, nullptr, FILE_BEGIN), 6u);
  char buffer[16] = {};
  EXPECT_NE(ReadFile(handle, buffer, sizeof(buffer), &done, nullptr), 0);
  EXPECT_EQ(done, 5u);
  EXPECT_STREQ(buffer, "world");
  EXPECT_NE(ReadFile(handle, buffer, sizeof(buffer), &done, nullptr), 0);
  EXPECT_EQ(done, 0u);
  EXPECT_NE(CloseFile(handle), 0);
}

TEST(ReadFile, InvalidHandlesFail) {
  unsigned int done = 7;
  char buffer[4];
  for (void* handle : {static_cast<void*>(nullptr), INVALID_HANDLE_VALUE}) {
    EXPECT_EQ(ReadFile(handle, buffer, 4, &done, nullptr), 0);
    EXPECT_EQ(WriteFile(handle, buffer, 4, &done, nullptr), 0);
    EXPECT_EQ(SetFilePointer(handle, 0, nullptr, FILE_BEGIN), 0xFFFFFFFFu);
    EXPECT_EQ(SetEndOfFile(handle), 0);
    EXPECT_EQ(FlushFileBuffers(handle), 0);
    EXPECT_EQ(GetFileTime(handle, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(CloseHandle(handle), 0);
    EXPECT_EQ(GetLastError(), 0x80020002u);
    EXPECT_EQ(CloseFile(handle), 0);
  }
}

TEST(SetFilePointer, TheHighPartReachesBeyondFourGiB) {
  TempTree tree;
  const std::string path = tree.Path("sparse");
  ASSERT_TRUE(testsupport::MakeSparseFile(path, 5L << 30));
  void* handle = Open(path, OPEN_EXISTING);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);

  long high = 1;
  EXPECT_EQ(SetFilePointer(handle, 0, &high, FILE_BEGIN), 0u);
  EXPECT_EQ(high, 1);
  unsigned int sizeHigh = 9;
  EXPECT_EQ(GetFileSize(handle, &sizeHigh), 1u << 30);
  EXPECT_EQ(sizeHigh, 1u);

  // The size query kept the position; a negative high part moves back across 4 GiB.
  high = -1;
  EXPECT_EQ(SetFilePointer(handle, 0xFFFFFFF0L, &high, FILE_CURRENT), 0xFFFFFFF0u);
  EXPECT_EQ(high, 0);
  high = 0;
  EXPECT_EQ(SetFilePointer(handle, 0, &high, FILE_END), 1u << 30);
  EXPECT_EQ(high, 1);

  // Without a high part the offset is used whole.
  EXPECT_EQ(SetFilePointer(handle, (4L << 30) + 5, nullptr, FILE_BEGIN), 5u);
  CloseHandle(handle);
}

TEST(SetFilePointer, AFailedSeekLeavesTheSystemError) {
  TempTree tree;
  void* handle = Open(tree.Path("f"), CREATE_ALWAYS);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(SetFilePointer(handle, -1, nullptr, FILE_BEGIN), 0xFFFFFFFFu);
  EXPECT_EQ(GetLastError(), 0x8002001Du);
  CloseHandle(handle);
}

TEST(GetFileSize, ANullHandleGivesAllOnesAndNotFound) {
  unsigned int high = 5;
  EXPECT_EQ(GetFileSize(nullptr, &high), 0xFFFFFFFFu);
  EXPECT_EQ(GetLastError(), 0x80020002u);
  EXPECT_EQ(high, 0u);
  EXPECT_EQ(CloseHandle(INVALID_HANDLE_VALUE), 0);
}

TEST(SetEndOfFile, CutsAndExtendsAtThePosition) {
  TempTree tree;
  void* handle = Open(tree.Path("f"), CREATE_ALWAYS);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  unsigned int done = 0;
  WriteFile(handle, "0123456789", 10, &done, nullptr);
  SetFilePointer(handle, 4, nullptr, FILE_BEGIN);
  EXPECT_NE(SetEndOfFile(handle), 0);
  EXPECT_EQ(tree.Read("f"), "0123");
  SetFilePointer(handle, 6, nullptr, FILE_BEGIN);
  EXPECT_NE(SetEndOfFile(handle), 0);
  EXPECT_EQ(tree.Read("f"), std::string("0123\0\0", 6));
  EXPECT_EQ(GetFileSize(handle, nullptr), 6u);
  EXPECT_NE(FlushFileBuffers(handle), 0);
  CloseHandle(handle);
}

TEST(GetFileTime, GivesTheStatusTimes) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("f", "x"));
  struct stat status;
  ASSERT_EQ(stat(tree.Path("f").c_str(), &status), 0);
  void* handle = Open(tree.Path("f"), OPEN_EXISTING, GENERIC_READ);
  long creation = 0, access = 0, write = 0;
  EXPECT_NE(GetFileTime(handle, &creation, &access, &write), 0);
  EXPECT_EQ(creation, status.st_ctime);
  EXPECT_EQ(access, status.st_atime);
  EXPECT_EQ(write, status.st_mtime);
  EXPECT_NE(GetFileTime(handle, nullptr, nullptr, nullptr), 0);
  CloseHandle(handle);
}
