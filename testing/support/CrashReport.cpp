#include "support/CrashReport.h"

#include <execinfo.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "support/SanitizerBuild.h"

namespace testsupport {
namespace {

// Written by the listener between tests, read by the handler: plain bytes, no allocation.
char g_current[512] = "before the first test";
pid_t g_process = 0;
bool g_installed = false;

void Remember(const char* text) {
  std::strncpy(g_current, text, sizeof g_current - 1);
  g_current[sizeof g_current - 1] = '\0';
}

class CurrentTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& test) override {
    const std::string name = std::string("during ") + test.test_suite_name() + "." + test.name();
    Remember(name.c_str());
  }
  void OnTestEnd(const ::testing::TestInfo& test) override {
    const std::string name = std::string("after ") + test.test_suite_name() + "." + test.name() +
                             " ended (between tests or at exit)";
    Remember(name.c_str());
  }
};

void Write(const char* text) {
  if (::write(STDERR_FILENO, text, std::strlen(text)) < 0) return;
}

void OnFatalSignal(int signal) {
  // Children forked by a test crash on purpose; only the test process itself reports.
  if (::getpid() == g_process) {
    Write("\n*** fatal signal ");
    Write(strsignal(signal));
    Write(" in the test process, ");
    Write(g_current);
    Write("; the faulting thread's stack:\n");
    void* frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
  }
  ::raise(signal);  // the handler was reset on entry: the default action ends the process
}

}  // namespace

void CrashReport::Install() {
  if (UnderSanitizer() || g_installed) return;
  g_installed = true;
  g_process = ::getpid();
  void* warm[1];
  backtrace(warm, 1);  // loads the unwinder now, not inside the handler
  ::testing::UnitTest::GetInstance()->listeners().Append(new CurrentTest);
  struct sigaction action = {};
  action.sa_handler = OnFatalSignal;
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(signal, &action, nullptr);
}

namespace {
// The library tests' binaries start from GoogleTest's own main.
const bool g_installedAtStart = (CrashReport::Install(), true);
}  // namespace

}  // namespace testsupport
