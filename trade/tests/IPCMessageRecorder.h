#pragma once
// Records the messages a CTLIPCNotify delivers to its receive callback, so a test can wait for
// them within a bound.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "clientinterface/CTLIPCNotify.h"

class IPCMessageRecorder {
 public:
  struct Message {
    unsigned int sender;
    std::string data;
  };

  IPCRecvCallback Callback() { return IPCRecvCallback(this, &IPCMessageRecorder::Record); }

  void Record(unsigned int sender, const char* data, unsigned int length) {
    std::lock_guard<std::mutex> hold(mutex_);
    messages_.push_back({sender, std::string(data, length)});
    arrived_.notify_all();
  }

  // True once count messages arrived within limit.
  bool WaitFor(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::unique_lock<std::mutex> hold(mutex_);
    return arrived_.wait_for(hold, limit, [&] { return messages_.size() >= count; });
  }

  std::vector<Message> Messages() {
    std::lock_guard<std::mutex> hold(mutex_);
    return messages_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<Message> messages_;
};
