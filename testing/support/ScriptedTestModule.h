#pragma once
// An in-process module for engine tests (trade/clientinterface/CModuleInterfaceManager.h): module
// functions answer as scripted, data requests are accepted or refused, and Inject hands the
// engine responses through the receive callback with chosen event codes, context ids and
// session ids. It records what it was sent, its timer ticks, its close and its destruction.
// Its client objects are a CQovanModule and the handle its factory makes (a plain CQovanHandle by
// default), so the module functions of the base work on it.
// MergingTestRequest merges requests of equal non-empty "merge" keys, for the request bus.
// Header only: the support library does not link the trade library.
// Thread safety: the counters are atomic; the recorded requests are guarded by a mutex.

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "clientinterface/CH_COMM_EVENT.h"
#include "clientinterface/CQovanHandle.h"
#include "clientinterface/CQovanModule.h"
#include "clientinterface/CModuleInterfaceBase.h"
#include "clientinterface/CModuleInterfaceManager.h"
#include "clientinterface/CQLBaseRequest.h"
#include "clientinterface/CQLBaseResponse.h"

namespace testsupport {

// What the test sees of one module, kept after the module is gone.
struct ScriptedModuleLog {
  std::atomic<int> timerCalls{0};
  std::atomic<int> lastTick{-1};
  std::atomic<int> closes{0};
  std::atomic<int> destroyed{0};
  std::mutex mutex;
  struct Sent {
    std::string key;  // the request's "key" value
    unsigned int contextId;
  };
  std::vector<Sent> sent;

  std::vector<Sent> SentRequests() {
    std::lock_guard<std::mutex> lock(mutex);
    return sent;
  }
};

class MergingTestRequest : public CQLBaseRequest {
 public:
  MergingTestRequest() = default;
  explicit MergingTestRequest(const MergingTestRequest* other) : CQLBaseRequest(other) {}
  CQLBaseRequest* CloneObject() const override { return new MergingTestRequest(this); }
  int MergerRequest(CQLBaseRequest* other) override {
    const char* mine = GetValueRef("merge");
    const char* theirs = other != nullptr ? other->GetValueRef("merge") : nullptr;
    return mine != nullptr && *mine != 0 && theirs != nullptr && std::strcmp(mine, theirs) == 0 ? 1 : 0;
  }
};

class ScriptedTestModule : public CModuleInterfaceBase {
 public:
  using HandleFactory = std::function<CQovanHandle*()>;

  explicit ScriptedTestModule(std::shared_ptr<ScriptedModuleLog> log = std::make_shared<ScriptedModuleLog>(),
                              HandleFactory makeHandle = HandleFactory())
      : log_(std::move(log)), makeHandle_(std::move(makeHandle)) {}
  ~ScriptedTestModule() override {
    CloseModule();
    _DeleteClientModule();
    ++log_->destroyed;
  }

  // Module functions and sends go to the base unless scripted.
  std::atomic<bool> scriptFunctions{true};
  std::atomic<bool> scriptSends{true};

  int _CreateClientModule(unsigned int, unsigned int&, unsigned int&) override {
    m_pClientHandle = makeHandle_ ? makeHandle_() : new CQovanHandle;
    m_pClientModule = new CQovanModule;
    return 0;
  }
  void _DeleteClientModule() override {
    delete m_pClientModule;
    m_pClientModule = nullptr;
    delete m_pClientHandle;
    m_pClientHandle = nullptr;
  }

  // What CallModuleFunction answers (1 handled, 0 unknown, -1 failed).
  std::atomic<int> functionAnswer{1};
  // Whether SendModuleRequest accepts (1) or refuses (0).
  std::atomic<bool> acceptSends{true};

  int OnTimer(int tick) override {
    ++log_->timerCalls;
    log_->lastTick = tick;
    return CModuleInterfaceBase::OnTimer(tick);
  }
  void CloseModuleInterface() override {
    ++log_->closes;
    CModuleInterfaceBase::CloseModuleInterface();
  }
  int CallModuleFunction(CQLBaseRequest& request) override {
    if (!scriptFunctions) return CModuleInterfaceBase::CallModuleFunction(request);
    request.SetValue("retcode", functionAnswer.load());
    return functionAnswer;
  }
  int SendModuleRequest(CQLBaseRequest& request, unsigned int contextId) override {
    if (!scriptSends) return CModuleInterfaceBase::SendModuleRequest(request, contextId);
    std::lock_guard<std::mutex> lock(log_->mutex);
    log_->sent.push_back({request.GetValue("key").c_str(), contextId});
    return acceptSends ? 1 : 0;
  }

  // Builds a response of the event key with "sessionid" and hands it to the receive callback
  // (the engine's receive step); the delivery's result.
  int Inject(unsigned int eventKey, unsigned int eventCode, unsigned int contextId, unsigned int sessionId,
             int dataLength = 0, int receiveParam = 0, const char* statModule = nullptr) {
    CH_COMM_EVENT event(eventCode, sessionId, contextId);
    if (event.IsDataEvent()) event.SetSizeWords(dataLength, receiveParam);
    auto* response = new CQLBaseResponse(0, eventKey, nullptr);
    response->SetValue("sessionid", static_cast<int>(sessionId));
    if (statModule != nullptr) response->SetValue("stat_module", statModule);
    return _HandleReceive(&event, response);
  }

  ScriptedModuleLog& log() { return *log_; }

 private:
  std::shared_ptr<ScriptedModuleLog> log_;
  HandleFactory makeHandle_;
};

// Makes scripted modules for an engine's registry; each new module shares the factory's log
// unless the test asks for the last module made.
class ScriptedModuleFactory {
 public:
  std::shared_ptr<ScriptedModuleLog> log = std::make_shared<ScriptedModuleLog>();
  ScriptedTestModule* last = nullptr;
  std::atomic<int> made{0};
  bool failCreate = false;
  ScriptedTestModule::HandleFactory makeHandle;

  CModuleInterfaceBase* Create() {
    if (failCreate) return nullptr;
    ++made;
    last = new ScriptedTestModule(log, makeHandle);
    return last;
  }
  QLModuleFactory Factory() { return QLModuleFactory(this, &ScriptedModuleFactory::Create); }
};

}  // namespace testsupport
