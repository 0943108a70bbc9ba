#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "file/TLFileError.h"
#include "file/TLFileStatus.h"
#include "support/FileFixtures.h"
#include "support/TempTree.h"

using namespace pendrel;
using testsupport::TempTree;

TEST(TL_GetFileStatus, FillsTheRecord) {
  TempTree tree;
  ASSERT_TRUE(tree.Make({"dir/", "file"}));
  ASSERT_TRUE(testsupport::MakeSparseFile(tree.Path("big"), (5L << 30) + 3));
  struct stat info;
  ASSERT_EQ(stat(tree.Path("file").c_str(), &info), 0);

  TLFileStatus status{};
  EXPECT_EQ(TL_GetFileStatus(tree.Path("file").c_str(), status), 0);
  EXPECT_EQ(status.m_attribute, 0u);
  EXPECT_EQ(status.m_size, 4);  // "file"
  EXPECT_EQ(status.m_size64, 0);
  EXPECT_EQ(status.m_mtime, info.st_mtime);
  EXPECT_EQ(status.m_ctime, info.st_ctime);
  EXPECT_EQ(status.m_atime, info.st_atime);
  EXPECT_EQ(std::string(status.m_szFullName), tree.Path("file"));

  TLFileStatus dir{};
  EXPECT_EQ(TL_GetFileStatus(tree.Path("dir").c_str(), dir), 0);
  EXPECT_EQ(dir.m_attribute, 0x10u);

  TLFileStatus big{};
  big.m_wantSize64 = 1;
  EXPECT_EQ(TL_GetFileStatus(tree.Path("big").c_str(), big), 0);
  EXPECT_EQ(big.m_size, (1 << 30) + 3);
  EXPECT_EQ(big.m_size64, (5L << 30) + 3);

  TLFileStatus device{};
  EXPECT_EQ(TL_GetFileStatus("/dev/null", device), 0);
  EXPECT_EQ(device.m_attribute, 0x40u);
}

TEST(TL_GetFileStatus, ReportsMissingFilesAndBadPaths) {
  TempTree tree;
  TLFileStatus status{};
  EXPECT_EQ(TL_GetFileStatus(tree.Path("missing").c_str(), status), TL_FILE_NOT_FOUND);
  EXPECT_EQ(std::string(status.m_szFullName), tree.Path("missing"));
  EXPECT_EQ(TL_GetFileStatus("", status), TL_FILE_BAD_PATH);
  EXPECT_EQ(TL_GetFileStatus(nullptr, status), TL_FILE_BAD_PATH);
  EXPECT_EQ(TL_GetFileStatus(std::string(256, 'x').c_str(), status), TL_FILE_BAD_PATH);
}

TEST(TL_SetFileStatus, AppliesTimesAndTheReadOnlyBit) {
  TempTree tree;
  ASSERT_TRUE(tree.Make({"file"}));
  const std::string path = tree.Path("file");
  TLFileStatus status{};
  ASSERT_EQ(TL_GetFileStatus(path.c_str(), status), 0);
  status.m_mtime = 1300000000;
  status.m_atime = 0;
  status.m_attribute = 0x01;
  EXPECT_EQ(TL_SetFileStatus(path.c_str(), status), 0);
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mtime, 1300000000);
  EXPECT_EQ(info.st_atime, 1300000000);
  EXPECT_EQ(info.st_mode & 0222, 0u);

  // A zero modification time leaves the times alone.
  status.m_mtime = 0;
  status.m_attribute = 0;
  EXPECT_EQ(TL_SetFileStatus(path.c_str(), status), 0);
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mtime, 1300000000);
  EXPECT_NE(info.st_mode & 0200, 0u);

  EXPECT_EQ(TL_SetFileStatus(tree.Path("missing").c_str(), status), TL_FILE_NOT_FOUND);
}

TEST(TL_SetFileStatus, SettingWhatWasReadKeepsTheMode) {
  TempTree tree;
  ASSERT_TRUE(tree.Make({"file"}));
  const std::string path = tree.Path("file");
  for (mode_t mode : {0444, 0400, 0644}) {
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    TLFileStatus status{};
    ASSERT_EQ(TL_GetFileStatus(path.c_str(), status), 0);
    EXPECT_EQ(status.m_attribute, (mode & 0222) == 0 ? 0x01u : 0u) << std::oct << mode;
    EXPECT_EQ(TL_SetFileStatus(path.c_str(), status), 0);
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode) << std::oct << mode;
  }
}

TEST(TL_GetFileAttributes, GivesZeroForUnreadablePaths) {
  TempTree tree;
  ASSERT_TRUE(tree.Make({"file"}));
  EXPECT_EQ(TL_GetFileAttributes(tree.Path("file").c_str()), 0x80u);
  EXPECT_EQ(TL_GetFileAttributes(tree.Path("missing").c_str()), 0u);
}

TEST(FillFileStatusTime, ZeroTimesTakeTheWriteTime) {
  TLFileStatus status{};
  FillFileStatusTime(status, 0, 0, 77);
  EXPECT_EQ(status.m_ctime, 77);
  EXPECT_EQ(status.m_atime, 77);
  EXPECT_EQ(status.m_mtime, 77);
  FillFileStatusTime(status, 5, 6, 7);
  EXPECT_EQ(status.m_ctime, 5);
  EXPECT_EQ(status.m_atime, 6);
  EXPECT_EQ(status.m_mtime, 7);
}

TEST(FileTimeConversion, PositiveTimesOnly) {
  long target = 9;
  EXPECT_EQ(_FileTimeToTime(target), 9);
  EXPECT_EQ(_TimeToFileTime(0, &target), -1);
  EXPECT_EQ(_TimeToFileTime(-5, &target), -1);
  EXPECT_EQ(target, 9);
  EXPECT_EQ(_TimeToFileTime(42, &target), 0);
  EXPECT_EQ(target, 42);
  EXPECT_EQ(_sfs_TimeToFileTime(0, &target), nullptr);
  EXPECT_EQ(_sfs_TimeToFileTime(43, &target), &target);
  EXPECT_EQ(target, 43);
}
