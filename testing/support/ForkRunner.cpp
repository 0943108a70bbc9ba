#include "support/ForkRunner.h"

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <vector>

namespace testsupport {

bool WaitForProcess(int pid, std::chrono::milliseconds limit, int& status) {
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (pidfd >= 0) {
    pollfd watch{pidfd, POLLIN, 0};
    int ready;
    do {
      ready = poll(&watch, 1, static_cast<int>(limit.count()));
    } while (ready < 0 && errno == EINTR);
    close(pidfd);
    if (ready <= 0) return false;
    return waitpid(pid, &status, 0) == pid;
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, &status, WNOHANG) == pid) return true;
    usleep(1000);
  }
  return false;
}

namespace {

#if defined(__x86_64__)
constexpr unsigned int kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned int kArch = AUDIT_ARCH_AARCH64;
#endif

}  // namespace

bool ChildResult::Exited() const { return finished && WIFEXITED(status); }

int ChildResult::ExitCode() const { return Exited() ? WEXITSTATUS(status) : -1; }

int ChildResult::Signal() const { return finished && WIFSIGNALED(status) ? WTERMSIG(status) : 0; }

ChildResult RunInChild(const std::function<int()>& body, std::chrono::milliseconds limit) {
  return WaitForChild(StartInChild(body), limit);
}

int StartInChild(const std::function<int()>& body) {
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    int code = 126;
    try {
      code = body();
    } catch (...) {
    }
    _exit(code);
  }
  return pid;
}

ChildResult WaitForChild(int pid, std::chrono::milliseconds limit) {
  if (pid <= 0) return {};
  ChildResult result;
  result.finished = WaitForProcess(pid, limit, result.status);
  if (!result.finished) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  return result;
}

bool ForbidNewProcesses() {
#if defined(__x86_64__) || defined(__aarch64__)
  const std::vector<long> banned = {
#ifdef __NR_fork
      __NR_fork,
#endif
#ifdef __NR_vfork
      __NR_vfork,
#endif
      __NR_clone, __NR_clone3, __NR_execve, __NR_execveat,
  };
  const auto count = static_cast<unsigned char>(banned.size());
  std::vector<sock_filter> filter = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
  };
  for (unsigned char i = 0; i < count; ++i) {
    // A match jumps over the remaining tests and the allow to the kill.
    filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned int>(banned[i]),
                              static_cast<unsigned char>(count - i), 0));
  }
  filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
  const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
#else
  return false;
#endif
}

}  // namespace testsupport
