#pragma once
// A pipe that carries results and go-ahead signals between a test and its forked children
// (ForkRunner.h). Both ends stay open in both processes; every read is bounded (by default
// longer in a sanitized build: WorkLimit).

#include <chrono>
#include <cstddef>

#include "support/SanitizerBuild.h"

namespace testsupport {

class ResultPipe {
 public:
  ResultPipe();
  ~ResultPipe();
  ResultPipe(const ResultPipe&) = delete;
  ResultPipe& operator=(const ResultPipe&) = delete;

  bool IsOpen() const { return read_ >= 0; }

  // Writes all n bytes; false when the pipe failed.
  bool Send(const void* data, std::size_t n);
  // Reads exactly n bytes within limit; false on time-out or failure.
  bool Receive(void* data, std::size_t n,
               std::chrono::milliseconds limit = WorkLimit(std::chrono::seconds(10)));

  template <typename T>
  bool SendValue(const T& value) {
    return Send(&value, sizeof(value));
  }
  template <typename T>
  bool ReceiveValue(T& value,
                    std::chrono::milliseconds limit = WorkLimit(std::chrono::seconds(10))) {
    return Receive(&value, sizeof(value), limit);
  }

 private:
  int read_ = -1;
  int write_ = -1;
};

}  // namespace testsupport
