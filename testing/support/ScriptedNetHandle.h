#pragma once
// A scripted link for client-session tests (trade/clientinterface/CClientSession.h): Connect
// answers as scripted per port (0 by default), Close answers 0 or, while busy, 0x8007001D, and
// every call is recorded in a log that outlives the link (the session deletes its links). Tests
// push events and received data into the session through the link's own entry points.
// ScriptedNetHandles makes the links for a session's CreateNewNotify and keeps their logs in order.
// Header only: the support library does not link the trade library. Thread safety: one thread
// makes links at a time; Count may be read from another thread, and the links it counts are
// complete when it is read.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "clientinterface/CClientSession.h"
#include "clientinterface/CNetBaseHandle.h"
#include "util/CTLSmartBuffer.h"

namespace testsupport {

struct ScriptedLinkLog {
  std::string host;
  unsigned short port = 0;
  std::string proxy;
  std::atomic<int> connects{0};  // counted once host, port and proxy are stored and the answer read
  std::vector<std::string> sent;
  std::vector<unsigned int> sendFlags;
  std::vector<unsigned int> closes;
  std::atomic<bool> deleted{false};
  bool busy = false;  // Close answers 0x8007001D while set
  int closeAnswer = 0;
  int status = 2;
};

class ScriptedNetHandle : public CNetBaseHandle {
 public:
  // answers: Connect's answer per port (0 for a port not in it); must outlive the link.
  ScriptedNetHandle(std::shared_ptr<ScriptedLinkLog> log, const std::map<unsigned short, int>& answers)
      : log_(std::move(log)), answers_(answers) {}
  ~ScriptedNetHandle() override { log_->deleted = true; }

  int Send(const char* data, int length, unsigned int flags) override {
    log_->sent.emplace_back(data, length);
    log_->sendFlags.push_back(flags);
    return length;
  }
  int Connect(const char* host, unsigned short port, const char* proxy, pendrel::CTLPackFilter*) override {
    log_->host = host;
    log_->port = port;
    log_->proxy = proxy != nullptr ? proxy : "";
    // The answers are the test's: a test that waits for the count may end and free them.
    const auto answer = answers_.find(port);
    const int result = answer != answers_.end() ? answer->second : 0;
    ++log_->connects;
    return result;
  }
  int Close(unsigned int mode) override {
    log_->closes.push_back(mode);
    return log_->busy ? static_cast<int>(0x8007001D) : log_->closeAnswer;
  }
  int GetNetStatus() override { return log_->status; }

  // The link's notifications as a real link would raise them.
  int Event(unsigned int event, unsigned int value = 0, void* data = nullptr) {
    return SendSessionEvent(event, value, data);
  }
  int Receive(const std::string& bytes, int parameter = -1) {
    return SendReceiveDataEvent(bytes.data(), static_cast<int>(bytes.size()),
                                parameter < 0 ? static_cast<int>(bytes.size()) : parameter);
  }
  ScriptedLinkLog& log() { return *log_; }

 private:
  std::shared_ptr<ScriptedLinkLog> log_;
  const std::map<unsigned short, int>& answers_;
};

class ScriptedNetHandles {
 public:
  // Connect answers for links to this port (0 when not scripted).
  void ScriptConnect(unsigned short port, int answer) { answers_[port] = answer; }
  void FailCreation(bool fail) { failCreation_ = fail; }

  CNetBaseHandle* Create() {
    if (failCreation_) return nullptr;
    auto log = std::make_shared<ScriptedLinkLog>();
    logs_.push_back(log);
    auto* link = new ScriptedNetHandle(log, answers_);
    links_.push_back(link);
    count_ = static_cast<int>(logs_.size());
    return link;
  }

  int Count() const { return count_.load(); }
  ScriptedLinkLog& Log(int index) { return *logs_.at(index); }
  // The link made index-th, valid until the session deletes it.
  ScriptedNetHandle* Link(int index) { return links_.at(index); }

 private:
  std::map<unsigned short, int> answers_;
  bool failCreation_ = false;
  std::vector<std::shared_ptr<ScriptedLinkLog>> logs_;
  std::vector<ScriptedNetHandle*> links_;
  std::atomic<int> count_{0};
};

// A session whose links come from ScriptedNetHandles, with Connect answers scripted per port, and
// whose events, received data and first-packet exchange are recorded (under a mutex: Events and
// Received may be read while network or fast-connect threads report).
class ScriptedSession : public CClientSession {
 public:
  explicit ScriptedSession(ScriptedNetHandles& links) : links_(links) {
    m_fnEventNotify.bind(this, &ScriptedSession::OnEvent);
    m_fnReceiveData.bind(this, &ScriptedSession::OnData);
  }

  struct Event {
    unsigned int event;
    unsigned int value;
    std::string address;  // "host:port", empty without one
    std::string data;     // text data, empty without
    unsigned int linkSerial = 0;  // CClientSession::ToldLinkSerial while it was told
  };
  std::vector<Event> events;
  std::vector<std::string> received;

  std::vector<Event> Events() {
    std::lock_guard<std::mutex> lock(mutex_);
    return events;
  }
  std::vector<std::string> Received() {
    std::lock_guard<std::mutex> lock(mutex_);
    return received;
  }
  std::vector<int> ReceiveParameters() {
    std::lock_guard<std::mutex> lock(mutex_);
    return receiveParameters;
  }
  std::vector<int> receiveParameters;
  std::atomic<int> advice{0};  // what the handle answers to events
  // Runs once, within the next event's callback and before its advice is answered, as a handle
  // that reconnects on hearing of a failure does.
  std::function<void()> onNextEvent;

  // Makes OnConnect send this first packet (empty: none) and OnServerReply answer as given.
  void ScriptFirstPacket(const std::string& packet, int replyAnswer, const std::string& replyText = "") {
    firstPacket_ = packet;
    replyAnswer_ = replyAnswer;
    replyText_ = replyText;
    m_fnConnect.bind(this, &ScriptedSession::OnConnectStep);
    m_fnServerReply.bind(this, &ScriptedSession::OnReply);
  }

  CNetBaseHandle* CreateNewNotify() override { return links_.Create(); }

 private:
  int OnEvent(CClientSession*, unsigned int event, unsigned int value, CAddressInfo* address, void* data) {
    std::function<void()> reaction;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      events.push_back({event, value,
                        address != nullptr ? std::string(address->m_szAddress) + ":" + std::to_string(address->m_nPort) : "",
                        data != nullptr ? std::string(static_cast<const char*>(data)) : "",
                        CClientSession::ToldLinkSerial()});
      reaction = std::exchange(onNextEvent, nullptr);
    }
    if (reaction) reaction();
    return advice.load();
  }
  int OnData(CClientSession*, const char* data, int length, int parameter) {
    std::lock_guard<std::mutex> lock(mutex_);
    received.emplace_back(data, length);
    receiveParameters.push_back(parameter);
    return 0;
  }
  int OnConnectStep(CClientSession*, int, pendrel::CTLSmartBuffer& buffer) {
    if (firstPacket_.empty()) return 0;
    buffer.AppendData(firstPacket_.data(), static_cast<int>(firstPacket_.size()), 0);
    return 1;
  }
  int OnReply(CClientSession*, const char*, int, pendrel::CString& text) {
    if (!replyText_.empty()) text = replyText_.c_str();
    return replyAnswer_;
  }

  ScriptedNetHandles& links_;
  std::mutex mutex_;
  std::string firstPacket_;
  int replyAnswer_ = 0;
  std::string replyText_;
};

}  // namespace testsupport
