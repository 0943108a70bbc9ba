#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "file/TLFileError.h"
#include "file/TLFileOperation.h"
#include "support/CurrentDirGuard.h"
#include "support/FileFixtures.h"
#include "support/ForkRunner.h"
#include "support/TempTree.h"

using namespace pendrel;
using testsupport::TempTree;

namespace {

namespace fs = std::filesystem;

// Every path below folder, relative to it, sorted.
std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> paths;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    paths.push_back(it->path().lexically_relative(folder).string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

using Paths = std::vector<std::string>;

constexpr int kSkip = 77;

// Becomes an unprivileged user in a forked child, owning the tree, so permission bits bite.
bool BecomeOwnerOfTree(const TempTree& tree) {
  if (geteuid() != 0) return true;
  constexpr uid_t kNobody = 65534;
  if (lchown(tree.root().c_str(), kNobody, kNobody) != 0) return false;
  for (const auto& entry : fs::recursive_directory_iterator(tree.root())) {
    if (lchown(entry.path().c_str(), kNobody, kNobody) != 0) return false;
  }
  return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

}  // namespace

TEST(TL_FileOperation, DeleteRemovesExactlyTheMatchingEntries) {
  TempTree tree;
  ASSERT_TRUE(tree.Make({"cache/a.log", "cache/.h.log", "cache/x.log/inner/deep.txt",
                         "cache/B.LOG", "cache/keep.txt", "cache/log", "cache/a.log.bak",
                         "other.log", "outside/target.txt"}));
  ASSERT_EQ(symlink(tree.Path("outside").c_str(), tree.Path("cache/link.log").c_str()), 0);
  EXPECT_EQ(TL_FileOperation(TL_FILEOP_DELETE, tree.Path("cache/*.log").c_str(), nullptr), 0);
  EXPECT_EQ(Listing(tree.Path("cache")), (Paths{"B.LOG", "a.log.bak", "keep.txt", "log"}));
  EXPECT_TRUE(tree.Exists("other.log"));
  EXPECT_TRUE(tree.Exists("outside/target.txt"));
}

TEST(TL_FileOperation, DeleteTakesAFolderAsAWhole) {
  TempTree tree;
  ASSERT_TRUE(tree.Make({"section/a/b/c.txt", "section/d.txt", "sibling.txt"}));
  EXPECT_EQ(TL_FileOperation(TL_FILEOP_DELETE, tree.Path("section/").c_str(), nullptr), 0);
  EXPECT_EQ(Listing(tree.root()), (Paths{"sibling.txt"}));
}

TEST(TL_FileOperation, ANameThatLooksLikeAPatternStillNamesItself) {
  TempTree tree;
  ASSERT_TRUE(tree.Make({"d/a[1].txt", "d/a1.txt", "d/ab.txt"}));
  EXPECT_EQ(TL_FileOperation(TL_FILEOP_DELETE, tree.Path("d/a[1].txt").c_str(), nullptr), 0);
  EXPECT_EQ(Listing(tree.Path("d")), (Paths{"ab.txt"}));
}

TEST(TL_FileOperation, MoveTakesAFolderAsAWholeIntoAMadeDestination) {
  for (unsigned int operation : {1u, 4u}) {
    TempTree tree;
    ASSERT_TRUE(tree.Make({"src/folder/a.txt", "src/folder/sub/b.txt", "src/stay.txt"}));
    EXPECT_EQ(TL_FileOperation(operation, tree.Path("src/folder").c_str(),
                               tree.Path("dest/deeper/").c_str()),
              0)
        << operation;
    EXPECT_EQ(Listing(tree.Path("dest")),
              (Paths{"deeper", "deeper/folder", "deeper/folder/a.txt", "deeper/folder/sub",
                     "deeper/folder/sub/b.txt"}))
        << operation;
    EXPECT_EQ(tree.Read("dest/deeper/folder/sub/b.txt"), "src/folder/sub/b.txt");
    EXPECT_EQ(Listing(tree.Path("src")), (Paths{"stay.txt"})) << operation;
  }
}

TEST(TL_FileOperation, CopyTakesAFolderAsAWholeAndKeepsTheSource) {
  TempTree tree;
  ASSERT_TRUE(tree.Make({"src/folder/a.txt", "src/folder/sub/b.txt", "src/folder/empty/"}));
  ASSERT_EQ(symlink("a.txt", tree.Path("src/folder/link").c_str()), 0);
  EXPECT_EQ(TL_FileOperation(TL_FILEOP_COPY, tree.Path("src/folder").c_str(), tree.Path("copy/").c_str()), 0);
  const Paths expected{"folder", "folder/a.txt", "folder/empty", "folder/link", "folder/sub",
                       "folder/sub/b.txt"};
  EXPECT_EQ(Listing(tree.Path("copy")), expected);
  EXPECT_EQ(Listing(tree.Path("src")), expected);
  EXPECT_EQ(tree.Read("copy/folder/sub/b.txt"), "src/folder/sub/b.txt");
  EXPECT_TRUE(fs::is_symlink(tree.Path("copy/folder/link")));
  EXPECT_EQ(fs::read_symlink(tree.Path("copy/folder/link")), "a.txt");

  // Again: merged into the existing copy, files replaced, nothing left over.
  ASSERT_TRUE(tree.MakeFile("src/folder/a.txt", "changed"));
  EXPECT_EQ(TL_FileOperation(TL_FILEOP_COPY, tree.Path("src/folder").c_str(), tree.Path("copy").c_str()), 0);
  EXPECT_EQ(tree.Read("copy/folder/a.txt"), "changed");
  EXPECT_EQ(Listing(tree.Path("copy")), expected);
}

TEST(TL_FileOperation, CopyWithAPatternOntoANewName) {
  TempTree tree;
  ASSERT_TRUE(tree.Make({"src/a.txt", "src/b.txt", "src/c.dat", "src/one.ini"}));
  EXPECT_EQ(TL_FileOperation(TL_FILEOP_COPY, tree.Path("src/?.txt").c_str(), tree.Path("out/").c_str()), 0);
  EXPECT_EQ(Listing(tree.Path("out")), (Paths{"a.txt", "b.txt"}));
  // A destination that is not a folder is the new name.
  EXPECT_EQ(TL_FileOperation(TL_FILEOP_COPY, tree.Path("src/one.ini").c_str(), tree.Path("out/two.ini").c_str()), 0);
  EXPECT_EQ(tree.Read("out/two.ini"), "src/one.ini");
}

TEST(TL_FileOperation, SeveralMatchesGoIntoAFolderButNeverOntoOneName) {
  const Paths sources{"a.txt", "b.txt", "c.txt"};
  for (unsigned int operation : {TL_FILEOP_MOVE, TL_FILEOP_COPY}) {
    TempTree tree;
    ASSERT_TRUE(tree.Make({"src/a.txt", "src/b.txt", "src/c.txt", "out/one.txt", "folder/"}));
    for (const char* name : {"out/one.txt", "out/none.txt"}) {
      EXPECT_EQ(TL_FileOperation(operation, tree.Path("src/*.txt").c_str(), tree.Path(name).c_str()),
                TL_FILE_BAD_PATH)
          << operation << " onto " << name;
    }
    EXPECT_EQ(Listing(tree.Path("src")), sources) << operation;
    EXPECT_EQ(Listing(tree.Path("out")), Paths{"one.txt"}) << operation;
    EXPECT_EQ(tree.Read("out/one.txt"), "out/one.txt") << operation;

    EXPECT_EQ(TL_FileOperation(operation, tree.Path("src/*.txt").c_str(), tree.Path("folder").c_str()), 0)
        << operation;
    EXPECT_EQ(Listing(tree.Path("folder")), sources) << operation;
    for (const std::string& name : sources) EXPECT_EQ(tree.Read("folder/" + name), "src/" + name);
  }
}

TEST(TL_FileOperation, UnknownOperationsAreNotSupportedAndTouchNothing) {
  TempTree tree;
  ASSERT_TRUE(tree.Make({"src/a"}));
  for (unsigned int operation : {0u, 5u, 100u}) {
    EXPECT_EQ(TL_FileOperation(operation, tree.Path("src/a").c_str(), tree.Path("dest/").c_str()),
              static_cast<int>(0x80020014u));
  }
  EXPECT_EQ(Listing(tree.root()), (Paths{"src", "src/a"}));
}

TEST(TL_FileOperation, FailuresNeverReturnZero) {
  TempTree tree;
  ASSERT_TRUE(tree.Make({"src/a", "file", "dest/a/x", "src2/a/y"}));
  const struct {
    unsigned int operation;
    std::string source;
    const char* destination;
    int code;
  } cases[] = {
      {TL_FILEOP_DELETE, tree.Path("src/missing"), nullptr, TL_FILE_NOT_FOUND},
      {TL_FILEOP_DELETE, tree.Path("src/*.none"), nullptr, TL_FILE_NOT_FOUND},
      {TL_FILEOP_DELETE, tree.Path("nodir/a"), nullptr, TL_FILE_NOT_FOUND},
      {TL_FILEOP_COPY, tree.Path("src/missing"), "out/", TL_FILE_NOT_FOUND},
      {TL_FILEOP_MOVE, tree.Path("src/missing"), "out/", TL_FILE_NOT_FOUND},
      {TL_FILEOP_COPY, tree.Path("src/a"), "file/sub/", TL_FILE_BAD_PATH},
      {TL_FILEOP_MOVE, tree.Path("src/a"), "file/sub/", TL_FILE_BAD_PATH},
      {TL_FILEOP_COPY, tree.Path("src/a"), nullptr, TL_FILE_BAD_PATH},
      {TL_FILEOP_MOVE, tree.Path("src2/a"), "dest", TL_FILE_ACCESS_DENIED},  // onto the full dest/a
      {TL_FILEOP_COPY, tree.Path("src"), "src/inner/", TL_FILE_INVALID_ARGUMENT},
      {TL_FILEOP_DELETE, std::string(300, 'x'), nullptr, TL_FILE_BAD_PATH},
  };
  for (const auto& c : cases) {
    const std::string destination = c.destination != nullptr ? tree.Path(c.destination) : "";
    SetLastError(0);
    EXPECT_EQ(TL_FileOperation(c.operation, c.source.c_str(),
                               c.destination != nullptr ? destination.c_str() : nullptr),
              c.code)
        << c.operation << " " << c.source << " -> " << destination;
  }
  EXPECT_TRUE(tree.Exists("src/a"));
  EXPECT_TRUE(tree.Exists("src2/a/y"));
  EXPECT_FALSE(tree.Exists("src/inner/src"));
}

TEST(TL_FileOperation, AWriteProtectedDestinationFails) {
  TempTree tree;
  ASSERT_TRUE(tree.Make({"src/a", "locked/old"}));
  ASSERT_EQ(chmod(tree.Path("locked").c_str(), 0555), 0);
  const auto child = testsupport::RunInChild([&] {
    if (!BecomeOwnerOfTree(tree)) return kSkip;
    const std::string locked = tree.Path("locked/");
    if (TL_FileOperation(TL_FILEOP_COPY, tree.Path("src/a").c_str(), locked.c_str()) != TL_FILE_READ_ONLY) return 1;
    if (TL_FileOperation(TL_FILEOP_MOVE, tree.Path("src/a").c_str(), locked.c_str()) != TL_FILE_READ_ONLY) return 2;
    if (TL_FileOperation(TL_FILEOP_DELETE, tree.Path("locked/old").c_str(), nullptr) != TL_FILE_READ_ONLY) return 3;
    if (TL_CopyFile(tree.Path("src/a").c_str(), tree.Path("locked/new").c_str(), 0) != TL_FILE_READ_ONLY) return 4;
    if (TL_DeleteFile(tree.Path("locked/old").c_str()) != TL_FILE_READ_ONLY) return 5;
    return 0;
  });
  if (child.ExitCode() == kSkip) GTEST_SKIP() << "cannot drop to an unprivileged user";
  EXPECT_EQ(child.ExitCode(), 0);
  EXPECT_EQ(Listing(tree.Path("locked")), (Paths{"old"}));
  EXPECT_TRUE(tree.Exists("src/a"));
}

TEST(TL_FileOperation, TheRootIsRefusedAndNothingIsTouched) {
  TempTree tree;
  ASSERT_TRUE(tree.Make({"keep/file", "tmp/", "top.txt"}));
  // In a child whose root is the temporary tree: a wrong answer could only harm the tree.
  const auto child = testsupport::RunInChild([&] {
    if (chroot(tree.root().c_str()) != 0 &&
        (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || chroot(tree.root().c_str()) != 0)) {
      return kSkip;
    }
    if (chdir("/") != 0) return kSkip;
    const char* sources[] = {"/", "//", "/tmp/..", "/.", "/tmp/../", "/*", "/?op.txt", "", nullptr, "."};
    int index = 1;
    for (const char* source : sources) {
      for (unsigned int operation : {TL_FILEOP_MOVE, TL_FILEOP_COPY, TL_FILEOP_DELETE}) {
        if (TL_FileOperation(operation, source, "/dest/") != TL_FILE_ACCESS_DENIED) return index;
      }
      ++index;
    }
    return 0;
  });
  if (child.ExitCode() == kSkip) GTEST_SKIP() << "cannot change the root directory";
  EXPECT_EQ(child.ExitCode(), 0) << "source number";
  EXPECT_EQ(Listing(tree.root()), (Paths{"keep", "keep/file", "tmp", "top.txt"}));
}

TEST(TL_FileOperation, HostileNamesAreTakenLiterallyAndNoProcessStarts) {
  TempTree tree;
  const auto& names = testsupport::HostileFileNames();
  for (const std::string& name : names) ASSERT_TRUE(tree.Make({"src/" + name}));
  ASSERT_TRUE(tree.Make({"single/", "work/"}));
  testsupport::CurrentDirGuard guard(tree.Path("work"));
  ASSERT_TRUE(guard.changed());
  const auto child = testsupport::RunInChild([&] {
    if (!testsupport::ForbidNewProcesses()) return kSkip;
    int step = 10;
    for (const std::string& name : names) {
      const std::string source = tree.Path("src/" + name);
      if (TL_FileOperation(TL_FILEOP_COPY, source.c_str(), tree.Path("copied/").c_str()) != 0) return step;
      if (TL_CopyFile(source.c_str(), tree.Path("single/" + name).c_str(), 1) != 0) return step + 1;
      if (TL_FileOperation(TL_FILEOP_MOVE, source.c_str(), tree.Path("moved/").c_str()) != 0) return step + 2;
      if (TL_FileOperation(TL_FILEOP_DELETE, tree.Path("moved/" + name).c_str(), nullptr) != 0) return step + 3;
      if (TL_DeleteFile(tree.Path("single/" + name).c_str()) != 0) return step + 4;
      step += 10;
    }
    return 0;
  });
  if (child.ExitCode() == kSkip) GTEST_SKIP() << "cannot forbid new processes";
  EXPECT_EQ(child.Signal(), 0) << "a process was started";
  EXPECT_EQ(child.ExitCode(), 0) << "name number * 10 + step";
  for (const std::string& name : names) EXPECT_EQ(tree.Read("copied/" + name), "src/" + name);
  EXPECT_EQ(Listing(tree.Path("copied")).size(), names.size());
  EXPECT_EQ(Listing(tree.Path("src")), Paths{});
  EXPECT_EQ(Listing(tree.Path("moved")), Paths{});
  EXPECT_EQ(Listing(tree.Path("single")), Paths{});
  for (const std::string& path : Listing(tree.root())) EXPECT_NE(fs::path(path).filename(), "pwned");
}

TEST(ForbidNewProcesses, AShellCommandKillsTheChild) {
  const auto child = testsupport::RunInChild([] {
    if (!testsupport::ForbidNewProcesses()) return kSkip;
    return std::system("true") == 0 ? 0 : 1;
  });
  if (child.ExitCode() == kSkip) GTEST_SKIP() << "cannot forbid new processes";
  EXPECT_EQ(child.Signal(), SIGSYS);
}

TEST(TL_FileOperation, MovesAcrossFileSystemsByCopyAndRemove) {
  TempTree tree;
  TempTree other("/dev/shm");
  struct stat here, there;
  if (other.root().empty() || stat(tree.root().c_str(), &here) != 0 ||
      stat(other.root().c_str(), &there) != 0 || here.st_dev == there.st_dev) {
    GTEST_SKIP() << "no second file system";
  }
  ASSERT_TRUE(tree.Make({"src/folder/a.txt", "src/folder/sub/b.txt", "src/single.txt"}));
  ASSERT_EQ(chmod(tree.Path("src/folder/a.txt").c_str(), 0640), 0);
  ASSERT_EQ(chmod(tree.Path("src/folder/sub").c_str(), 0750), 0);
  const timespec old[2] = {{1100000000, 0}, {1200000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, tree.Path("src/folder/a.txt").c_str(), old, 0), 0);

  EXPECT_EQ(TL_FileOperation(TL_FILEOP_MOVE, tree.Path("src/folder").c_str(), other.Path("dest/").c_str()), 0);
  EXPECT_EQ(TL_FileOperation(TL_FILEOP_MOVE, tree.Path("src/single.txt").c_str(), other.Path("dest/").c_str()), 0);
  EXPECT_EQ(Listing(other.Path("dest")),
            (Paths{"folder", "folder/a.txt", "folder/sub", "folder/sub/b.txt", "single.txt"}));
  EXPECT_EQ(Listing(tree.Path("src")), Paths{});
  struct stat moved;
  ASSERT_EQ(stat(other.Path("dest/folder/a.txt").c_str(), &moved), 0);
  EXPECT_EQ(moved.st_mode & 07777, 0640u);
  EXPECT_EQ(moved.st_mtime, 1200000000);
  ASSERT_EQ(stat(other.Path("dest/folder/sub").c_str(), &moved), 0);
  EXPECT_EQ(moved.st_mode & 07777, 0750u);
  EXPECT_EQ(other.Read("dest/folder/sub/b.txt"), "src/folder/sub/b.txt");
}

TEST(TL_CopyFile, GivesResultCodes) {
  TempTree tree;
  ASSERT_TRUE(tree.Make({"a", "b"}));
  EXPECT_EQ(TL_CopyFile(tree.Path("a").c_str(), tree.Path("c").c_str(), 1), 0);
  EXPECT_EQ(TL_CopyFile(tree.Path("a").c_str(), tree.Path("b").c_str(), 1), TL_FILE_EXISTS);
  EXPECT_EQ(tree.Read("b"), "b");
  EXPECT_EQ(TL_CopyFile(tree.Path("missing").c_str(), tree.Path("d").c_str(), 0), TL_FILE_NOT_FOUND);
  EXPECT_EQ(TL_RenameFile(tree.Path("c").c_str(), tree.Path("e").c_str()), 0);
  EXPECT_EQ(TL_RenameFile(tree.Path("c").c_str(), tree.Path("f").c_str()), TL_FILE_NOT_FOUND);
  EXPECT_EQ(TL_DeleteFile(tree.Path("e").c_str()), 0);
  EXPECT_EQ(TL_DeleteFile(tree.Path("e").c_str()), TL_FILE_NOT_FOUND);
  EXPECT_EQ(Listing(tree.root()), (Paths{"a", "b"}));
}
