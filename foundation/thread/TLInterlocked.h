#pragma once
// Interlocked operations on naturally aligned 64-bit words: each is one atomic read-modify-write
// with full ordering. They are the libraries' only atomic operations on shared counters
// (reference counts, sequence numbers, flags). Thread safety: any thread, any word.

namespace pendrel {

// An atomic read of a word the other operations change, for readers outside any lock.
inline long TL_InterlockedRead(const long volatile* target) {
  return __atomic_load_n(target, __ATOMIC_SEQ_CST);
}

// Returns the new value.
inline long TL_InterlockedIncrement(long volatile* target) {
  return __atomic_add_fetch(target, 1, __ATOMIC_SEQ_CST);
}

// Returns the new value.
inline long TL_InterlockedDecrement(long volatile* target) {
  return __atomic_sub_fetch(target, 1, __ATOMIC_SEQ_CST);
}

// Returns the previous value.
inline long TL_InterlockedExchange(long volatile* target, long value) {
  return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

// Returns the value before the addition.
inline long TL_InterlockedExchangeAdd(long volatile* target, long addend) {
  return __atomic_fetch_add(target, addend, __ATOMIC_SEQ_CST);
}

// Stores exchange only when the word equalled comparand; returns the previous value.
inline long TL_InterlockedCompareExchange(long volatile* target, long exchange, long comparand) {
  __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST,
                              __ATOMIC_SEQ_CST);
  return comparand;
}

// Sets bit (0 to 63); returns -1 when it was already set, else 0.
inline long TL_InterlockedBitTestAndSet(long volatile* target, long bit) {
  const long mask = 1L << (bit & 63);
  return (__atomic_fetch_or(target, mask, __ATOMIC_SEQ_CST) & mask) != 0 ? -1 : 0;
}

// Returns the previous value.
inline long TL_InterlockedExchangePointer(long volatile* target, long value) {
  return TL_InterlockedExchange(target, value);
}

// Stores exchange only when the pointer equalled comparand; returns the previous pointer.
inline void* TL_InterlockedCompareExchangePointer(void* volatile* target, void* exchange,
                                                  void* comparand) {
  __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST,
                              __ATOMIC_SEQ_CST);
  return comparand;
}

}  // namespace pendrel
