#pragma once
// One network worker: a thread running its own libevent loop (epoll), woken through a pipe to
// apply the event words other threads post for its links (util/xml/CEventQueue.h).
// Thread safety: Post from any thread; Create, Start and Stop from the thread that owns the
// worker array (TL_NetInitialize / TL_NetClose).

#include "file/CTLObject.h"
#include "util/xml/CEventQueue.h"

struct event;
struct event_base;

namespace pendrel {

class CTLSocketLink;

class CTLEventThread : public CTLObject {
 public:
  CTLEventThread() = default;
  // Frees the pipe, the event and the base; the loop must have been stopped.
  ~CTLEventThread() override;
  CTLEventThread(const CTLEventThread&) = delete;
  CTLEventThread& operator=(const CTLEventThread&) = delete;

  // Pipe (both ends non-blocking), event base and the persistent read event on the pipe:
  // 0, or 0x80070006.
  int Create();
  // Starts the thread; it reports through started() before running its loop. 0 or 0x80070006.
  int Start(void (*started)());
  // Posts {link, word} and wakes the loop with one byte. False when nothing could be posted.
  bool Post(CTLSocketLink* link, unsigned int word);
  // Ends the loop on its own thread and joins the thread.
  void Stop();

  event_base* GetBase() const { return m_pBase; }
  unsigned int GetThreadId() const { return m_dwThreadId; }
  bool IsCurrentThread() const;

 private:
  static void* worker_libevent(void* self);
  static void thread_libevent_process(int fd, short what, void* self);
  void ApplyPosted();

  unsigned int m_dwThreadId = 0;
  void* m_hThread = nullptr;
  void (*m_fnStarted)() = nullptr;
  event_base* m_pBase = nullptr;
  event* m_pNotifyEvent = nullptr;
  int m_nReadFd = -1;
  int m_nWriteFd = -1;
  CEventQueue m_queue;
};

}  // namespace pendrel
