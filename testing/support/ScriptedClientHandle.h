#pragma once
// A client handle for client-module tests (trade/clientinterface/CClientModule.h): PreConnect
// names 1 to 3 sessions of one comm id (each with its own address list when scripted, else the
// connect's address), PreClose names every session of a comm id (or the one session named),
// OnConnect adds a first packet when scripted, OnServerReply answers as scripted. It installs
// its own event and receive callbacks, as a module interface would, and records every event and
// data record it receives. _ReadProxyInfo calls are counted. It shows the size of its HTTP table
// and whether the HTTP event sink is attached.
// Header only: the support library does not link the trade library. Thread safety: the records
// are guarded by a mutex; the script belongs to the test's thread.

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "clientinterface/CClientHandle.h"
#include "clientinterface/CH_COMM_EVENT.h"
#include "clientinterface/CH_ConnectParam.h"
#include "thread/CSingleLock.h"
#include "util/CTLSmartBuffer.h"

namespace testsupport {

class ScriptedClientHandle : public CClientHandle {
 public:
  struct Record {
    unsigned int eventCode;
    unsigned int commId;
    unsigned int sessionId;
    unsigned int parameter;  // event parameter, or the receive parameter of data
    std::string data;        // received data
    unsigned int contextId;
  };

  ScriptedClientHandle() { InstallRecorders(); }

  // Installs the recording callbacks again (after a CloseHandle, say).
  void InstallRecorders() {
    m_fnEvent.bind(this, &ScriptedClientHandle::RecordEvent);
    m_fnReceive.bind(this, &ScriptedClientHandle::RecordData);
  }

  int sessionsPerConnect = 1;
  std::vector<std::string> sessionAddresses;  // per session of a connect; empty: the connect's
  std::string firstPacket;                    // sent by OnConnect when not empty
  int replyAnswer = 0;
  int eventAnswer = 0;
  int readProxyCalls = 0;
  int writeProxyCalls = 0;

  int PreConnect(unsigned int, const char*, const char* address, unsigned int& commId, CH_ConnectParam* params,
                 int capacity) override {
    if (params == nullptr || capacity < sessionsPerConnect) return -1;
    commId = 0;
    for (int index = 0; index < sessionsPerConnect; ++index) {
      unsigned int sessionId = 0;
      CreateSessionID(commId, sessionId);
      params[index].m_dwSessionID = sessionId;
      params[index].m_strAddress =
          index < static_cast<int>(sessionAddresses.size()) ? sessionAddresses[index].c_str() : (address ? address : "");
      handedOut_[commId].push_back(sessionId);
    }
    return sessionsPerConnect;
  }
  int PreClose(unsigned int id, unsigned int* sessionIds, int capacity) override {
    if (sessionIds == nullptr || capacity < 1) return -1;
    if (IsSessionID(id)) {
      sessionIds[0] = id;
      return 1;
    }
    int count = 0;
    for (unsigned int sessionId : handedOut_[id])
      if (count < capacity) sessionIds[count++] = sessionId;
    return count;
  }
  int OnConnect(unsigned int, unsigned int, pendrel::CTLSmartBuffer& packet) override {
    if (firstPacket.empty()) return 0;
    packet.AppendData(firstPacket.data(), static_cast<int>(firstPacket.size()), 0);
    return 1;
  }
  int OnServerReply(unsigned int, const char*, int, pendrel::CString&) override { return replyAnswer; }
  void _ReadProxyInfo() override { ++readProxyCalls; }
  void _WriteProxyInfo() override { ++writeProxyCalls; }

  int HttpRequestCount() {
    pendrel::CSingleLock lock(&m_httpLock, 1);
    return static_cast<int>(m_httpRequests.size());
  }
  bool IsHttpSinkAttached() const { return m_httpEvent.IsAttached(); }

  std::vector<Record> Records() {
    std::lock_guard<std::mutex> lock(mutex_);
    return records_;
  }
  std::vector<Record> EventsOf(unsigned int eventCode) {
    std::vector<Record> found;
    for (const Record& record : Records())
      if (record.eventCode == eventCode) found.push_back(record);
    return found;
  }
  // Runs once inside the callback of the next session-removed event.
  std::function<void(const Record&)> onRemoved;

 private:
  int RecordEvent(CH_COMM_EVENT* record, unsigned int parameter, void*) {
    const Record copy{record->m_dwEventCode, record->m_dwCommID, record->m_dwSessionID, parameter, "",
                      record->m_dwContextID};
    {
      std::lock_guard<std::mutex> lock(mutex_);
      records_.push_back(copy);
    }
    if (record->m_dwEventCode == 0x40000000 && onRemoved) onRemoved(copy);
    return eventAnswer;
  }
  int RecordData(CH_COMM_EVENT* record, const char* data, int length) {
    std::lock_guard<std::mutex> lock(mutex_);
    records_.push_back({record->m_dwEventCode, record->m_dwCommID, record->m_dwSessionID,
                        static_cast<unsigned int>(record->ReceiveParam()),
                        data != nullptr ? std::string(data, length) : std::string(),
                        record->m_dwContextID});
    return 0;
  }

  std::mutex mutex_;
  std::vector<Record> records_;
  std::map<unsigned int, std::vector<unsigned int>> handedOut_;
};

}  // namespace testsupport
