#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

#include "file/TLFileError.h"
#include "file/TLFileHandle.h"
#include "file/TLPathUtil.h"
#include "support/CurrentDirGuard.h"
#include "support/ForkRunner.h"
#include "support/TempTree.h"
#include "support/ThreadStartBarrier.h"
#include "util/mfcport/CString.h"

using namespace pendrel;
using testsupport::TempTree;

namespace {

mode_t DirectoryMode(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return 0;
  return status.st_mode & 07777;
}

// Sets the process's file mode mask for one test.
class UmaskGuard {
 public:
  explicit UmaskGuard(mode_t mask) : saved_(umask(mask)) {}
  ~UmaskGuard() { umask(saved_); }

 private:
  mode_t saved_;
};

}  // namespace

TEST(TL_PathIsRoot, TellsAbsolutePaths) {
  EXPECT_NE(TL_PathIsRoot("/x"), 0);
  EXPECT_EQ(TL_PathIsRoot("x/"), 0);
  EXPECT_EQ(TL_PathIsRoot(""), 0);
  EXPECT_EQ(TL_PathIsRoot(nullptr), 0);
}

TEST(TL_GetFileFullPath, AnEmptyPathGivesTheCurrentDirectoryWithASlash) {
  TempTree tree;
  testsupport::CurrentDirGuard guard(tree.root());
  ASSERT_TRUE(guard.changed());
  char cwd[PATH_MAX];
  ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
  char buffer[256];
  EXPECT_EQ(TL_GetFileFullPath(buffer, ""), 0);
  EXPECT_EQ(std::string(buffer), std::string(cwd) + "/");
  EXPECT_EQ(TL_GetFileFullPath(buffer, nullptr), 0);
  EXPECT_EQ(std::string(buffer), std::string(cwd) + "/");
  EXPECT_EQ(TL_GetFileFullPath(buffer, "a/../b"), 0);
  EXPECT_EQ(std::string(buffer), std::string(cwd) + "/b");
  EXPECT_EQ(TL_GetFileFullPath(buffer, std::string(300, 'x').c_str()), TL_FILE_BAD_PATH);
}

TEST(TL_GetFileName, CopiesTheNamePart) {
  const struct {
    const char* path;
    const char* name;
    const char* title;
  } cases[] = {
      {"/x/archive.tar.gz", "archive.tar.gz", "archive.tar"},
      {"/x/.profile", ".profile", ""},
      {"c:\\data\\f.txt", "f.txt", "f"},
      {"drive:name", "name", "name"},
      {"plain", "plain", "plain"},
      {"/x/dir/", "", ""},
  };
  for (const auto& c : cases) {
    char buffer[64];
    EXPECT_STREQ(TL_FindFileName(c.path), c.name) << c.path;
    EXPECT_EQ(TL_GetFileName(c.path, buffer, sizeof(buffer)), 0) << c.path;
    EXPECT_STREQ(buffer, c.name) << c.path;
    EXPECT_EQ(TL_GetFileTitle(c.path, buffer, sizeof(buffer)), 0) << c.path;
    EXPECT_STREQ(buffer, c.title) << c.path;
  }
}

TEST(TL_GetFileName, ASmallBufferGetsNothingAndTheSizeNeeded) {
  char buffer[4] = {'k', 'e', 'e', 'p'};
  EXPECT_EQ(TL_GetFileTitle("report.txt", buffer, 4), 11);
  EXPECT_EQ(TL_GetFileName("/a/report.txt", buffer, 4), 11);
  EXPECT_EQ(std::string(buffer, 4), "keep");
  EXPECT_EQ(TL_GetFileName("/a/report.txt", nullptr, 100), 11);
  EXPECT_EQ(TL_GetFileName("/a/report.txt", buffer, 0), 11);
}

TEST(TL_GetFileDirPath, KeepsThePathUpToItsLastSeparator) {
  const struct {
    const char* path;
    const char* directory;
  } cases[] = {
      {"c:\\data\\f.txt", "c:\\data\\"}, {"f.txt", ""}, {"/x/y/z", "/x/y/"},
      {"/x/y/", "/x/y/"},                {"d:f", "d:"},
  };
  for (const auto& c : cases) {
    char buffer[256];
    EXPECT_EQ(TL_GetFileDirPath(c.path, buffer, sizeof(buffer)), 0) << c.path;
    EXPECT_STREQ(buffer, c.directory) << c.path;
  }
  char small[100];
  EXPECT_EQ(TL_GetFileDirPath("/x/f", small, sizeof(small)), 256);
  EXPECT_EQ(TL_GetFileDirPath("/x/f", nullptr, 256), 256);
  // A path longer than the buffer still gives its directory when that fits.
  char buffer[256];
  const std::string longName = "/d/" + std::string(400, 'n');
  EXPECT_EQ(TL_GetFileDirPath(longName.c_str(), buffer, sizeof(buffer)), 0);
  EXPECT_STREQ(buffer, "/d/");
  const std::string longDirectory = "/" + std::string(300, 'd') + "/f";
  EXPECT_EQ(TL_GetFileDirPath(longDirectory.c_str(), buffer, sizeof(buffer)), 303);
}

TEST(TL_RegulatePathString, UsesForwardSlashesAndEndsWithOne) {
  const struct {
    const char* in;
    const char* path;
    const char* name;
  } cases[] = {
      {"a\\b", "a/b/", "a/b"}, {"", "", ""}, {"a/", "a/", "a/"}, {"\\x\\y\\", "/x/y/", "/x/y/"},
  };
  for (const auto& c : cases) {
    CString path(c.in);
    TL_RegulatePathString(path);
    EXPECT_STREQ(path, c.path) << c.in;
    CString name(c.in);
    TL_RegulateFileNameString(name);
    EXPECT_STREQ(name, c.name) << c.in;
  }
}

TEST(TL_mkdir, MakesTheFoldersBeforeEachSeparatorWithMode0755) {
  TempTree tree;
  UmaskGuard mask(077);
  EXPECT_EQ(TL_mkdir(tree.Path("a/b/c").c_str()), 0);
  EXPECT_EQ(DirectoryMode(tree.Path("a")), 0755u);
  EXPECT_EQ(DirectoryMode(tree.Path("a/b")), 0755u);
  EXPECT_FALSE(tree.Exists("a/b/c"));

  EXPECT_EQ(TL_mkdir(tree.Path("x/y/z/").c_str()), 0);
  EXPECT_EQ(DirectoryMode(tree.Path("x")), 0755u);
  EXPECT_EQ(DirectoryMode(tree.Path("x/y")), 0755u);
  EXPECT_EQ(DirectoryMode(tree.Path("x/y/z")), 0755u);

  // Existing entries are left alone.
  ASSERT_EQ(chmod(tree.Path("a").c_str(), 0700), 0);
  EXPECT_EQ(TL_mkdir(tree.Path("a/b/").c_str()), 0);
  EXPECT_EQ(DirectoryMode(tree.Path("a")), 0700u);
}

TEST(TL_mkdir, RefusesEmptyPathsAndReportsFoldersItCannotMake) {
  TempTree tree;
  ASSERT_TRUE(tree.Make({"file"}));
  EXPECT_EQ(TL_mkdir(""), TL_FILE_BAD_PATH);
  EXPECT_EQ(TL_mkdir(nullptr), TL_FILE_BAD_PATH);
  EXPECT_EQ(TL_mkdir(tree.Path("file/sub/").c_str()), TL_FILE_MKDIR_FAILED);
}

TEST(TL_mkdir, ThreadsMakingTheSameTreeAllSucceed) {
  TempTree tree;
  const std::string path = tree.Path("p/q/r/s/t/u/v/w/");
  int results[8];
  testsupport::ThreadStartBarrier threads(8);
  threads.Run([&](int index) { results[index] = TL_mkdir(path.c_str()); });
  ASSERT_TRUE(threads.JoinFor());
  for (int result : results) EXPECT_EQ(result, 0);
  EXPECT_EQ(DirectoryMode(path), 0755u);
}

TEST(TL_TempFileName, CountsUpAndSkipsNamesInUse) {
  TempTree tree;
  g_tempnum = 0;
  char buffer[512];
  ASSERT_EQ(TL_TempFileName(tree.root().c_str(), "t", "dat", buffer, sizeof(buffer)), buffer);
  EXPECT_EQ(std::string(buffer), tree.Path("t1.dat"));
  ASSERT_NE(TL_TempFileName(tree.root().c_str(), "t", "dat", buffer, sizeof(buffer)), nullptr);
  EXPECT_EQ(std::string(buffer), tree.Path("t2.dat"));
  ASSERT_TRUE(tree.Make({"t4.dat", "t5.dat"}));
  ASSERT_NE(TL_TempFileName(tree.root().c_str(), "t", "dat", buffer, sizeof(buffer)), nullptr);
  EXPECT_EQ(std::string(buffer), tree.Path("t3.dat"));
  ASSERT_NE(TL_TempFileName((tree.root() + "/").c_str(), "t", "dat", buffer, sizeof(buffer)), nullptr);
  EXPECT_EQ(std::string(buffer), tree.Path("t6.dat"));
  ASSERT_NE(TL_TempFileName(tree.root().c_str(), nullptr, "", buffer, sizeof(buffer)), nullptr);
  EXPECT_EQ(std::string(buffer), tree.Path("7"));
  ASSERT_NE(TL_TempFileName(tree.root().c_str(), "", "abcdefghijklmnopq", buffer, sizeof(buffer)), nullptr);
  EXPECT_EQ(std::string(buffer), tree.Path("8.abcdefghijklmn"));
}

TEST(TL_TempFileName, RefusesBadArgumentsAndNamesThatDoNotFit) {
  char buffer[16];
  EXPECT_EQ(TL_TempFileName("", "t", "dat", buffer, 16), nullptr);
  EXPECT_EQ(TL_TempFileName(nullptr, "t", "dat", buffer, 16), nullptr);
  EXPECT_EQ(TL_TempFileName("/tmp", "t", "dat", nullptr, 16), nullptr);
  EXPECT_EQ(TL_TempFileName("/tmp", "t", "dat", buffer, 0), nullptr);
  // Never a name without its terminator.
  EXPECT_EQ(TL_TempFileName("/tmp/some/long/folder", "t", "dat", buffer, 16), nullptr);
  std::string huge(1100, 'd');
  char large[2048];
  EXPECT_EQ(TL_TempFileName(("/" + huge).c_str(), "t", "dat", large, sizeof(large)), nullptr);
}

TEST(TL_TempFileName, ANameTakenByAnotherProcessIsRefusedByCreateNew) {
  TempTree tree;
  char name[512];
  ASSERT_NE(TL_TempFileName(tree.root().c_str(), "t", "dat", name, sizeof(name)), nullptr);
  // Another process takes the name between the question and the creation.
  const auto other = testsupport::RunInChild([&] {
    void* handle = CreateFile(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    return handle != INVALID_HANDLE_VALUE && CloseHandle(handle) != 0 ? 0 : 1;
  });
  ASSERT_EQ(other.ExitCode(), 0);
  void* handle = CreateFile(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  EXPECT_EQ(handle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), 0x80020010u);
  // The callers' rule: ask for the next name and create that one.
  ASSERT_NE(TL_TempFileName(tree.root().c_str(), "t", "dat", name, sizeof(name)), nullptr);
  handle = CreateFile(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  EXPECT_NE(handle, INVALID_HANDLE_VALUE);
  CloseHandle(handle);
}
