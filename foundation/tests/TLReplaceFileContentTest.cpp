#include "file/TLFileCopy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
