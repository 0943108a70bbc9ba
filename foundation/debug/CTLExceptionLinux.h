#pragma once
// The POSIX fault handler.
//
// Construction installs the signal handling: an alternate signal stack of kStackSize pooled bytes;
// SIGPIPE, SIGTTOU, SIGTTIN and SIGTSTP ignored; the fatal signals (SIGABRT, SIGFPE, SIGILL,
// SIGSEGV, SIGTRAP, SIGSYS, SIGBUS, SIGPROF, SIGXCPU, SIGXFSZ) to DumpStack with every signal
// blocked; SIGHUP, SIGINT, SIGQUIT and SIGTERM to Quit. It also prepares what a restart needs
// (program path, arguments, the restart stamp), because the fatal-signal path may only do
// async-signal-safe work.
//
// Restarts are rate-limited: a start that was itself a restart less than 60 seconds before the
// fault does not restart again (the restart time travels in PENDREL_RESTART_TIME). Restart never
// changes the program file's mode.
// Thread safety: one handler per process, made and cleared by one thread; the signal paths run
// on whichever thread receives the signal.

#include "debug/CTLException.h"
#include "util/mfcport/CString.h"

namespace pendrel {

class CTLExceptionLinux : public CTLException {
 public:
  // The quit path runs the system log and the registered shutdown function on this stack, and
  // the sanitizer's frames are several times larger than plain ones: 8 KiB overflowed there.
  static constexpr int kStackSize = 65536;
  static constexpr int kRestartInterval = 60;  // seconds
  static constexpr const char* kRestartVariable = "PENDREL_RESTART_TIME";

  CTLExceptionLinux();
  ~CTLExceptionLinux() override;

  // Closes the descriptors from 3 up, removes the pid file this process wrote, closes the
  // system log (not during a fault).
  void BeforeQuit() override;
  // Re-executes the program with its arguments unless the rate limit forbids it (then returns).
  void Restart() override;

  void CatchSignal();
  // Starts as a daemon: pid file "<folder><name>[number].pid" ("/var/run/" when writable, else
  // "$HOME/."); a live copy named in it ends this start with status 1 on the third test, one
  // second apart (TL_RetrySleep); then forks, the parent writing the child's pid and ending
  // with 0. The child returns once the pid file is written, with 0 to 2 on /dev/null.
  void SetDaemonMode(int number);

  // Test seam: the pid-file folder (with its trailing '/') in place of the system's; null
  // restores the default.
  static void SetPidFileFolder(const char* folder);

 private:
  void PrepareRestart();
  bool RestartAllowed() const;
  void StampRestartTime() const;
  CString PidFilePath(const CString& name, int number) const;
  void WaitForOtherCopy(const CString& name) const;
  void ForkIntoBackground();
  void ReleaseArguments();

  CString m_strPidFile;
  void* m_pStack = nullptr;
  char** m_ppArgs = nullptr;
  int m_nArgs = 0;
  char m_szProgram[256] = {};
  char m_szLogName[256] = {};
  long m_nRestartedAt = 0;         // when this start was a restart, else 0
  char m_szRestartStamp[48] = {};  // "PENDREL_RESTART_TIME=<20 digits>", put into the environment
};

}  // namespace pendrel
