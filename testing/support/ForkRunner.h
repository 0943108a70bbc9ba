#pragma once
// Runs a function in a forked child process with a bounded wait, for tests that need a second
// process or a process of their own. The child ends with _exit(body()); what it does to memory
// stays in the child, so results come back through the exit code (or files). The default limits
// grow in a sanitized build (WorkLimit).

#include <chrono>
#include <functional>

#include "support/SanitizerBuild.h"

namespace testsupport {

struct ChildResult {
  bool finished = false;  // false: it ran past the limit and was killed
  int status = 0;         // the wait status when finished

  bool Exited() const;
  int ExitCode() const;  // -1 unless it exited
  int Signal() const;    // 0 unless a signal ended it
};

// Forks, runs body in the child and waits up to limit. An exception escaping body exits 126;
// a failed fork gives an unfinished result.
ChildResult RunInChild(const std::function<int()>& body,
                       std::chrono::milliseconds limit = WorkLimit(std::chrono::seconds(20)));

// The two halves of RunInChild, for a parent that works beside its child: StartInChild forks and
// runs body in the child (-1 when the fork failed); WaitForChild waits up to limit, killing and
// reaping a child that is still running (a pid of -1 gives an unfinished result).
int StartInChild(const std::function<int()>& body);
ChildResult WaitForChild(int pid,
                         std::chrono::milliseconds limit = WorkLimit(std::chrono::seconds(20)));

// Waits up to limit for the caller's child pid to end; true, with its wait status, when it did.
// The child is left running otherwise.
bool WaitForProcess(int pid, std::chrono::milliseconds limit, int& status);

// Installs a system-call filter in the calling process (meant for a forked child) that kills the
// process with SIGSYS as soon as it tries to start a process or a thread (fork, vfork, clone,
// clone3, execve, execveat). False when the filter cannot be installed.
bool ForbidNewProcesses();

}  // namespace testsupport
