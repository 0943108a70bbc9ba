/*
 * Wraps one close-on-exec pipe; Send and Receive loop until every byte has moved, retrying calls
 * interrupted by signals, and Receive stops at a single deadline shared by all its reads.
 */
#include "support/ResultPipe.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace testsupport {

ResultPipe::ResultPipe() {
  int ends[2];
  // On failure both ends stay -1 and IsOpen reports false.
  if (pipe2(ends, O_CLOEXEC) != 0) return;
  read_ = ends[0];
  write_ = ends[1];
}

ResultPipe::~ResultPipe() {
  if (read_ >= 0) close(read_);
  if (write_ >= 0) close(write_);
}

bool ResultPipe::Send(const void* data, std::size_t n) {
  const char* next = static_cast<const char*>(data);
  while (n > 0) {
    const ssize_t written = write(write_, next, n);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    next += written;
    n -= static_cast<std::size_t>(written);
  }
  return true;
}

bool ResultPipe::Receive(void* data, std::size_t n, std::chrono::milliseconds limit) {
  char* next = static_cast<char*>(data);
  // The deadline is fixed once, so each poll waits only for what is left of the limit rather than
  // a fresh limit for each piece.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (n > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd watch{read_, POLLIN, 0};
    const int ready = poll(&watch, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    const ssize_t got = read(read_, next, n);
    if (got < 0 && errno == EINTR) continue;
    // A read of 0 bytes, which is end of file, counts as failure.
    if (got <= 0) return false;
    next += got;
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace testsupport
