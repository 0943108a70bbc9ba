#pragma once
// The send queue of one link. Senders append copies of their messages (the thread running the
// send loop may first send a message straight from its own bytes when nothing waits before it);
// that thread takes bytes from the front in chunks of its choice, so a message may leave in
// several writes and several messages in one. Records leave strictly in the order they came,
// and a record taken in parts is finished before the next one starts.
//
// An optional wait queue throttles the link: with a positive wait budget new records wait there
// and each CopyWaitQueue pass (the link's check) moves at most that many bytes into the send
// queue. Whole unstarted records move themselves (no allocation, queued tick kept); parts become
// new records.
//
// Every record that is freed (fully read, moved in parts, expired, emptied) is counted in the
// send-delay statistics (util/xml/TLSendDelayStat.h) before its block returns to the pool.
//
// Thread safety: any thread; every operation holds the queue's own recursive lock (the object is
// that lock), except CopyWaitQueue without a positive budget, which answers 0 without it. No
// callback runs under the lock; SendFront's one system call does.

#include <atomic>
#include <deque>

#include "mem/TLAllocator.h"
#include "thread/CCriticalSection.h"
#include "util/xml/TLNetCodes.h"

namespace pendrel {

class CTLSendBuffer;

class CTLSendBufferQueue : public CCriticalSection {
 public:
  // Class-wide limits, 0 (off) by default; nothing in the libraries sets them.
  // Most records the queue a new record goes to may hold.
  static int m_lMaxPacket;
  // Milliseconds after which a record that has not started is dropped.
  static int m_lMaxLivingTime;

  CTLSendBufferQueue();
  // Empties both queues (every record counted in the statistics).
  ~CTLSendBufferQueue() override;
  CTLSendBufferQueue(const CTLSendBufferQueue&) = delete;
  CTLSendBufferQueue& operator=(const CTLSendBufferQueue&) = delete;

  // Appends a copy of the message to the wait queue when the wait budget is positive, else to
  // the send queue; drops expired records first. Returns length, 0 when there is nothing to
  // queue (length <= 0 or no data; nothing added), TL_NET_SEND_QUEUE_FULL (nothing added).
  int AddSendBuffer(const void* data, int length, unsigned int flags);
  // For the thread running the link's send loop: when nothing is queued and no wait queue is in
  // use, sends what the socket takes at once straight from data and queues only the rest, else
  // queues all as AddSendBuffer. The record is had before the send, so the message is queued
  // whole or refused whole; one sent at once is counted in the statistics as a record sent at
  // once. Returns as AddSendBuffer; sent holds the bytes sent at once.
  int SendOrAddSendBuffer(int socket, const void* data, int length, unsigned int flags, int& sent);
  // Copies up to max bytes from the front of the send queue into dest; returns the count.
  int ReadBuffer(void* dest, int max);
  // One gathering send of the front records' bytes straight from the queue to a socket, taking
  // out what it sent. Returns the bytes sent, 0 when the queue is empty, or -errno.
  long SendFront(int socket);
  // Moves up to the wait budget from the wait queue to the send queue; returns the bytes moved.
  int CopyWaitQueue();
  // Drops the expired records of both queues (only while m_lMaxLivingTime is positive).
  // Takes the lock like the rest, though callers may already hold it.
  void ExamSendBuffer();
  // Removes and frees every record of both queues; returns 0.
  int EmptySendBuffer();
  bool IsEmpty();
  // Full lengths of the records of both queues, bytes already taken out included.
  long GetSendBufferMemory();
  // Records in both queues.
  int GetSendBufferCount();

  // Bytes moved per CopyWaitQueue pass; 0 or less means no wait queue (the default). Records
  // already waiting stay there until the budget is positive again.
  void SetWaitBudget(int budget) { m_lWaitBudget.store(budget); }
  int GetWaitBudget() const { return m_lWaitBudget.load(); }

 private:
  using Queue = std::deque<CTLSendBuffer*, tlallocator<CTLSendBuffer*>>;

  static void _ExamSendBuffer(Queue& queue);
  static void FreeAll(Queue& queue);
  static bool AppendSlot(Queue& queue);
  // Takes bytes out of the front records, freeing each one that is done.
  void TakeOut(long bytes);

  Queue m_sendQueue;
  Queue m_waitQueue;
  std::atomic<int> m_lWaitBudget{0};
};

}  // namespace pendrel
