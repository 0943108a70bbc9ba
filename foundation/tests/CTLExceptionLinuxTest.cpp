#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "debug/CTLExceptionLinux.h"
#include "debug/TLException.h"
#include "support/ForkRunner.h"
#include "support/SanitizerBuild.h"
#include "support/TempTree.h"
#include "thread/TLThread.h"
#include "util/TLModuleInfo.h"

using namespace pendrel;
using testsupport::TempTree;

namespace {

constexpr auto kLimit = testsupport::WorkLimit(std::chrono::seconds(20));

// Files the forked processes of a test write to (set before forking).
std::string g_markerPath;
std::string g_sleepLogPath;

void Append(const std::string& path, const std::string& text) {
  if (FILE* file = std::fopen(path.c_str(), "a"); file != nullptr) {
    std::fputs(text.c_str(), file);
    std::fclose(file);
  }
}

int RecordShutdown() {
  Append(g_markerPath, "shutdown\n");
  return 0;
}

void RecordSleep(unsigned int ms) { Append(g_sleepLogPath, std::to_string(ms) + "\n"); }

void RedirectStandardError(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(fd, STDERR_FILENO);
  close(fd);
}

// Exit code, or 1000 + signal.
int Outcome(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

struct DaemonOutcome {
  int starter = -1;
  int daemon = -1;  // -1: no daemon
};

// In a forked child that adopts orphans, forks a starter that runs start (which starts the
// daemon and, in the daemon, goes on), then waits for the starter and for the daemon it left.
DaemonOutcome RunDaemonStart(const TempTree& tree, const std::function<int()>& start) {
  const testsupport::ChildResult child = testsupport::RunInChild([&] {
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    CTLExceptionLinux::SetPidFileFolder((tree.root() + "/").c_str());
    fflush(nullptr);
    const pid_t starter = fork();
    if (starter == 0) _exit(start());
    int status = 0;
    if (!testsupport::WaitForProcess(starter, kLimit, status)) return 1;
    std::string text = std::to_string(Outcome(status));
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    for (;;) {
      int daemonStatus = 0;
      const pid_t ended = waitpid(-1, &daemonStatus, WNOHANG);
      if (ended > 0) {
        text += " " + std::to_string(Outcome(daemonStatus));
        break;
      }
      if (ended < 0 || std::chrono::steady_clock::now() > deadline) break;
      usleep(1000);
    }
    return tree.MakeFile("outcome", text) ? 0 : 1;
  });
  DaemonOutcome outcome;
  if (!child.Exited() || child.ExitCode() != 0) return outcome;
  std::sscanf(tree.Read("outcome").c_str(), "%d %d", &outcome.starter, &outcome.daemon);
  return outcome;
}

std::string ReadWhole(const std::string& path) {
  std::string content;
  if (FILE* file = std::fopen(path.c_str(), "rb"); file != nullptr) {
    char chunk[65536];
    std::size_t read;
    while ((read = std::fread(chunk, 1, sizeof chunk, file)) > 0) content.append(chunk, read);
    std::fclose(file);
  }
  return content;
}

std::string PidFileName() { return std::string(TL_GetModuleTitle(nullptr).c_str()) + ".pid"; }

std::set<std::string> FolderNames(const char* folder) {
  std::set<std::string> names;
  if (DIR* dir = opendir(folder); dir != nullptr) {
    while (const dirent* entry = readdir(dir)) names.insert(entry->d_name);
    closedir(dir);
  }
  return names;
}

}  // namespace

TEST(CTLExceptionLinux, ModeWithoutHandlerInstallsNothing) {
  const testsupport::ChildResult child = testsupport::RunInChild([] {
    // A sanitizer runtime has a handler of its own in place before: compare with what was there.
    struct sigaction before = {};
    sigaction(SIGSEGV, nullptr, &before);
    TL_SetExceptionMode(TL_MODE_NO_HANDLER | TL_MODE_DAEMON, 0);
    struct sigaction segv = {};
    sigaction(SIGSEGV, nullptr, &segv);
    int faults = 0;
    if (g_pExceptionHandler != nullptr) faults |= 1;
    if (segv.sa_handler != before.sa_handler) faults |= 2;
    if (TL_IsDaemonMode() == 0) faults |= 4;
    TL_SetExceptionMode(TL_MODE_NO_HANDLER, 0);
    if (TL_IsDaemonMode() != 0) faults |= 8;
    return faults;
  });
  EXPECT_TRUE(child.Exited());
  EXPECT_EQ(child.ExitCode(), 0);
}

TEST(CTLExceptionLinux, AFatalSignalWritesTheStackAndEndsWithoutRestartOrNewProcess) {
  TempTree tree;
  const std::string errors = tree.Path("stderr");
  const std::set<std::string> before = FolderNames("/tmp");
  const testsupport::ChildResult child = testsupport::RunInChild([&] {
    RedirectStandardError(errors);
    if (!testsupport::ForbidNewProcesses()) return 2;
    TL_SetExceptionMode(TL_MODE_NO_RESTART, 0);
    raise(SIGSEGV);
    return 3;
  });
  EXPECT_TRUE(child.Exited()) << "signal " << child.Signal() << " (SIGSYS: a process was started)";
  EXPECT_EQ(child.ExitCode(), 255);
  const std::string written = tree.Read("stderr");
  EXPECT_NE(written.find("fatal signal 11"), std::string::npos) << written;
  EXPECT_NE(written.find("[0x"), std::string::npos) << "a backtrace line: " << written;
  EXPECT_EQ(written.find("Restart ("), std::string::npos) << "the restart notice";
  for (const std::string& name : FolderNames("/tmp")) {
    if (before.count(name) == 0) {
      EXPECT_EQ(name.find(".script."), std::string::npos) << name;
    }
  }
}

TEST(CTLExceptionLinux, SigtermRunsTheShutdownOnceThenRemovesTheDaemonsPidFileAndEndsWith241) {
  TempTree tree;
  g_markerPath = tree.Path("marker");
  const std::string pidFile = tree.Path(PidFileName());
  const DaemonOutcome outcome = RunDaemonStart(tree, [&] {
    TL_SetExceptionMode(TL_MODE_DAEMON | TL_MODE_NO_RESTART, 0);
    // Only the daemon comes here.
    const bool owned = std::atoi(tree.Read(PidFileName()).c_str()) == getpid();
    Append(g_markerPath, owned ? "owns pid file\n" : "pid file missing\n");
    struct stat error = {};
    fstat(STDERR_FILENO, &error);
    Append(g_markerPath, S_ISCHR(error.st_mode) ? "stderr on /dev/null\n" : "stderr elsewhere\n");
    TL_RegisteShutDown(TLShutdownFunction(&RecordShutdown));
    raise(SIGTERM);
    return 9;
  });
  EXPECT_EQ(outcome.starter, 0);
  EXPECT_EQ(outcome.daemon, 241);
  EXPECT_EQ(tree.Read("marker"), "owns pid file\nstderr on /dev/null\nshutdown\n");
  EXPECT_FALSE(tree.Exists(PidFileName())) << pidFile;
}

TEST(CTLExceptionLinux, AStalePidFileIsRemovedAndTheStartGoesOn) {
  TempTree tree;
  g_markerPath = tree.Path("marker");
  g_sleepLogPath = tree.Path("sleeps");
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  ASSERT_TRUE(tree.MakeFile(PidFileName(), std::to_string(gone)));
  const DaemonOutcome outcome = RunDaemonStart(tree, [&] {
    TL_SetRetrySleep(RecordSleep);
    RedirectStandardError(tree.Path("stderr"));
    TL_SetExceptionMode(TL_MODE_DAEMON | TL_MODE_NO_RESTART, 0);
    const bool owned = std::atoi(tree.Read(PidFileName()).c_str()) == getpid();
    Append(g_markerPath, owned ? "daemon owns pid file\n" : "pid file wrong\n");
    return 0;
  });
  EXPECT_EQ(outcome.starter, 0);
  EXPECT_EQ(outcome.daemon, 0);
  EXPECT_EQ(tree.Read("marker"), "daemon owns pid file\n");
  EXPECT_EQ(tree.Read("sleeps"), "1000\n");
  EXPECT_NE(tree.Read("stderr").find("remove invalid lock file"), std::string::npos);
}

TEST(CTLExceptionLinux, APidFileOfARunningCopyEndsTheStartOnTheThirdTest) {
  TempTree tree;
  g_sleepLogPath = tree.Path("sleeps");
  ASSERT_TRUE(tree.MakeFile(PidFileName(), std::to_string(getpid())));
  const DaemonOutcome outcome = RunDaemonStart(tree, [&] {
    TL_SetRetrySleep(RecordSleep);
    RedirectStandardError(tree.Path("stderr"));
    TL_SetExceptionMode(TL_MODE_DAEMON | TL_MODE_NO_RESTART, 7);
    return 0;
  });
  EXPECT_EQ(outcome.starter, 0) << "number 7 names another pid file";
  EXPECT_TRUE(tree.Exists(TL_GetModuleTitle(nullptr).c_str() + std::string("7.pid")));
  ASSERT_TRUE(tree.MakeFile(PidFileName(), std::to_string(getpid())));
  const DaemonOutcome blocked = RunDaemonStart(tree, [&] {
    TL_SetRetrySleep(RecordSleep);
    RedirectStandardError(tree.Path("stderr"));
    TL_SetExceptionMode(TL_MODE_DAEMON | TL_MODE_NO_RESTART, 0);
    return 0;
  });
  EXPECT_EQ(blocked.starter, 1);
  EXPECT_EQ(blocked.daemon, -1);
  EXPECT_EQ(tree.Read("sleeps"), "1000\n1000\n");
  const std::string errors = tree.Read("stderr");
  EXPECT_NE(
      errors.find("Existing a copy of this daemon : " + tree.Path(PidFileName()) + " try[3]!"),
      std::string::npos)
      << errors;
  EXPECT_TRUE(tree.Exists(PidFileName()));
}

TEST(CTLExceptionLinux, AFaultRestartsTheProgramOnceWithItsArgumentsAndLeavesItsModeAlone) {
  // Beside the built probe: a temporary folder may not allow running programs.
  const std::string built = PENDREL_FAULT_PROBE;
  TempTree tree(built.substr(0, built.rfind('/')));
  const std::string program = tree.Path("probe");
  ASSERT_TRUE(tree.MakeFile("probe", ReadWhole(PENDREL_FAULT_PROBE)));
  ASSERT_EQ(chmod(program.c_str(), 0700), 0);
  const std::string log = tree.Path("starts");
  const testsupport::ChildResult child = testsupport::RunInChild([&] {
    RedirectStandardError(tree.Path("stderr"));
    setenv("PENDREL_PROBE_MODE", "fault", 1);
    setenv("PENDREL_PROBE_LOG", log.c_str(), 1);
    unsetenv(CTLExceptionLinux::kRestartVariable);
    char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("x"),
                          const_cast<char*>("a b"), nullptr};
    execv(program.c_str(), argv);
    return 127;
  });
  EXPECT_TRUE(child.Exited());
  EXPECT_EQ(child.ExitCode(), 255) << tree.Read("stderr");
  EXPECT_EQ(tree.Read("starts"), "x|a b\nx|a b\n") << "one restart, same arguments";
  EXPECT_NE(tree.Read("stderr").find("Restart (" + program + ")"), std::string::npos);
  struct stat status = {};
  ASSERT_EQ(stat(program.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0700u);
}

TEST(CTLExceptionLinux, ClearingTheHandlerTakesDownItsSignalStack) {
  const testsupport::ChildResult child = testsupport::RunInChild([] {
    TL_SetExceptionMode(TL_MODE_NO_RESTART, 0);
    stack_t stack = {};
    sigaltstack(nullptr, &stack);
    int faults = 0;
    if ((stack.ss_flags & SS_DISABLE) != 0 || stack.ss_size != CTLExceptionLinux::kStackSize)
      faults |= 1;
    if (std::getenv(CTLExceptionLinux::kRestartVariable) == nullptr) faults |= 2;
    TL_ClearException();
    sigaltstack(nullptr, &stack);
    if ((stack.ss_flags & SS_DISABLE) == 0) faults |= 4;
    if (g_pExceptionHandler != nullptr) faults |= 8;
    if (std::getenv(CTLExceptionLinux::kRestartVariable) != nullptr) faults |= 16;
    return faults;
  });
  EXPECT_TRUE(child.Exited());
  EXPECT_EQ(child.ExitCode(), 0);
}
