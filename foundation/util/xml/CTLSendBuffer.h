#pragma once
// One outgoing message waiting in a link's send queue: a small record (length, offset, flags,
// queued tick) followed by a copy of the message, both in one block of the pool, so queueing a
// message costs one allocation. The offset counts the bytes already taken out (sent or moved);
// once any byte is taken the record has started and is never dropped, so a message is never cut.
//
// Records are made and freed only through AllocSendBuffer and DeleteSendBuffer; freeing reports
// the record's delay to the send-delay statistics before the block returns to the pool.
// Thread safety: none; a record belongs to the queue that holds it and is used under its lock.

namespace pendrel {

// Send flags, given by the sender and kept on the record.
// Keep: the record counts as started at once and never expires. The queue also sets this bit
// once any byte has been taken out.
constexpr unsigned int TL_SENDBUF_STARTED = 0x1;
// The link queues the message without running its send loop now.
constexpr unsigned int TL_SENDBUF_DEFER = 0x2;
// Counted as a push in the second send-delay counter.
constexpr unsigned int TL_SENDBUF_PUSH = 0x80000000u;

// Results of CopyTo.
constexpr int TL_SENDBUF_PART_COPIED = 0;  // a part went into a new record, more remains
constexpr int TL_SENDBUF_MOVED_WHOLE = 1;  // the record itself is handed over unchanged
constexpr int TL_SENDBUF_DONE = 3;         // nothing remains, or the rest was copied

class CTLSendBuffer {
 public:
  // A record holding a copy of length bytes of data, queued now. Null when length is negative,
  // data is null with a positive length, or the pool has no block for it.
  static CTLSendBuffer* AllocSendBuffer(const void* data, int length, unsigned int flags);
  // A record with room for length bytes, queued now, none of them written yet (FillRest), so a
  // sender can have the block before it tries the socket. Null as AllocSendBuffer.
  static CTLSendBuffer* AllocUnfilled(int length, unsigned int flags);
  // Counts the record in the send-delay statistics, then returns its block; null is ignored.
  static void DeleteSendBuffer(CTLSendBuffer* record);

  CTLSendBuffer(const CTLSendBuffer&) = delete;
  CTLSendBuffer& operator=(const CTLSendBuffer&) = delete;

  // Offset 0, the flags, the current tick and a copy of the data (none when data is null); the
  // block must hold length bytes behind the record.
  void InitBuffer(const void* data, int length, unsigned int flags);
  // The first taken bytes of data left some other way (taken out, as Consume); the rest are
  // copied in.
  void FillRest(const void* data, int taken);
  // Copies min(remaining, max) bytes from the offset into dest and advances the offset; the
  // record has started once a byte is taken. Returns the number copied.
  int ReadBuffer(void* dest, int max);
  // Advances the offset by min(remaining, max) without copying (the bytes left some other way);
  // the record has started once a byte is taken. Returns the number taken.
  int Consume(int max);
  // One step of moving at most budget bytes out of a wait queue. A whole record that has not
  // started and fits is handed over itself (out = this). Otherwise up to budget bytes from the
  // offset go into a new record (out) with this record's flags, marked started, queued now. With
  // no budget or no block for the new record, out is null, nothing changes and the result is
  // TL_SENDBUF_PART_COPIED.
  int CopyTo(CTLSendBuffer*& out, int budget);
  // True when maxLivingTime is positive, the record has not started and is older than that.
  bool IsCanIgore(int maxLivingTime) const;
  // Milliseconds since the record was queued.
  unsigned int GetSurvivalTime() const;

  int GetLength() const { return m_nLength; }
  int GetOffset() const { return m_nOffset; }
  int GetRemaining() const { return m_nLength - m_nOffset; }
  unsigned int GetFlags() const { return m_dwFlags; }
  unsigned int GetQueuedTick() const { return m_dwQueuedTick; }
  bool IsStarted() const { return (m_dwFlags & TL_SENDBUF_STARTED) != 0; }
  const char* GetData() const { return reinterpret_cast<const char*>(this + 1); }

 private:
  CTLSendBuffer() = default;
  char* Data() { return reinterpret_cast<char*>(this + 1); }

  int m_nLength;
  int m_nOffset;
  unsigned int m_dwFlags;
  unsigned int m_dwQueuedTick;
};

}  // namespace pendrel
