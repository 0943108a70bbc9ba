/*
 * Implements the Linux fault and termination handler. The constructor gathers what a restart
 * needs, then installs the signal handlers, so the fatal path only stamps the time and calls
 * execv. Restart and the signal handlers in TLException.cpp both go through BeforeQuit, which
 * closes descriptors, removes the pid file and closes the log, using raw writes while a fault is
 * in progress. SetDaemonMode is a separate, later step: it names the pid file, waits out a running
 * copy, resets descriptors 0 to 2 and forks. The restart stamp buffer is shared with the
 * environment from PrepareRestart until the destructor unsets it.
 */
#include "debug/CTLExceptionLinux.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <syslog.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "debug/TLException.h"
#include "debug/TLProcessControl.h"
#include "debug/TLSignalSafeWrite.h"
#include "mem/TLAllocator.h"
#include "thread/TLThread.h"
#include "util/TLModuleInfo.h"

namespace pendrel {

namespace {

// These signals would otherwise stop or end a background process, so they are ignored, without the
// alternate stack.
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGTTOU, SIGTTIN, SIGTSTP};
constexpr int kFatalSignals[] = {SIGABRT, SIGFPE, SIGILL,  SIGSEGV, SIGTRAP,
                                 SIGSYS,  SIGBUS, SIGPROF, SIGXCPU, SIGXFSZ};
constexpr int kQuitSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
constexpr const char* kDeletedSuffix = " (deleted)";
// Width of the zero-padded seconds field in the restart stamp; StampRestartTime fills exactly this
// many digits.
constexpr int kStampDigits = 20;
// WaitForOtherCopy gives up the third time it finds the pid file, after two waits.
constexpr int kCopyTests = 3;
constexpr unsigned int kCopyWait = 1000;

// The test seam's folder; empty for the system's.
CString& PidFileFolder() {
  // Made once and never deleted, so the folder is still there for later calls during shutdown.
  static CString* folder = new CString;
  return *folder;
}

// blockAll keeps other signals from interrupting the handler while it runs; onStack runs it on the
// alternate stack, so an overflowed thread stack can still be reported.
void Install(int signal, void (*handler)(int), bool blockAll, bool onStack) {
  struct sigaction action = {};
  action.sa_handler = handler;
  if (blockAll)
    sigfillset(&action.sa_mask);
  else
    sigemptyset(&action.sa_mask);
  action.sa_flags = onStack ? SA_ONSTACK : 0;
  sigaction(signal, &action, nullptr);
}

// Every descriptor from first up to the limit of open files minus one.
void CloseDescriptorsFrom(int first) {
  struct rlimit limit = {};
  // The soft limit bounds descriptor numbers; when it is unlimited or unreadable, the system's
  // open-max is used instead. Example: first 3 and a limit of 1024 close 3 to 1023.
  const long end = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                       ? static_cast<long>(limit.rlim_cur)
                       : sysconf(_SC_OPEN_MAX);
  if (end <= first) return;
#ifdef SYS_close_range
  // Where the kernel offers it, one call closes the whole range; otherwise each descriptor is
  // closed in turn.
  if (syscall(SYS_close_range, first, end - 1, 0) == 0) return;
#endif
  for (long fd = first; fd < end; ++fd) close(static_cast<int>(fd));
}

long Now() {
  struct timespec now = {};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<long>(now.tv_sec);
}

}  // namespace

void CTLExceptionLinux::SetPidFileFolder(const char* folder) {
  // Null and "" both select the system folder, since PidFilePath only tests for emptiness.
  PidFileFolder() = folder != nullptr ? folder : "";
}

CTLExceptionLinux::CTLExceptionLinux() {
  PrepareRestart();
  CatchSignal();
}

CTLExceptionLinux::~CTLExceptionLinux() {
  if (m_pStack != nullptr) {
    // The stack must not stay installed once its block is released.
    stack_t current = {};
    // Only the stack this object installed is disabled; one set by other code is left in place.
    if (sigaltstack(nullptr, &current) == 0 && current.ss_sp == m_pStack) {
      stack_t off = {};
      off.ss_flags = SS_DISABLE;
      sigaltstack(&off, nullptr);
    }
    TL_Deallocate(m_pStack, 0);
  }
  // putenv placed m_szRestartStamp itself in the environment, so the variable must go before that
  // memory does.
  unsetenv(kRestartVariable);
  ReleaseArguments();
}

void CTLExceptionLinux::ReleaseArguments() {
  TL_FreePidCmdline(m_ppArgs, m_nArgs);
  if (m_ppArgs != nullptr) TL_Deallocate(m_ppArgs, 0);
  m_ppArgs = nullptr;
  m_nArgs = 0;
}

// Everything the fatal-signal path needs is made here: the program path, its arguments and the
// restart stamp in the environment, which the fault only fills in.
void CTLExceptionLinux::PrepareRestart() {
  TL_GetModuleName(nullptr, m_szProgram, sizeof m_szProgram);
  // The suffix is cut only at the very end of the name, so that execv gets a plain path; a match
  // elsewhere in the name is kept.
  if (char* deleted = std::strstr(m_szProgram, kDeletedSuffix);
      deleted != nullptr && deleted[std::strlen(kDeletedSuffix)] == 0)
    *deleted = 0;
  m_ppArgs = TL_GetPidCmdline(static_cast<int>(getpid()), m_szProgram, m_nArgs);
  // A value here means this image came from a restart; its time feeds RestartAllowed.
  if (const char* stamp = std::getenv(kRestartVariable); stamp != nullptr)
    m_nRestartedAt = std::atol(stamp);
  // Twenty zeros reserve the digits that StampRestartTime overwrites in place, so the fault path
  // neither formats nor allocates.
  std::snprintf(m_szRestartStamp, sizeof m_szRestartStamp, "%s=%0*d", kRestartVariable,
                kStampDigits, 0);
  // Later changes to the buffer's digits are seen by execv without another environment call.
  putenv(m_szRestartStamp);
}

void CTLExceptionLinux::CatchSignal() {
  // The stack is made once. Without it a fault from stack overflow could not be handled, so
  // failure ends the process.
  if (m_pStack == nullptr) {
    m_pStack = TL_Allocate(kStackSize);
    stack_t stack = {};
    stack.ss_sp = m_pStack;
    stack.ss_size = kStackSize;
    if (m_pStack == nullptr || sigaltstack(&stack, nullptr) != 0) {
      syslog(LOG_CRIT, "call sigaltstack error \n");
      std::exit(-1);
    }
  }
  // The first backtrace loads what it needs; the one in the fault handler must not.
  void* frame = nullptr;
  backtrace(&frame, 1);
  for (const int signal : kIgnoredSignals) Install(signal, IgnoreSig, false, false);
  for (const int signal : kFatalSignals) Install(signal, DumpStack, true, true);
  for (const int signal : kQuitSignals) Install(signal, Quit, false, true);
  sigset_t all;
  sigfillset(&all);
  // A restart made inside a handler that blocked every signal passes that mask through execv; this
  // clears it in the new image.
  sigprocmask(SIG_UNBLOCK, &all, nullptr);
}

void CTLExceptionLinux::BeforeQuit() {
  // Descriptors 0 to 2 stay open, so the standard-error messages below still have somewhere to go.
  CloseDescriptorsFrom(3);
  if (!m_strPidFile.IsEmpty()) {
    const int result = unlink(m_strPidFile.c_str());
    // While a fault is handled, only raw writes are used, so the failure goes to standard error
    // instead of syslog.
    if (result != 0 && TL_InFault()) {
      TL_SafeWrite(STDERR_FILENO, "unlink (");
      TL_SafeWrite(STDERR_FILENO, m_strPidFile.c_str());
      TL_SafeWrite(STDERR_FILENO, ") failed\n");
    } else if (result != 0) {
      syslog(LOG_CRIT, "unlink (%s) [%d]\n", m_strPidFile.c_str(), result);
    }
  }
  if (!TL_InFault()) closelog();
}

bool CTLExceptionLinux::RestartAllowed() const {
  // Example: a restart stamped at T and a fault at T+30 gives 30 < 60, so there is no restart; at
  // T+60 it restarts. A value of 0 always allows a restart.
  return m_nRestartedAt <= 0 || Now() - m_nRestartedAt >= kRestartInterval;
}

// Fills the digits of the stamp put into the environment with the time of this restart.
void CTLExceptionLinux::StampRestartTime() const {
  char* digits = std::strchr(const_cast<char*>(m_szRestartStamp), '=');
  if (digits == nullptr) return;
  long now = Now();
  // Digits are filled from the right. Example: now 123 puts '3' at digits[20], '2' at [19], '1' at
  // [18], and '0' in the other seventeen.
  for (int i = kStampDigits; i >= 1; --i) {
    digits[i] = static_cast<char>('0' + now % 10);
    now /= 10;
  }
}

void CTLExceptionLinux::Restart() {
  // Returning leaves it to the caller to end the process.
  if (!RestartAllowed() || m_szProgram[0] == 0) return;
  if (TL_InFault()) {
    TL_SafeWrite(STDERR_FILENO, "Restart (");
    TL_SafeWrite(STDERR_FILENO, m_szProgram);
    TL_SafeWrite(STDERR_FILENO, ")...\n");
  } else {
    syslog(LOG_CRIT, "Restart (%s)...\n", m_szProgram);
  }
  BeforeQuit();
  // The new image reads this stamp, so its RestartAllowed can refuse a second restart that follows
  // too soon.
  StampRestartTime();
  char* const alone[] = {m_szProgram, nullptr};
  // With no gathered arguments, the program runs with only its path as argv[0].
  execv(m_szProgram, m_ppArgs != nullptr ? m_ppArgs : alone);
  // execv returns only on failure; _exit skips atexit handlers and stream flushing.
  _exit(-1);
}

CString CTLExceptionLinux::PidFilePath(const CString& name, int number) const {
  CString folder;
  const char* dot = "";
  // The test folder comes first, then /var/run/ when writable, else a hidden file in $HOME.
  // Example: name "srv" and number 2 give "/var/run/srv2.pid" or "$HOME/.srv2.pid"; number 0 gives
  // "srv.pid".
  if (!PidFileFolder().IsEmpty()) {
    folder = PidFileFolder();
  } else if (access("/var/run/", W_OK) == 0) {
    folder = "/var/run/";
  } else {
    const char* home = std::getenv("HOME");
    folder = CString(home != nullptr ? home : "") + "/";
    dot = ".";
  }
  CString path;
  if (number > 0)
    path.Format("%s%s%s%d.pid", folder.c_str(), dot, name.c_str(), number);
  else
    path.Format("%s%s%s.pid", folder.c_str(), dot, name.c_str());
  return path;
}

void CTLExceptionLinux::WaitForOtherCopy(const CString& name) const {
  // Loops while the pid file is readable: tests 1 and 2 wait and check, and the third ends the
  // start with status 1.
  for (int test = 1; access(m_strPidFile.c_str(), R_OK) == 0; ++test) {
    if (test == kCopyTests) {
      std::fprintf(stderr, "Existing a copy of this daemon : %s try[%d]!\n", m_strPidFile.c_str(),
                   test);
      std::fprintf(stderr, "remove previous process : killall %s\n", name.c_str());
      std::fprintf(stderr, "remove lock file : unlink %s\n", m_strPidFile.c_str());
      syslog(LOG_CRIT, "Existing a copy of this daemon : %s try[%d]!\n", m_strPidFile.c_str(),
             test);
      closelog();
      std::exit(1);
    }
    TL_RetrySleep(kCopyWait);
    CheckPidIsExist(m_strPidFile.c_str());
  }
}

// The child goes on only once the parent has written its pid, so a quick quit never races the
// pid file.
void CTLExceptionLinux::ForkIntoBackground() {
  int written[2] = {-1, -1};
  const bool paired = pipe(written) == 0;
  const pid_t child = fork();
  if (child < 0) std::exit(-1);
  if (child > 0) {
    if (FILE* file = std::fopen(m_strPidFile.c_str(), "wt"); file != nullptr) {
      std::fprintf(file, "%d", static_cast<int>(child));
      std::fclose(file);
    } else {
      syslog(LOG_CRIT, "Can't open %s , errno=%d \n", m_strPidFile.c_str(), errno);
    }
    _exit(0);
  }
  // Once the child has closed its own write end, read sees end-of-file only after the parent has
  // exited, which is after the pid file is written. If pipe failed, the child goes on at once.
  if (paired) {
    close(written[1]);
    char byte;
    while (read(written[0], &byte, 1) > 0) {
    }
    close(written[0]);
  }
}

void CTLExceptionLinux::SetDaemonMode(int number) {
  const CString name = TL_GetModuleTitle(nullptr);
  // Copied into a member because openlog keeps the pointer, and the log is reopened below.
  std::snprintf(m_szLogName, sizeof m_szLogName, "%s", name.c_str());
  openlog(m_szLogName, LOG_PID | LOG_CONS, LOG_USER);
  m_strPidFile = PidFilePath(name, number);
  // Must follow PidFilePath, which sets the m_strPidFile that is tested here.
  WaitForOtherCopy(name);
  // The log's socket goes with the other descriptors; 0 to 2 stay taken, so nothing later
  // opened is written to as standard output or error.
  closelog();
  CloseDescriptorsFrom(0);
  // After everything is closed, open returns the lowest free numbers, so the three opens land on
  // 0, 1 and 2.
  for (int fd = 0; fd < 3; ++fd) open("/dev/null", O_RDWR);
  openlog(m_szLogName, LOG_PID | LOG_CONS, LOG_USER);
  // The fork comes last, so the child inherits the reset descriptors and the reopened log.
  ForkIntoBackground();
}

}  // namespace pendrel
