#pragma once
// Records the delegate calls of network notify objects (util/xml/CTLNetNotify.h) for tests:
// what came, with which flags and values, from which notify and on which thread. The answers
// of the connect and receive delegates are scripted. Thread safety: the delegates may run on
// any thread; the accessors take the recorder's lock.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "support/SanitizerBuild.h"

namespace pendrel {
class CTLNetNotify;
}

namespace testsupport {

struct NetEvent {
  enum Kind { Connect, Receive, Send, Disconnect, Idle, Error, Receiving, NetEventKind };
  Kind kind = Connect;
  unsigned int flags = 0;
  long value1 = 0;
  long value2 = 0;
  std::string data;       // received bytes
  int hiddenLength = 0;   // the 32-bit word behind a filtered packet (flags bit 8)
  pendrel::CTLNetNotify* notify = nullptr;
  unsigned int thread = 0; // TL_GetCurrentThreadId of the calling thread
};

class NetNotifyRecorder {
 public:
  // Binds all eight delegates of the notify to this recorder.
  void Bind(pendrel::CTLNetNotify& notify);
  // Binds m_dgNetEvent alone (the specific delegates stay unbound).
  void BindNetEventOnly(pendrel::CTLNetNotify& notify);

  // Answers of the connect and receive delegates (by the number of earlier calls of that kind).
  std::function<int(int call)> connectAnswer = [](int) { return 0; };
  std::function<int(int call)> receiveAnswer = [](int) { return 0; };
  // Runs inside the connect delegate (e.g. to send or close from the callback).
  std::function<void(pendrel::CTLNetNotify*)> onConnect;

  std::vector<NetEvent> Events() const;
  std::vector<NetEvent> Events(NetEvent::Kind kind) const;
  int Count(NetEvent::Kind kind) const;
  // Waits until at least count events of the kind arrived.
  bool WaitFor(NetEvent::Kind kind, int count = 1,
               std::chrono::milliseconds limit = kReplyLimit) const;

  int OnConnect(pendrel::CTLNetNotify* notify, unsigned int flags);
  int OnReceive(pendrel::CTLNetNotify* notify, unsigned int flags, int length, const char* data);
  void OnSend(pendrel::CTLNetNotify* notify, unsigned int flags, int length);
  void OnDisconnect(pendrel::CTLNetNotify* notify, unsigned int flags);
  void OnIdle(pendrel::CTLNetNotify* notify, int count);
  void OnError(pendrel::CTLNetNotify* notify, unsigned int flags, int code);
  void OnReceiving(pendrel::CTLNetNotify* notify, unsigned int flags, int sofar, int expected);
  int OnNetEvent(pendrel::CTLNetNotify* notify, unsigned int kindAndFlags, long value1, long value2, void* pointer);

 private:
  int Add(NetEvent event);

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<NetEvent> events_;
};

}  // namespace testsupport
