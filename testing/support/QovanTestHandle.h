#pragma once
// A Qovan handle for tests (trade/clientinterface/CQovanHandle.h) whose _InitHandle files the
// configuration tree under its base folder with the test filer (system level, and broker and
// user levels when named), plus any extra files the test lists, then loads the ISPs and server
// lists. It records the events it hands on, answering them as scripted.
// Header only: the support library does not link the trade library. Thread safety: as the handle.

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "clientinterface/CH_COMM_EVENT.h"
#include "clientinterface/CQovanHandle.h"
#include "support/TradeConfigFiler.h"

namespace testsupport {

class QovanTestHandle : public CQovanHandle {
 public:
  QovanTestHandle(std::string broker, std::string user) : broker_(std::move(broker)), user_(std::move(user)) {
    m_fnEvent.bind(this, &QovanTestHandle::RecordEvent);
  }

  // Further files to open: (level word, path below the base folder).
  std::vector<std::pair<unsigned int, std::string>> extraFiles;
  int eventAnswer = 0;

  struct Event {
    unsigned int eventCode;
    unsigned int sessionId;
    unsigned int parameter;
  };
  std::vector<Event> Events() {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }

  int _InitHandle() override {
    const std::string base = m_strBasePath.c_str();
    FileTradeConfig(ConfigMan(), 4, base, broker_, user_);
    if (!broker_.empty()) FileTradeConfig(ConfigMan(), 5, base, broker_, user_);
    if (!broker_.empty() && !user_.empty()) FileTradeConfig(ConfigMan(), 7, base, broker_, user_);
    for (const auto& [level, path] : extraFiles) {
      const std::string full = base + path;
      pendrel::TL_mkdir(full.c_str());
      ConfigMan().OpenConfig(full.c_str(), level, 0x40);
    }
    InitCurISP();
    InitServerList();
    return 0;
  }

 private:
  int RecordEvent(CH_COMM_EVENT* record, unsigned int parameter, void*) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back({record->m_dwEventCode, record->m_dwSessionID, parameter});
    return eventAnswer;
  }

  std::string broker_;
  std::string user_;
  std::mutex mutex_;
  std::vector<Event> events_;
};

}  // namespace testsupport
