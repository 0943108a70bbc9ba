#pragma once
// The processes of the machine, read from /proc (no command is run). Thread safety: any thread;
// a list belongs to its caller until released.

namespace pendrel {

struct tagPROCESSLIST {
  int pid;
  int ppid;
  char name[261];  // the command name, NUL-terminated
  tagPROCESSLIST* next;
};

// Every process that could be read, one pool block a node; null when none.
tagPROCESSLIST* TL_CreateProcessEntry();
void TL_ReleaseProcessEntry(tagPROCESSLIST* list);

// pid 0: the caller's parent. Else the parent of pid; -1 when pid is not running or unreadable.
int TL_GetParentProcessID(unsigned int pid);
// True when a process other than the caller has the command name, ignoring letter case.
bool TL_ModuleIsRuning(const char* name);
// False while process pid exists, true once no process has that id.
bool TL_ProcessIsTerminated(unsigned int pid);

}  // namespace pendrel
