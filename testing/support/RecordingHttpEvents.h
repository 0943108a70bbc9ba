#pragma once
// An HTTP event handler for tests of the HTTP layer (trade/clientinterface/CHttpEventInterface.h):
// records events, body pieces and the end-of-body call, streams an upload body through ReadData
// and answers OnFinishSendRequest as told.
// Header only: the support library does not link the trade library. Thread safety: the records
// are guarded by a mutex.

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "clientinterface/CHttpEventInterface.h"

namespace testsupport {

class RecordingHttpEvents : public CHttpEventInterface {
 public:
  std::string upload;      // supplied through ReadData, at most `piece` bytes a call
  unsigned int piece = 3;
  int finishAnswer = 1;

  void OnHttpEvent(CTLHttpRequest*, unsigned int event, void*, unsigned int) override {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(event);
  }
  unsigned int ReadData(const char*& buffer, unsigned int offset, unsigned int room) override {
    if (offset >= upload.size()) return 0;
    buffer = upload.data() + offset;
    return std::min<unsigned int>({piece, room, static_cast<unsigned int>(upload.size() - offset)});
  }
  void OnReceiveData(CTLHttpRequest*, const char* data, unsigned long length) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (data == nullptr)
      ++ends_;
    else
      body_.append(data, length);
  }
  int OnFinishSendRequest(CTLHttpRequest*) override {
    std::lock_guard<std::mutex> lock(mutex_);
    ++headerEnds_;
    return finishAnswer;
  }

  std::vector<unsigned int> Events() {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }
  std::string Body() {
    std::lock_guard<std::mutex> lock(mutex_);
    return body_;
  }
  int Ends() {
    std::lock_guard<std::mutex> lock(mutex_);
    return ends_;
  }
  int HeaderEnds() {
    std::lock_guard<std::mutex> lock(mutex_);
    return headerEnds_;
  }

 private:
  std::mutex mutex_;
  std::vector<unsigned int> events_;
  std::string body_;
  int ends_ = 0;
  int headerEnds_ = 0;
};

}  // namespace testsupport
