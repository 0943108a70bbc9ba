/*
 * Holds the process-wide handler, start mode and shut-down function, and the signal handlers that
 * CTLExceptionLinux installs. DumpStack and Quit read these globals in signal context. The fault
 * bit in g_nStartMode is set atomically, and TL_InFault tests it.
 */
#include "debug/TLException.h"

#include <execinfo.h>
#include <signal.h>
#include <syslog.h>
#include <unistd.h>

#include "debug/CTLExceptionLinux.h"
#include "debug/TLSignalSafeWrite.h"
#include "thread/TLInterlocked.h"

namespace pendrel {

namespace {

constexpr int kFaultStatus = -1;  // seen by the parent as 255
constexpr int kStackFrames = 64;

}  // namespace

CTLException* g_pExceptionHandler = nullptr;
long volatile g_nStartMode = 0;
TLShutdownFunction g_funcShutdown;

void TL_SetExceptionMode(int mode, int daemonNumber) {
  // The mode is stored before the no-handler check, so TL_IsDaemonMode and the restart bit reflect
  // it either way.
  g_nStartMode = mode;
  if ((mode & TL_MODE_NO_HANDLER) != 0) return;
  // The handler is made once; a second call can only add daemon mode. The cast holds because only
  // CTLExceptionLinux is assigned here.
  if (g_pExceptionHandler == nullptr) g_pExceptionHandler = new CTLExceptionLinux;
  if ((mode & TL_MODE_DAEMON) != 0)
    static_cast<CTLExceptionLinux*>(g_pExceptionHandler)->SetDaemonMode(daemonNumber);
}

int TL_IsDaemonMode() { return (g_nStartMode & TL_MODE_DAEMON) != 0 ? 1 : 0; }

void TL_RegisteShutDown(TLShutdownFunction shutdown) { g_funcShutdown = shutdown; }

void TL_ClearException() {
  if (g_pExceptionHandler == nullptr) return;
  g_pExceptionHandler->BeforeQuit();
  delete g_pExceptionHandler;
  g_pExceptionHandler = nullptr;
}

void TL_Restart() {
  if (g_pExceptionHandler != nullptr) g_pExceptionHandler->Restart();
}

bool TL_InFault() { return (g_nStartMode & (1L << TL_MODE_FAULT_BIT)) != 0; }

void IgnoreSig(int) {}

void BackTraceDetail() {
  void* frames[kStackFrames];
  const int count = backtrace(frames, kStackFrames);
  backtrace_symbols_fd(frames, count, STDERR_FILENO);
}

void DumpStack(int signal) {
  // Only the first fatal signal, on any thread, goes on; later ones return at once.
  if (TL_InterlockedBitTestAndSet(&g_nStartMode, TL_MODE_FAULT_BIT) != 0) return;
  struct sigaction ignore = {};
  ignore.sa_handler = IgnoreSig;
  // A repeat of this signal during the dump goes to IgnoreSig instead of entering this handler
  // again.
  sigaction(signal, &ignore, nullptr);
  TL_SafeWrite(STDERR_FILENO, "fatal signal ");
  TL_SafeWriteNumber(STDERR_FILENO, signal);
  TL_SafeWrite(STDERR_FILENO, ", stack:\n");
  BackTraceDetail();
  if ((g_nStartMode & TL_MODE_NO_RESTART) == 0 && g_pExceptionHandler != nullptr)
    g_pExceptionHandler->Restart();
  // Reached when restart is turned off, refused or failed.
  _exit(kFaultStatus);
}

void Quit(int signal) {
  syslog(LOG_CRIT, "Quit %d . \n", signal);
  if (g_funcShutdown) g_funcShutdown();
  if (g_pExceptionHandler != nullptr) g_pExceptionHandler->BeforeQuit();
  // Example: SIGTERM (15) ends with -15, which the parent sees as 241.
  _exit(-signal);
}

}  // namespace pendrel
