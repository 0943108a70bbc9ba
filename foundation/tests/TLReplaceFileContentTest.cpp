#include "file/TLFileCopy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/TempTree.h"

using namespace pendrel;
using testsupport::TempTree;

TEST(TLReplaceFileContent, KeepsModeFollowsLinksAndLeavesNoTemporaryFile) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("data/target.ini", "old\n"));
  ASSERT_EQ(chmod(tree.Path("data/target.ini").c_str(), 0640), 0);
  ASSERT_EQ(symlink("target.ini", tree.Path("data/link.ini").c_str()), 0);
  EXPECT_EQ(TL_ReplaceFileContent(tree.Path("data/link.ini"), "new\n", 4), 0);
  EXPECT_EQ(tree.Read("data/target.ini"), "new\n");
  struct stat status;
  ASSERT_EQ(lstat(tree.Path("data/link.ini").c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  ASSERT_EQ(stat(tree.Path("data/target.ini").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);

  EXPECT_NE(TL_ReplaceFileContent(tree.Path("data/missing/x.ini"), "x", 1), 0);
  EXPECT_EQ(TL_ReplaceFileContent(tree.Path("data/empty.ini"), "", 0), 0);
  EXPECT_EQ(tree.Read("data/empty.ini"), "");
  EXPECT_EQ(tree.Names("data"), (std::vector<std::string>{"empty.ini", "link.ini", "target.ini"}));
}

TEST(TLReplaceFileContent, TheFirstWriteToAFolderRemovesTemporaryFilesOfEndedProcesses) {
  TempTree tree;
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  const std::string stale = ".tlcopy-" + std::to_string(ended) + "-7";
  const std::string own = ".tlcopy-" + std::to_string(getpid()) + "-999999";
  const std::string living = ".tlcopy-" + std::to_string(getppid()) + "-3";
  for (const std::string& name : {stale, own, living, std::string(".tlcopy-x-1"), std::string("keep.ini")})
    ASSERT_TRUE(tree.MakeFile("data/" + name, "half"));
  ASSERT_EQ(mkdir(tree.Path("data/.tlcopy-" + std::to_string(ended) + "-8").c_str(), 0700), 0);
  EXPECT_EQ(TL_ReplaceFileContent(tree.Path("data/target.ini"), "new\n", 4), 0);
  std::vector<std::string> kept = {".tlcopy-" + std::to_string(ended) + "-8", ".tlcopy-x-1", living, own,
                                   "keep.ini", "target.ini"};
  std::sort(kept.begin(), kept.end());
  std::vector<std::string> names = tree.Names("data");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, kept);
}
