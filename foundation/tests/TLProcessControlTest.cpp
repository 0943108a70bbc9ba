#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "debug/TLProcessControl.h"
#include "mem/TLAllocator.h"
#include "support/ForkRunner.h"
#include "support/SanitizerBuild.h"
#include "support/TempTree.h"

using namespace pendrel;
using testsupport::TempTree;

namespace {

// Starts the probe program with arguments "x" and "a b", waiting on its standard input; its pid
// once it runs the program, and the end of the pipe that lets it go.
pid_t StartWaitingProbe(int& release) {
  int input[2];
  int started[2];
  if (pipe(input) != 0 || pipe2(started, O_CLOEXEC) != 0) return -1;
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(input[0], STDIN_FILENO);
    close(input[0]);
    close(input[1]);
    close(started[0]);
    setenv("PENDREL_PROBE_MODE", "wait", 1);
    char* const argv[] = {const_cast<char*>(PENDREL_FAULT_PROBE), const_cast<char*>("x"),
                          const_cast<char*>("a b"), nullptr};
    execv(PENDREL_FAULT_PROBE, argv);
    _exit(127);
  }
  close(input[0]);
  close(started[1]);
  char byte;
  while (read(started[0], &byte, 1) > 0) {
  }
  close(started[0]);
  release = input[1];
  return pid;
}

}  // namespace

TEST(TL_GetPidCmdline, ListsTheFirstTextThenTheArgumentsWholeThenNull) {
  int release = -1;
  const pid_t pid = StartWaitingProbe(release);
  ASSERT_GT(pid, 0);
  int count = -1;
  char** list = TL_GetPidCmdline(pid, "first", count);
  close(release);
  int status = 0;
  EXPECT_TRUE(testsupport::WaitForProcess(pid, testsupport::WorkLimit(std::chrono::seconds(20)), status));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(count, 4);
  std::vector<std::string> texts;
  for (int i = 0; i + 1 < count; ++i) texts.emplace_back(list[i]);
  EXPECT_EQ(texts, (std::vector<std::string>{"first", "x", "a b"}));
  EXPECT_EQ(list[3], nullptr);
  TL_FreePidCmdline(list, count);
  EXPECT_EQ(list[0], nullptr);
  TL_Deallocate(list, 0);

  count = -1;
  EXPECT_EQ(TL_GetPidCmdline(pid, "first", count), nullptr) << "the process is gone";
  EXPECT_EQ(count, 0);
}

TEST(SetExecuteAttrib, AddsExecutePermissionForEveryone) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("tool", "#"));
  ASSERT_EQ(chmod(tree.Path("tool").c_str(), 0600), 0);
  EXPECT_EQ(SetExecuteAttrib(tree.Path("tool").c_str()), 1);
  struct stat status;
  ASSERT_EQ(stat(tree.Path("tool").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0711u);
  EXPECT_EQ(SetExecuteAttrib(tree.Path("missing").c_str()), 0);
}

TEST(CheckPidIsExist, KeepsALiveOwnerAndRemovesAStaleFile) {
  TempTree tree;
  EXPECT_EQ(CheckPidIsExist(tree.Path("none.pid").c_str()), -1);
  ASSERT_TRUE(tree.MakeFile("live.pid", std::to_string(getpid())));
  EXPECT_EQ(CheckPidIsExist(tree.Path("live.pid").c_str()), 1);
  EXPECT_TRUE(tree.Exists("live.pid"));
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  for (const std::string& content : {std::to_string(gone), std::string("garbage")}) {
    ASSERT_TRUE(tree.MakeFile("stale.pid", content));
    EXPECT_EQ(CheckPidIsExist(tree.Path("stale.pid").c_str()), 0) << content;
    EXPECT_FALSE(tree.Exists("stale.pid")) << content;
  }
}
