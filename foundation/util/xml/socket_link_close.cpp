/*
 * Closes links, either at once or on their worker, and counts down dead links for the check
 * thread. Disconnect first marks the status as closing. It then defers if it lacks the lock or if
 * a pending connect, an unfinished send, another thread, a running callback or an active sender
 * stands in the way. Deferring stores the reason and posts the close word, and CloseOnWorker or
 * OnTimer retry through CanClose. DoClose stops the socket, drops queued data and the peer, makes
 * a single disconnect notice and marks the link dead when no event is left registered.
 */
#include <event2/event.h>

#include "thread/CSingleLock.h"
#include "thread/TLInterlocked.h"
#include "util/xml/CTLNetNotify.h"
#include "util/xml/TLNetCodes.h"
#include "util/xml/socket_link.h"

namespace pendrel {

int CTLSocketLink::Disconnect(unsigned int flags, unsigned int reason) {
  const bool locked = m_lock.Lock(0) != 0;
  // Detaching is for good: a later close never brings the callbacks back.
  unsigned int status = m_dwStatus.load();
  unsigned int next;
  do {
    // The close nibble becomes closing and the close-after-send bit follows this call's flags. For
    // example, a connected status 0x40000002 with flags 0 becomes 0x12.
    next = (status & ~(TL_LINK_CLOSE_MASK | TL_LINK_CLOSE_AFTER_SEND)) | TL_LINK_CLOSING;
    if ((flags & TL_CLOSE_AFTER_SEND) != 0) next |= TL_LINK_CLOSE_AFTER_SEND;
    if ((flags & TL_CLOSE_DETACH) != 0) next |= TL_LINK_DETACHED;
  } while (!m_dwStatus.compare_exchange_weak(status, next));
  if (!locked) {
    // A callback holds the lock: the worker finishes the close once it has returned.
    m_dwCloseReason.store(reason);
    SOCKET_CloseDelay();
    return TL_NET_LOCK_BUSY;
  }
  if ((flags & TL_CLOSE_DETACH) != 0) m_pNotify = nullptr;
  const bool connecting = (Status() & TL_LINK_STATE_MASK) == TL_LINK_CONNECTING;
  const bool waitForSends = (Status() & TL_LINK_CLOSE_AFTER_SEND) != 0 && TL_InterlockedRead(&m_lSendBusy) == 1;
  const bool otherThread = m_nWorker.load() >= 0 && !IsEventThread();
  const bool inCallback = (Status() & TL_LINK_IN_CALLBACK) != 0;
  const bool senderInside = m_nSendersInside.load() > 0;
  if (connecting || waitForSends || otherThread || inCallback || senderInside) {
    m_dwCloseReason.store(reason);
    SOCKET_CloseDelay();
    m_lock.Unlock();
    return TL_NET_CLOSE_DEFERRED;
  }
  DoClose(reason);
  m_lock.Unlock();
  return 0;
}

void CTLSocketLink::SOCKET_CloseDelay() {
  if (m_nWorker.load() < 0) return;  // the check thread closes links without a worker
  // Only the caller that sets the posted flag posts the word, so repeated close requests post it
  // once.
  if ((m_dwEventFlags.fetch_or(TL_LINK_CLOSE_POSTED) & TL_LINK_CLOSE_POSTED) != 0) return;
  SetEvent(TL_EVENT_CLOSE, true);
}

// The same conditions that make Disconnect defer, except for the lock and the callback bit, which
// DoClose checks itself.
bool CTLSocketLink::CanClose() {
  if ((Status() & TL_LINK_STATE_MASK) == TL_LINK_CONNECTING) return false;
  if (m_nSendersInside.load() > 0) return false;
  if ((Status() & TL_LINK_CLOSE_AFTER_SEND) != 0 && TL_InterlockedRead(&m_lSendBusy) == 1) return false;
  return m_nWorker.load() < 0 || IsEventThread();
}

void CTLSocketLink::CloseOnWorker() {
  // A pending connect is given up here: the write event goes with the socket.
  if ((Status() & TL_LINK_STATE_MASK) == TL_LINK_CONNECTING) SetConnectionState(TL_LINK_IDLE);
  if (CanClose())
    DoClose(m_dwCloseReason.load());
  else if (m_nSendersInside.load() > 0)
    SOCKET_CloseDelay();  // another thread is still sending: it leaves the loop shortly
}

void CTLSocketLink::DoClose(unsigned int reason) {
  // Gives up after a bounded wait; the status stays closing, so OnTimer asks for the close again.
  if (m_lock.Lock(100) == 0) return;
  if ((Status() & TL_LINK_IN_CALLBACK) != 0) {
    m_lock.Unlock();
    return;
  }
  CTLNetNotify* notify = NotifyForCallback();
  const bool listenCalled = (Status() & TL_LINK_LISTEN_CALLED) != 0;
  StopSocket();
  m_sendQueue.EmptySendBuffer();
  TL_InterlockedExchange(&m_lSendBusy, 0);
  ClearPeer();
  // Only the detached bit survives; state, countdown, listen and close-after-send bits are
  // dropped.
  m_dwStatus.store(TL_LINK_CLOSING | (Status() & TL_LINK_DETACHED));
  if (notify != nullptr) {
    // The listening flag is added whenever Listen was called on this link, even a call that was
    // refused.
    const unsigned int flags = reason | (listenCalled ? TL_NET_FLAG_LISTENING : 0);
    CallNotify([flags](CTLNetNotify* target) { target->_on_disconnect(flags); });
    m_pNotify = nullptr;
  }
  // While an event is registered or a close word is pending, the link stays closing until
  // SetToDeath finds none left.
  if (!HasEvent(TL_LINK_READ_ADDED | TL_LINK_WRITE_ADDED | TL_LINK_CLOSE_POSTED)) SetCloseState(TL_LINK_DEAD);
  m_lock.Unlock();
}

void CTLSocketLink::_Disconnect() {
  m_sendQueue.EmptySendBuffer();
  // A connecting link is set idle first, so Disconnect does not defer its close for the pending
  // connect.
  if ((Status() & TL_LINK_STATE_MASK) == TL_LINK_CONNECTING) SetConnectionState(TL_LINK_IDLE);
  Disconnect(0, TL_NET_FLAG_PEER_CLOSED);
}

void CTLSocketLink::OnTimer() {
  const unsigned int status = Status();
  if ((status & TL_LINK_CLOSE_MASK) == TL_LINK_CLOSING) {
    if (m_nWorker.load() < 0) {
      if (CanClose()) DoClose(TL_NET_FLAG_CHECK_CLOSED);
    } else {
      // A close the worker could not finish yet (a callback was running) is asked for again.
      SOCKET_CloseDelay();
    }
    return;
  }
  if ((status & TL_LINK_CLOSE_MASK) != 0 || (status & TL_LINK_STATE_MASK) != TL_LINK_CONNECTED) return;
  // Counts one idle pass only when nothing is being sent or queued, so three quiet passes report
  // 1, 2 and 3. If the lock is not won in time, the notice is skipped but the count is kept.
  if (TL_InterlockedRead(&m_lSendBusy) != 1 && m_sendQueue.IsEmpty()) {
    const int idle = ++m_nIdleCount;
    if (m_lock.Lock(10) != 0) {
      if ((Status() & TL_LINK_IN_CALLBACK) == 0)
        CallNotify([idle](CTLNetNotify* notify) { notify->_on_idle(idle); });
      m_lock.Unlock();
    }
  }
  if (m_sendQueue.CopyWaitQueue() > 0) RunSendLoopIfIdle();
}

bool CTLSocketLink::IsCallbackRunning() {
  // A lock held by another thread is taken as a callback running there.
  if (m_lock.Lock(0) == 0) return true;
  // The bit changes only under the lock: set now, it is the caller's own callback.
  const bool inside = (Status() & TL_LINK_IN_CALLBACK) != 0;
  m_lock.Unlock();
  return inside;
}

bool CTLSocketLink::IsDeadWithoutSocket() const {
  return (Status() & TL_LINK_CLOSE_MASK) == TL_LINK_DEAD && !IsSocket();
}

void CTLSocketLink::AdvanceDeadCountdown() {
  unsigned int status = m_dwStatus.load();
  unsigned int next;
  do {
    // Saturates at 0xF00. From a zero countdown, the fifteenth IsDeath call reaches it and returns
    // true.
    if ((status & TL_LINK_COUNTDOWN_MASK) == TL_LINK_COUNTDOWN_MASK) return;
    next = status + TL_LINK_COUNTDOWN_STEP;
  } while (!m_dwStatus.compare_exchange_weak(status, next));
}

void CTLSocketLink::SetToDeath() {
  if (!HasEvent(TL_LINK_READ_ADDED | TL_LINK_WRITE_ADDED | TL_LINK_CLOSE_POSTED)) SetCloseState(TL_LINK_DEAD);
}

bool CTLSocketLink::IsDeath() {
  AdvanceDeadCountdown();
  return (Status() & TL_LINK_COUNTDOWN_MASK) == TL_LINK_COUNTDOWN_MASK;
}

void CTLSocketLink::EndSession(CTLSocketLink* link) {
  if (link == nullptr) return;
  // Works like DoClose, but it waits for the lock, makes no disconnect notice, keeps the send
  // queue and does not mark the link dead.
  CSingleLock lock(&link->m_lock, 1);
  link->StopSocket();
  TL_InterlockedExchange(&link->m_lSendBusy, 0);
  link->ClearPeer();
  link->m_dwStatus.store(TL_LINK_CLOSING | (link->Status() & TL_LINK_DETACHED));
}

}  // namespace pendrel
