#include "support/NetNotifyRecorder.h"

#include <cstring>

#include "thread/TLThread.h"
#include "util/xml/CTLNetNotify.h"

namespace testsupport {
namespace {

NetEvent MakeEvent(NetEvent::Kind kind, pendrel::CTLNetNotify* notify, unsigned int flags) {
  NetEvent event;
  event.kind = kind;
  event.notify = notify;
  event.flags = flags;
  event.thread = pendrel::TL_GetCurrentThreadId();
  return event;
}

}  // namespace

void NetNotifyRecorder::Bind(pendrel::CTLNetNotify& notify) {
  BindNetEventOnly(notify);
  notify.m_dgReceive.bind(this, &NetNotifyRecorder::OnReceive);
  notify.m_dgSend.bind(this, &NetNotifyRecorder::OnSend);
  notify.m_dgConnect.bind(this, &NetNotifyRecorder::OnConnect);
  notify.m_dgDisconnect.bind(this, &NetNotifyRecorder::OnDisconnect);
  notify.m_dgIdle.bind(this, &NetNotifyRecorder::OnIdle);
  notify.m_dgError.bind(this, &NetNotifyRecorder::OnError);
  notify.m_dgReceiving.bind(this, &NetNotifyRecorder::OnReceiving);
}

void NetNotifyRecorder::BindNetEventOnly(pendrel::CTLNetNotify& notify) {
  notify.m_dgNetEvent.bind(this, &NetNotifyRecorder::OnNetEvent);
}

int NetNotifyRecorder::Add(NetEvent event) {
  std::lock_guard<std::mutex> lock(mutex_);
  int earlier = 0;
  for (const NetEvent& e : events_) earlier += e.kind == event.kind ? 1 : 0;
  events_.push_back(std::move(event));
  changed_.notify_all();
  return earlier;
}

std::vector<NetEvent> NetNotifyRecorder::Events() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_;
}

std::vector<NetEvent> NetNotifyRecorder::Events(NetEvent::Kind kind) const {
  std::vector<NetEvent> found;
  for (const NetEvent& event : Events())
    if (event.kind == kind) found.push_back(event);
  return found;
}

int NetNotifyRecorder::Count(NetEvent::Kind kind) const { return static_cast<int>(Events(kind).size()); }

bool NetNotifyRecorder::WaitFor(NetEvent::Kind kind, int count, std::chrono::milliseconds limit) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, limit, [&] {
    int seen = 0;
    for (const NetEvent& event : events_) seen += event.kind == kind ? 1 : 0;
    return seen >= count;
  });
}

int NetNotifyRecorder::OnConnect(pendrel::CTLNetNotify* notify, unsigned int flags) {
  const int call = Add(MakeEvent(NetEvent::Connect, notify, flags));
  if (onConnect) onConnect(notify);
  return connectAnswer(call);
}

int NetNotifyRecorder::OnReceive(pendrel::CTLNetNotify* notify, unsigned int flags, int length, const char* data) {
  NetEvent event = MakeEvent(NetEvent::Receive, notify, flags);
  event.value2 = length;
  if (data != nullptr && length > 0) event.data.assign(data, static_cast<std::size_t>(length));
  if ((flags & 0x8) != 0 && data != nullptr) std::memcpy(&event.hiddenLength, data + length, sizeof(int));
  return receiveAnswer(Add(std::move(event)));
}

void NetNotifyRecorder::OnSend(pendrel::CTLNetNotify* notify, unsigned int flags, int length) {
  NetEvent event = MakeEvent(NetEvent::Send, notify, flags);
  event.value2 = length;
  Add(std::move(event));
}

void NetNotifyRecorder::OnDisconnect(pendrel::CTLNetNotify* notify, unsigned int flags) {
  Add(MakeEvent(NetEvent::Disconnect, notify, flags));
}

void NetNotifyRecorder::OnIdle(pendrel::CTLNetNotify* notify, int count) {
  NetEvent event = MakeEvent(NetEvent::Idle, notify, 0);
  event.value1 = count;
  Add(std::move(event));
}

void NetNotifyRecorder::OnError(pendrel::CTLNetNotify* notify, unsigned int flags, int code) {
  NetEvent event = MakeEvent(NetEvent::Error, notify, flags);
  event.value2 = code;
  Add(std::move(event));
}

void NetNotifyRecorder::OnReceiving(pendrel::CTLNetNotify* notify, unsigned int flags, int sofar, int expected) {
  NetEvent event = MakeEvent(NetEvent::Receiving, notify, flags);
  event.value1 = sofar;
  event.value2 = expected;
  Add(std::move(event));
}

int NetNotifyRecorder::OnNetEvent(pendrel::CTLNetNotify* notify, unsigned int kindAndFlags, long value1,
                                  long value2, void* pointer) {
  NetEvent event = MakeEvent(NetEvent::NetEventKind, notify, kindAndFlags);
  event.value1 = value1;
  event.value2 = value2;
  if (pointer != nullptr && value2 > 0 && (kindAndFlags & 0xFF000000u) == 0x2000000u)
    event.data.assign(static_cast<const char*>(pointer), static_cast<std::size_t>(value2));
  Add(std::move(event));
  return 0;
}

}  // namespace testsupport
