#include "util/xml/CTLEventThread.h"

#include <event2/event.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "thread/TLThread.h"
#include "util/xml/TLNetCodes.h"
#include "util/xml/socket_link.h"

namespace pendrel {
namespace {

// Posted with a null link: ends the loop on its own thread.
constexpr unsigned int kStopWord = 0;

bool MakeNonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL, 0);
  return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

}  // namespace

CTLEventThread::~CTLEventThread() {
  if (m_pNotifyEvent != nullptr) event_free(m_pNotifyEvent);
  if (m_pBase != nullptr) event_base_free(m_pBase);
  if (m_nReadFd >= 0) close(m_nReadFd);
  if (m_nWriteFd >= 0) close(m_nWriteFd);
}

int CTLEventThread::Create() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return TL_NET_START_FAILED;
  m_nReadFd = fds[0];
  m_nWriteFd = fds[1];
  if (!MakeNonBlocking(m_nReadFd) || !MakeNonBlocking(m_nWriteFd)) return TL_NET_START_FAILED;
  m_pBase = event_base_new();
  if (m_pBase == nullptr) return TL_NET_START_FAILED;
  m_pNotifyEvent = event_new(m_pBase, m_nReadFd, EV_READ | EV_PERSIST, &thread_libevent_process, this);
  if (m_pNotifyEvent == nullptr || event_add(m_pNotifyEvent, nullptr) != 0) return TL_NET_START_FAILED;
  return 0;
}

int CTLEventThread::Start(void (*started)()) {
  m_fnStarted = started;
  m_hThread = TL_CreateThread(&worker_libevent, this, &m_dwThreadId);
  return m_hThread != nullptr ? 0 : TL_NET_START_FAILED;
}

void* CTLEventThread::worker_libevent(void* self) {
  CTLEventThread* worker = static_cast<CTLEventThread*>(self);
  worker->m_fnStarted();
  event_base_dispatch(worker->m_pBase);
  return nullptr;
}

bool CTLEventThread::Post(CTLSocketLink* link, unsigned int word) {
  if (!m_queue.Push(link, word)) return false;
  const char wake = 0;
  // A full pipe already holds a wake-up byte; the loop empties the whole queue per byte read.
  while (write(m_nWriteFd, &wake, 1) < 0 && errno == EINTR) {
  }
  return true;
}

void CTLEventThread::Stop() {
  if (m_hThread == nullptr) return;
  Post(nullptr, kStopWord);
  TL_WaitThread(m_hThread, 0xFFFFFFFFu);
  m_hThread = nullptr;
}

bool CTLEventThread::IsCurrentThread() const {
  return m_dwThreadId != 0 && m_dwThreadId == TL_GetCurrentThreadId();
}

void CTLEventThread::thread_libevent_process(int fd, short, void* self) {
  char drain[64];
  while (read(fd, drain, sizeof(drain)) > 0) {
  }
  static_cast<CTLEventThread*>(self)->ApplyPosted();
}

void CTLEventThread::ApplyPosted() {
  CEventQueue::Item* item = m_queue.TakeAll();
  while (item != nullptr) {
    CEventQueue::Item* next = item->next;
    if (item->link == nullptr)
      event_base_loopbreak(m_pBase);
    else
      item->link->SetEvent2(item->word);
    CEventQueue::FreeItem(item);
    item = next;
  }
}

}  // namespace pendrel
