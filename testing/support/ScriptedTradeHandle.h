#pragma once
// A trade handle for tests (trade/trade_client/CTradeHandle.h) whose sessions are scripted
// (ScriptedTradeSession), made on demand with AddSession. It records the bytes it sends on a
// session and the replies it delivers to the module (their ids, size words and error texts),
// and the log modes it applies.
// Header only: the support library does not link the trade library.
// Thread safety: none; tests drive it from one thread.

#include <optional>
#include <string>
#include <vector>

#include "clientinterface/CH_COMM_EVENT.h"
#include "support/ScriptedTradeSession.h"
#include "trade_client/CTradeHandle.h"
#include "trade_client/CTradeReplyData.h"

namespace testsupport {

class ScriptedTradeHandle : public CTradeHandle {
 public:
  struct Sent {
    unsigned int sessionId;
    std::string bytes;
  };
  struct Delivered {
    unsigned int sessionId;
    unsigned int commId;
    unsigned int contextId;
    int length;
    int receiveParam;
    std::string errorcode;
    std::string errormsg;
  };
  struct LogMode {
    unsigned int mode;
    std::string path;
  };

  ScriptedTradeHandle() {
    RecordSends();
    m_fnReceive.bind(this, &ScriptedTradeHandle::RecordDelivery);
    m_fnSetLogMode = &ScriptedTradeHandle::RecordLogMode;
    LogModes().clear();
  }
  // The base closes its sessions after this part is gone: nothing may call back into it.
  ~ScriptedTradeHandle() override {
    m_fnOperate.clear();
    m_fnReceive.clear();
  }

  // What sends answer; the length sent when unset.
  std::optional<int> sendAnswer;
  std::vector<Sent> sent;
  std::vector<Delivered> delivered;
  // The log-mode setter is a plain function, so its record is shared by every handle.
  static std::vector<LogMode>& LogModes() {
    static std::vector<LogMode> modes;
    return modes;
  }

  // Binds the session operations (replaced by an engine's client module) to the recorder.
  void RecordSends() { m_fnOperate.bind(this, &ScriptedTradeHandle::RecordOperation); }

  // A new scripted session on the comm (0: a new comm); its session id.
  unsigned int AddSession(unsigned int commId = 0) {
    unsigned int sessionId = 0;
    _create_session_data(commId, sessionId, nullptr);
    return sessionId;
  }
  ScriptedTradeSession* Session(unsigned int sessionId) {
    return dynamic_cast<ScriptedTradeSession*>(static_cast<CSessionData*>(FindSessionData(sessionId)));
  }

  CSessionData* AllocSessionData() override { return new ScriptedTradeSession; }

 private:
  int RecordOperation(unsigned int id, unsigned int operation, void* data, int length) {
    if (operation != 1) return -1;
    sent.push_back({id, std::string(static_cast<const char*>(data), length)});
    return sendAnswer.value_or(length);
  }
  int RecordDelivery(CH_COMM_EVENT* event, const char* data, int) {
    const auto* reply = reinterpret_cast<const CTradeReplyData*>(data);
    delivered.push_back({event->m_dwSessionID, event->m_dwCommID, event->m_dwContextID, event->DataLength(),
                         event->ReceiveParam(), reply->GetValue("errorcode").c_str(),
                         reply->GetValue("errormsg").c_str()});
    return 0;
  }
  static int RecordLogMode(unsigned int mode, const char* path) {
    LogModes().push_back({mode, path});
    return 0;
  }
};

}  // namespace testsupport
