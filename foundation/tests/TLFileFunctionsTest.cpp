#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <ctime>
#include <string>
#include <vector>

#include "file/TLFileError.h"
#include "file/TLFileFunctions.h"
#include "support/CurrentDirGuard.h"
#include "support/TempTree.h"

using namespace pendrel;
using testsupport::CurrentDirGuard;
using testsupport::TempTree;

namespace {

std::string CurrentDir() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof(buffer)) != nullptr ? buffer : "";
}

mode_t ModeOf(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// As many ".." as needed to climb past the root from the current directory, then x.
std::string ClimbPastRoot(const std::string& from) {
  std::string path;
  for (char c : from) {
    if (c == '/') path += "../";
  }
  return path + "../x";
}

}  // namespace

TEST(GetFullPathName, ResolvesRelativePathsAgainstTheCurrentDirectory) {
  TempTree tree;
  CurrentDirGuard guard(tree.root());
  ASSERT_TRUE(guard.changed());
  const std::string cwd = CurrentDir();
  const struct {
    std::string path;
    std::string full;
    std::string filePart;
  } cases[] = {
      {"a/./b/../c", cwd + "/a/c", "c"},
      {ClimbPastRoot(cwd), "/x", "x"},
      {"/tmp/./x", "/tmp/./x", "x"},
      {"a//b/", cwd + "/a/b/", ""},
      {"a/..", cwd + "/", ""},
      {".", cwd + "/", ""},
      {"", cwd, cwd.substr(cwd.rfind('/') + 1)},
  };
  for (const auto& c : cases) {
    char buffer[256];
    char* filePart = nullptr;
    const unsigned int length = GetFullPathName(c.path.c_str(), sizeof(buffer), buffer, &filePart);
    EXPECT_EQ(std::string(buffer), c.full) << c.path;
    EXPECT_EQ(length, c.full.size()) << c.path;
    ASSERT_NE(filePart, nullptr);
    EXPECT_EQ(std::string(filePart), c.filePart) << c.path;
  }
  char buffer[256];
  char* filePart = nullptr;
  EXPECT_EQ(GetFullPathName(nullptr, sizeof(buffer), buffer, &filePart), cwd.size());
  EXPECT_EQ(std::string(buffer), cwd);
  EXPECT_EQ(filePart, buffer + cwd.rfind('/') + 1);
}

TEST(GetFullPathName, AskesForMoreRoomWhenTheResultDoesNotFit) {
  char buffer[256];
  EXPECT_EQ(GetFullPathName("x", 0, buffer, nullptr), 256u);
  EXPECT_EQ(GetFullPathName("x", 256, nullptr, nullptr), 256u);
  EXPECT_EQ(GetFullPathName("abcdef", 10, buffer, nullptr), 256u);

  CurrentDirGuard guard("/");
  ASSERT_TRUE(guard.changed());
  EXPECT_EQ(GetFullPathName("abcdef", 10, buffer, nullptr), 7u);
  EXPECT_STREQ(buffer, "/abcdef");
  EXPECT_EQ(GetFullPathName("abcdefghi", 10, buffer, nullptr), 256u);
  // An absolute path too long: the size needed, and the current directory in the buffer.
  EXPECT_EQ(GetFullPathName("/abcdefghijk", 10, buffer, nullptr), 13u);
  EXPECT_STREQ(buffer, "/");
}

TEST(GetFileAttributes, ReadsTheTypeFromTheMode) {
  TempTree tree;
  ASSERT_TRUE(tree.Make({"dir/", "file"}));
  EXPECT_EQ(GetFileAttributes(tree.Path("dir").c_str()), 0x10u);
  EXPECT_EQ(GetFileAttributes(tree.Path("file").c_str()), 0x80u);
  EXPECT_EQ(GetFileAttributes("/dev/null"), 0x40u);
  EXPECT_EQ(GetFileAttributes(tree.Path("missing").c_str()), 0xFFFFFFFFu);
  EXPECT_EQ(GetLastError(), 0x80020002u);
}

TEST(SetFileAttributes, TogglesWriteRightsWithoutOpeningTheFileToOthers) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("f", "x"));
  const std::string path = tree.Path("f");
  ASSERT_EQ(chmod(path.c_str(), 0664), 0);

  EXPECT_NE(SetFileAttributes(path.c_str(), FILE_ATTRIBUTE_READONLY), 0u);
  EXPECT_EQ(ModeOf(path), 0444u);
  EXPECT_EQ(SetFileAttributes(path.c_str(), FILE_ATTRIBUTE_READONLY), 1u);
  EXPECT_EQ(ModeOf(path), 0444u);

  EXPECT_NE(SetFileAttributes(path.c_str(), FILE_ATTRIBUTE_NORMAL), 0u);
  EXPECT_EQ(ModeOf(path), 0644u);
  EXPECT_EQ(SetFileAttributes(path.c_str(), 0), 1u);
  EXPECT_EQ(ModeOf(path), 0644u);

  EXPECT_EQ(SetFileAttributes(tree.Path("missing").c_str(), 0), 0xFFFFFFFFu);
}

TEST(SetFileAttributes, SettingWhatWasReadKeepsTheMode) {
  TempTree tree;
  ASSERT_TRUE(tree.Make({"f", "dir/"}));
  const struct {
    const char* name;
    mode_t mode;
    unsigned int attributes;
  } cases[] = {
      {"f", 0444, 0x81}, {"f", 0400, 0x81}, {"f", 0644, 0x80}, {"f", 0200, 0x80},
      {"dir", 0555, 0x11}, {"dir", 0755, 0x10},
  };
  for (const auto& c : cases) {
    const std::string path = tree.Path(c.name);
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    const unsigned int attributes = GetFileAttributes(path.c_str());
    EXPECT_EQ(attributes, c.attributes) << c.name << " " << std::oct << c.mode;
    EXPECT_NE(SetFileAttributes(path.c_str(), attributes), 0u);
    EXPECT_EQ(ModeOf(path), c.mode) << c.name << " " << std::oct << c.mode;
  }
  ASSERT_EQ(chmod(tree.Path("dir").c_str(), 0755), 0);
}

TEST(SetFileTime, SetsAccessAndWriteTimes) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("f", "x"));
  const std::string path = tree.Path("f");
  struct stat status;
  const long access = 1000000000, write = 1200000000;

  EXPECT_NE(SetFileTime(path.c_str(), nullptr, &access, &write), 0);
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_atime, access);
  EXPECT_EQ(status.st_mtime, write);

  EXPECT_NE(SetFileTime(path.c_str(), nullptr, nullptr, &write), 0);
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_atime, write);

  const long zero = 0;
  const time_t before = time(nullptr);
  EXPECT_NE(SetFileTime(path.c_str(), &write, &zero, nullptr), 0);
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_GE(status.st_mtime, before);
  EXPECT_GE(status.st_atime, before);

  EXPECT_EQ(SetFileTime(tree.Path("missing").c_str(), nullptr, &access, &write), 0);
  EXPECT_EQ(GetLastError(), 0x80020002u);
}

TEST(MoveFile, RenamesAndDeleteFileRemoves) {
  TempTree tree;
  ASSERT_TRUE(tree.Make({"a", "full/x", "empty/"}));
  EXPECT_NE(MoveFile(tree.Path("a").c_str(), tree.Path("b").c_str()), 0);
  EXPECT_EQ(tree.Read("b"), "a");
  EXPECT_FALSE(tree.Exists("a"));
  EXPECT_EQ(MoveFile(tree.Path("a").c_str(), tree.Path("c").c_str()), 0);
  EXPECT_EQ(GetLastError(), 0x80020002u);

  EXPECT_NE(DeleteFile(tree.Path("b").c_str()), 0);
  EXPECT_NE(DeleteFile(tree.Path("empty").c_str()), 0);
  EXPECT_EQ(DeleteFile(tree.Path("full").c_str()), 0);
  EXPECT_EQ(GetLastError(), 0x80020005u);
  EXPECT_TRUE(tree.Exists("full/x"));
}

TEST(CopyFile, CopiesAndHonoursFailIfExists) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("src", "new content"));
  ASSERT_TRUE(tree.MakeFile("out/old", "old"));
  const std::string src = tree.Path("src");

  EXPECT_NE(CopyFile(src.c_str(), tree.Path("out/fresh").c_str(), 1), 0);
  EXPECT_EQ(tree.Read("out/fresh"), "new content");

  EXPECT_EQ(CopyFile(src.c_str(), tree.Path("out/old").c_str(), 1), 0);
  EXPECT_EQ(GetLastError(), 0x80020010u);
  EXPECT_EQ(tree.Read("out/old"), "old");

  EXPECT_NE(CopyFile(src.c_str(), tree.Path("out/old").c_str(), 0), 0);
  EXPECT_EQ(tree.Read("out/old"), "new content");

  // An existing folder as target receives the file under its own name.
  EXPECT_NE(CopyFile(src.c_str(), tree.Path("out").c_str(), 0), 0);
  EXPECT_EQ(tree.Read("out/src"), "new content");
  EXPECT_EQ(tree.Names("out"), (std::vector<std::string>{"fresh", "old", "src"}));
}

TEST(CopyFile, ReplacesTheTargetByRenameSoReadersNeverSeeHalfAFile) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("src", std::string(100000, 'n')));
  ASSERT_TRUE(tree.MakeFile("dst", "old"));
  const int reader = open(tree.Path("dst").c_str(), O_RDONLY);
  ASSERT_GE(reader, 0);
  EXPECT_NE(CopyFile(tree.Path("src").c_str(), tree.Path("dst").c_str(), 0), 0);
  // The open file is the old one, untouched: the new one took its name.
  char buffer[8] = {};
  EXPECT_EQ(pread(reader, buffer, sizeof(buffer), 0), 3);
  EXPECT_STREQ(buffer, "old");
  close(reader);
  EXPECT_EQ(tree.Read("dst"), std::string(100000, 'n'));
}

TEST(CopyFile, FailuresReportTheReasonAndLeaveNothingBehind) {
  TempTree tree;
  ASSERT_TRUE(tree.Make({"dir/", "file", "out/"}));
  const struct {
    std::string source;
    std::string target;
    unsigned int error;
  } cases[] = {
      {tree.Path("missing"), tree.Path("out/x"), 0x80020002u},
      {tree.Path("dir"), tree.Path("out/x"), 0x80020002u},
      {tree.Path("file"), tree.Path("nowhere/x"), 0x80020002u},
      {tree.Path("file"), tree.Path("file/x"), 0x80020003u},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CopyFile(c.source.c_str(), c.target.c_str(), 0), 0) << c.source << " " << c.target;
    EXPECT_EQ(GetLastError(), c.error) << c.source << " " << c.target;
  }
  EXPECT_EQ(CopyFile(nullptr, tree.Path("out/x").c_str(), 0), 0);
  EXPECT_TRUE(tree.Names("out").empty());
  EXPECT_EQ(tree.Names(), (std::vector<std::string>{"dir", "file", "out"}));
}

TEST(_tl_system, QuotedStretchesKeepBlanksAndParentheses) {
  EXPECT_EQ(_tl_system("test 'a b(c)' = 'a b(c)'"), 0);
  const int status = _tl_system("exit 3");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_EQ(_tl_system(nullptr), -1);
  EXPECT_EQ(_tl_system(std::string(1024, ' ').c_str()), -1);
}
