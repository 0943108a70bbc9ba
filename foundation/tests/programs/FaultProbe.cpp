// A small program for the fault-handling tests, steered by PENDREL_PROBE_MODE:
//   wait   reads standard input until it ends (a process whose command line a test reads);
//   fault  appends its arguments as one line to $PENDREL_PROBE_LOG, installs the fault handler
//          with restarts allowed and raises SIGSEGV.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "debug/TLException.h"

namespace {

int WaitForInputEnd() {
  char byte;
  while (read(STDIN_FILENO, &byte, 1) > 0) {
  }
  return 0;
}

int LogAndFault(int argc, char** argv) {
  const char* log = std::getenv("PENDREL_PROBE_LOG");
  FILE* file = log != nullptr ? std::fopen(log, "a") : nullptr;
  if (file == nullptr) return 2;
  for (int i = 1; i < argc; ++i) std::fprintf(file, "%s%s", i > 1 ? "|" : "", argv[i]);
  std::fprintf(file, "\n");
  std::fclose(file);
  pendrel::TL_SetExceptionMode(0, 0);
  raise(SIGSEGV);
  return 3;
}

}  // namespace

int main(int argc, char** argv) {
  const char* mode = std::getenv("PENDREL_PROBE_MODE");
  if (mode != nullptr && std::strcmp(mode, "wait") == 0) return WaitForInputEnd();
  if (mode != nullptr && std::strcmp(mode, "fault") == 0) return LogAndFault(argc, argv);
  return 2;
}
