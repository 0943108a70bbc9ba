#include "util/TLProcessList.h"

#include <dirent.h>
#include <signal.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "mem/TLAllocator.h"

namespace pendrel {

namespace {

// Fills pid, ppid and name from /proc/<pid>/stat: "pid (name) state ppid ...", where the name
// may hold blanks and parentheses, so it ends at the last ')'.
bool ReadProcessStat(int pid, tagPROCESSLIST& node) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/stat", pid);
  FILE* file = fopen(path, "re");
  if (file == nullptr) return false;
  char line[1024];
  const size_t length = fread(line, 1, sizeof line - 1, file);
  fclose(file);
  line[length] = '\0';
  const char* open = strchr(line, '(');
  const char* close = strrchr(line, ')');
  char state = 0;
  if (open == nullptr || close == nullptr || close < open ||
      sscanf(close + 1, " %c %d", &state, &node.ppid) != 2) {
    return false;
  }
  const size_t nameLength = static_cast<size_t>(close - open - 1);
  const size_t kept = nameLength < sizeof node.name - 1 ? nameLength : sizeof node.name - 1;
  memcpy(node.name, open + 1, kept);
  node.name[kept] = '\0';
  node.pid = pid;
  return true;
}

int PidOfEntry(const char* name) {
  if (*name == '\0' || strspn(name, "0123456789") != strlen(name)) return 0;
  return atoi(name);
}

}  // namespace

tagPROCESSLIST* TL_CreateProcessEntry() {
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return nullptr;
  tagPROCESSLIST* head = nullptr;
  tagPROCESSLIST** tail = &head;
  while (const dirent* entry = readdir(proc)) {
    const int pid = PidOfEntry(entry->d_name);
    if (pid <= 0) continue;
    void* block = TL_Allocate(sizeof(tagPROCESSLIST));
    if (block == nullptr) break;
    memset(block, 0, sizeof(tagPROCESSLIST));
    auto* node = static_cast<tagPROCESSLIST*>(block);
    if (!ReadProcessStat(pid, *node)) {
      TL_Deallocate(node, sizeof(tagPROCESSLIST));
      continue;
    }
    *tail = node;
    tail = &node->next;
  }
  closedir(proc);
  return head;
}

void TL_ReleaseProcessEntry(tagPROCESSLIST* list) {
  while (list != nullptr) {
    tagPROCESSLIST* next = list->next;
    TL_Deallocate(list, sizeof(tagPROCESSLIST));
    list = next;
  }
}

int TL_GetParentProcessID(unsigned int pid) {
  if (pid == 0) return static_cast<int>(getppid());
  tagPROCESSLIST node{};
  return ReadProcessStat(static_cast<int>(pid), node) ? node.ppid : -1;
}

bool TL_ModuleIsRuning(const char* name) {
  if (name == nullptr) return false;
  const int self = static_cast<int>(getpid());
  tagPROCESSLIST* list = TL_CreateProcessEntry();
  bool found = false;
  for (const tagPROCESSLIST* node = list; node != nullptr && !found; node = node->next) {
    found = node->pid != self && strcasecmp(node->name, name) == 0;
  }
  TL_ReleaseProcessEntry(list);
  return found;
}

bool TL_ProcessIsTerminated(unsigned int pid) {
  if (pid == 0 || pid > 0x7FFFFFFFu) return true;
  return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace pendrel
