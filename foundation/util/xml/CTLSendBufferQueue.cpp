#include "util/xml/CTLSendBufferQueue.h"

#include <sys/socket.h>
#include <sys/uio.h>

#include <algorithm>
#include <cerrno>

#include "thread/CSingleLock.h"
#include "util/xml/CTLSendBuffer.h"

namespace pendrel {

int CTLSendBufferQueue::m_lMaxPacket = 0;
int CTLSendBufferQueue::m_lMaxLivingTime = 0;

CTLSendBufferQueue::CTLSendBufferQueue() = default;

CTLSendBufferQueue::~CTLSendBufferQueue() { EmptySendBuffer(); }

// Takes a free slot at the back before a record is made for it, so a failed container
// allocation stops the caller without losing or leaking a record.
bool CTLSendBufferQueue::AppendSlot(Queue& queue) {
  try {
    queue.push_back(nullptr);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

int CTLSendBufferQueue::AddSendBuffer(const void* data, int length, unsigned int flags) {
  if (length <= 0 || data == nullptr) return 0;
  CSingleLock lock(this, 1);
  if (m_lMaxLivingTime > 0) {
    _ExamSendBuffer(m_sendQueue);
    _ExamSendBuffer(m_waitQueue);
  }
  Queue& target = m_lWaitBudget.load() > 0 ? m_waitQueue : m_sendQueue;
  if (m_lMaxPacket > 0 && target.size() >= static_cast<std::size_t>(m_lMaxPacket)) {
    return TL_NET_SEND_QUEUE_FULL;
  }
  if (!AppendSlot(target)) return TL_NET_SEND_QUEUE_FULL;
  CTLSendBuffer* record = CTLSendBuffer::AllocSendBuffer(data, length, flags);
  if (record == nullptr) {
    target.pop_back();
    return TL_NET_SEND_QUEUE_FULL;
  }
  target.back() = record;
  return length;
}

int CTLSendBufferQueue::SendOrAddSendBuffer(int socket, const void* data, int length,
                                            unsigned int flags, int& sent) {
  sent = 0;
  if (length <= 0 || data == nullptr) return 0;
  CSingleLock lock(this, 1);
  if (m_lWaitBudget.load() > 0 || !m_sendQueue.empty() || !m_waitQueue.empty())
    return AddSendBuffer(data, length, flags);
  if (!AppendSlot(m_sendQueue)) return TL_NET_SEND_QUEUE_FULL;
  CTLSendBuffer* record = CTLSendBuffer::AllocUnfilled(length, flags);
  if (record == nullptr) {
    m_sendQueue.pop_back();
    return TL_NET_SEND_QUEUE_FULL;
  }
  ssize_t n;
  do {
    n = send(socket, data, static_cast<std::size_t>(length), MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  // An error is met again, and handled, by the send loop's next send of the queue.
  sent = n > 0 ? static_cast<int>(n) : 0;
  if (sent == length) {
    m_sendQueue.pop_back();
    CTLSendBuffer::DeleteSendBuffer(record);
  } else {
    record->FillRest(data, sent);
    m_sendQueue.back() = record;
  }
  return length;
}

int CTLSendBufferQueue::ReadBuffer(void* dest, int max) {
  if (dest == nullptr || max <= 0) return 0;
  CSingleLock lock(this, 1);
  char* out = static_cast<char*>(dest);
  int copied = 0;
  while (copied < max && !m_sendQueue.empty()) {
    CTLSendBuffer* record = m_sendQueue.front();
    const int n = record->ReadBuffer(out + copied, max - copied);
    copied += n;
    if (record->GetRemaining() <= 0) {
      m_sendQueue.pop_front();
      CTLSendBuffer::DeleteSendBuffer(record);
    }
    if (n == 0) break;
  }
  return copied;
}

namespace {

// Records offered to one send; more would rarely fit a socket's buffer anyway.
constexpr int kSendPieces = 64;

}  // namespace

long CTLSendBufferQueue::SendFront(int socket) {
  CSingleLock lock(this, 1);
  iovec pieces[kSendPieces];
  msghdr message{};
  message.msg_iov = pieces;
  for (auto it = m_sendQueue.begin(); it != m_sendQueue.end() && message.msg_iovlen < kSendPieces; ++it) {
    const CTLSendBuffer* record = *it;
    pieces[message.msg_iovlen++] = {const_cast<char*>(record->GetData() + record->GetOffset()),
                                    static_cast<std::size_t>(record->GetRemaining())};
  }
  if (message.msg_iovlen == 0) return 0;
  ssize_t sent;
  do {
    sent = sendmsg(socket, &message, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  if (sent < 0) return -errno;
  TakeOut(sent);
  return sent;
}

void CTLSendBufferQueue::TakeOut(long bytes) {
  while (bytes > 0 && !m_sendQueue.empty()) {
    CTLSendBuffer* record = m_sendQueue.front();
    bytes -= record->Consume(static_cast<int>(std::min<long>(bytes, record->GetRemaining())));
    if (record->GetRemaining() > 0) break;
    m_sendQueue.pop_front();
    CTLSendBuffer::DeleteSendBuffer(record);
  }
}

int CTLSendBufferQueue::CopyWaitQueue() {
  const int budget = m_lWaitBudget.load();
  if (budget <= 0) return 0;
  CSingleLock lock(this, 1);
  int left = budget;
  while (left > 0 && !m_waitQueue.empty()) {
    if (!AppendSlot(m_sendQueue)) break;
    CTLSendBuffer* record = m_waitQueue.front();
    const int remaining = record->GetRemaining();
    CTLSendBuffer* moved = nullptr;
    const int result = record->CopyTo(moved, left);
    if (moved == nullptr) {
      m_sendQueue.pop_back();
    } else {
      m_sendQueue.back() = moved;
      left -= moved == record ? remaining : moved->GetLength();
    }
    if (result == TL_SENDBUF_PART_COPIED) break;
    m_waitQueue.pop_front();
    if (result == TL_SENDBUF_DONE) CTLSendBuffer::DeleteSendBuffer(record);
  }
  return budget - left;
}

void CTLSendBufferQueue::ExamSendBuffer() {
  if (m_lMaxLivingTime <= 0) return;
  CSingleLock lock(this, 1);
  _ExamSendBuffer(m_sendQueue);
  _ExamSendBuffer(m_waitQueue);
}

void CTLSendBufferQueue::_ExamSendBuffer(Queue& queue) {
  const int maxLivingTime = m_lMaxLivingTime;
  const auto kept = std::stable_partition(queue.begin(), queue.end(), [&](CTLSendBuffer* record) {
    return !record->IsCanIgore(maxLivingTime);
  });
  std::for_each(kept, queue.end(), &CTLSendBuffer::DeleteSendBuffer);
  queue.erase(kept, queue.end());
}

void CTLSendBufferQueue::FreeAll(Queue& queue) {
  std::for_each(queue.begin(), queue.end(), &CTLSendBuffer::DeleteSendBuffer);
  queue.clear();
}

int CTLSendBufferQueue::EmptySendBuffer() {
  CSingleLock lock(this, 1);
  FreeAll(m_sendQueue);
  FreeAll(m_waitQueue);
  return 0;
}

bool CTLSendBufferQueue::IsEmpty() {
  CSingleLock lock(this, 1);
  return m_sendQueue.empty() && m_waitQueue.empty();
}

long CTLSendBufferQueue::GetSendBufferMemory() {
  CSingleLock lock(this, 1);
  long total = 0;
  for (const Queue* queue : {&m_sendQueue, &m_waitQueue}) {
    for (const CTLSendBuffer* record : *queue) total += record->GetLength();
  }
  return total;
}

int CTLSendBufferQueue::GetSendBufferCount() {
  CSingleLock lock(this, 1);
  return static_cast<int>(m_sendQueue.size() + m_waitQueue.size());
}

}  // namespace pendrel
