#pragma once
// A Qovan handle for tests (trade/clientinterface/CQovanHandle.h) whose _InitHandle files the
// configuration tree under its base folder as the trade handle does (system level, and broker
// and user levels when named), plus any extra files the test lists, then loads the ISPs and
// server lists. It records the events it hands on, answering them as scripted.
// Header only: the support library does not link the trade library. Thread safety: as the handle.

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "clientinterface/CH_COMM_EVENT.h"
#include "clientinterface/CQovanHandle.h"
#include "trade_client/TradeConfigFiles.h"
#include "trade_client/TradeConfigOpener.h"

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
    TradeConfigOpener opener(ConfigMan());
    for (const unsigned int level : {4u, 5u, 7u})
      ForeachTradeConfig(level, base.c_str(), broker_.c_str(), user_.c_str(), opener.Opener());
    for (const auto& [level, path] : extraFiles) opener.Open(level, (base + path).c_str(), 0);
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
