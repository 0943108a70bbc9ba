#pragma once
// Fault handling and process control: TL_SetExceptionMode installs the one CTLExceptionLinux
// handler of the process (debug/CTLExceptionLinux.h).
//
// Mode bits: TL_MODE_NO_RESTART (0x1) no restart after a fault; TL_MODE_DAEMON (0x10) start as
// a daemon; TL_MODE_NO_HANDLER (0x10000000) install nothing. Bit 31 marks a fault in progress.
// A fatal signal writes the stack to standard error (async-signal-safe work only: no file,
// shell, debugger, pool or log call), restarts unless told not to, and ends with status 255.
// A termination signal logs, runs the registered shut-down function, then BeforeQuit, and ends
// with status 256 - signal. Thread safety: set up and cleared from one thread.

#include "util/FastDelegate.h"

namespace pendrel {

class CTLException;

inline constexpr int TL_MODE_NO_RESTART = 0x1;
inline constexpr int TL_MODE_DAEMON = 0x10;
inline constexpr int TL_MODE_NO_HANDLER = 0x10000000;
inline constexpr long TL_MODE_FAULT_BIT = 31;

using TLShutdownFunction = fastdelegate::FastDelegate0<int>;

extern CTLException* g_pExceptionHandler;
extern long volatile g_nStartMode;
extern TLShutdownFunction g_funcShutdown;

void TL_SetExceptionMode(int mode, int daemonNumber);
int TL_IsDaemonMode();
void TL_RegisteShutDown(TLShutdownFunction shutdown);
// BeforeQuit, then deletes the handler.
void TL_ClearException();
void TL_Restart();

// The handler of ignored signals: does nothing.
void IgnoreSig(int signal);
// The stack of the calling thread to standard error.
void BackTraceDetail();
// The fatal-signal handler.
void DumpStack(int signal);
// The termination-signal handler.
void Quit(int signal);

// True while a fatal signal is being handled.
bool TL_InFault();

}  // namespace pendrel
