#include "util/xml/TLPrivateProfile.h"

#include <gtest/gtest.h>

#include <string>

#include "support/LockHolder.h"
#include "support/RetrySleepRecorder.h"
#include "support/TempTree.h"
#include "thread/CTLSyncObject.h"

using namespace pendrel;
using testsupport::TempTree;

TEST(PrivateProfile, WritesAndReadsBackThroughAFile) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("app.ini", "; settings\n[Net]\nport = 80\n\n[Ui]\ntheme=dark\n"));
  const std::string path = tree.Path("app.ini");
  EXPECT_EQ(WritePrivateProfileString("net", "port", "8080", path.c_str()), 1);
  EXPECT_EQ(WritePrivateProfileString("net", "host", "localhost", path.c_str()), 1);
  EXPECT_EQ(tree.Read("app.ini"), "; settings\n[Net]\nport =8080\n\nhost=localhost\n[Ui]\ntheme=dark\n");

  char out[64] = "untouched";
  EXPECT_EQ(GetPrivateProfileString("NET", "HOST", "d", out, sizeof out, path.c_str()), 9);
  EXPECT_STREQ(out, "localhost");
  EXPECT_EQ(GetPrivateProfileString("net", "missing", "fallback", out, sizeof out, path.c_str()), 8);
  EXPECT_STREQ(out, "fallback");
  EXPECT_EQ(GetPrivateProfileString("net", "missing", nullptr, out, sizeof out, path.c_str()), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(GetPrivateProfileInt("net", "port", 1, path.c_str()), 8080);
  EXPECT_EQ(GetPrivateProfileInt("net", "missing", -5, path.c_str()), -5);

  EXPECT_EQ(WritePrivateProfileString("ui", "theme", nullptr, path.c_str()), 1);
  EXPECT_EQ(WritePrivateProfileString("net", nullptr, nullptr, path.c_str()), 1);
  EXPECT_EQ(tree.Read("app.ini"), "; settings\n[Ui]\n");
}

TEST(PrivateProfile, CutsTheCopyButReturnsTheWholeLength) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("a.ini", "[s]\nk=abcdef\n"));
  const std::string path = tree.Path("a.ini");
  char out[8] = "xxxxxxx";
  EXPECT_EQ(GetPrivateProfileString("s", "k", "", out, 4, path.c_str()), 6);
  EXPECT_STREQ(out, "abc");
  EXPECT_EQ(out[4], 'x') << "nothing written behind the terminator";
  EXPECT_EQ(GetPrivateProfileString("s", "k", "", out, 1, path.c_str()), 6);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(GetPrivateProfileString("s", "k", "", nullptr, 0, path.c_str()), 6);
}

TEST(PrivateProfile, CreatesMissingFilesAndLeavesUnreadableOnes) {
  TempTree tree;
  ASSERT_TRUE(tree.Make({"folder/"}));
  EXPECT_EQ(WritePrivateProfileString("s", "k", "v", tree.Path("new.ini").c_str()), 1);
  EXPECT_EQ(tree.Read("new.ini"), "[s]\nk=v\n");
  EXPECT_EQ(WritePrivateProfileString("s", "k", "v", tree.Path("folder").c_str()), 0);
  EXPECT_TRUE(tree.Exists("folder/"));
  EXPECT_EQ(WritePrivateProfileString("s", "k", "v", ""), 0);
  EXPECT_EQ(WritePrivateProfileString("s", "k", "v", nullptr), 0);
  EXPECT_EQ(WritePrivateProfileString("s", "k=x", "v", tree.Path("new.ini").c_str()), 0);
  EXPECT_EQ(WritePrivateProfileString("s", "gone", nullptr, tree.Path("new.ini").c_str()), 0);
  EXPECT_EQ(tree.Read("new.ini"), "[s]\nk=v\n");
  char out[8];
  EXPECT_EQ(GetPrivateProfileString("s", "k", "dflt", out, sizeof out, tree.Path("absent.ini").c_str()), 4);
  EXPECT_STREQ(out, "dflt");
}

TEST(PrivateProfile, GiveUpWhenTheLockStaysTaken) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("a.ini", "[s]\nk=abc\nn=7\n"));
  const std::string path = tree.Path("a.ini");
  CTLSyncObject& lock = TL_GetIniLock();
  testsupport::LockHolder holder([&] { lock.Lock(0xFFFFFFFFu); }, [&] { lock.Unlock(); });
  testsupport::RetrySleepRecorder sleeps;
  char out[8] = "keep";
  EXPECT_EQ(GetPrivateProfileString("s", "k", "d", out, sizeof out, path.c_str()), 0);
  EXPECT_STREQ(out, "keep");
  ASSERT_FALSE(sleeps.Elapsed().empty());
  EXPECT_GE(sleeps.Elapsed().back(), INI_LOCK_TIMEOUT_MS);
  EXPECT_LE(sleeps.Elapsed().back(), INI_LOCK_TIMEOUT_MS + 10);
  EXPECT_EQ(GetPrivateProfileInt("s", "n", 3, path.c_str()), 0);
  EXPECT_EQ(WritePrivateProfileString("s", "k", "new", path.c_str()), 0);
  EXPECT_EQ(tree.Read("a.ini"), "[s]\nk=abc\nn=7\n");

  ASSERT_TRUE(holder.Release());
  EXPECT_EQ(GetPrivateProfileInt("s", "n", 3, path.c_str()), 7);
}
