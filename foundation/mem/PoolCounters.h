#pragma once
// The byte pool's four operation counters. A thread cache's own set is written by its thread
// alone (plain load and store, no locked instruction) and read by any thread; the shared set of
// exited threads is added to atomically.

#include <atomic>

namespace pendrel {

struct PoolCounters {
  // A snapshot of the four.
  struct Counts {
    unsigned long allocations = 0;
    unsigned long releases = 0;
    unsigned long bytesRequested = 0;
    unsigned long bytesReleased = 0;

    void Add(const Counts& other) {
      allocations += other.allocations;
      releases += other.releases;
      bytesRequested += other.bytesRequested;
      bytesReleased += other.bytesReleased;
    }
  };

  using Field = std::atomic<unsigned long> PoolCounters::*;

  std::atomic<unsigned long> allocations{0};
  std::atomic<unsigned long> releases{0};
  std::atomic<unsigned long> bytesRequested{0};
  std::atomic<unsigned long> bytesReleased{0};

  // By the owning thread only.
  void AddOwn(Field field, unsigned long amount) {
    std::atomic<unsigned long>& counter = this->*field;
    counter.store(counter.load(std::memory_order_relaxed) + amount, std::memory_order_relaxed);
  }
  void AddShared(Field field, unsigned long amount) {
    (this->*field).fetch_add(amount, std::memory_order_relaxed);
  }
  void AddShared(const Counts& counts) {
    AddShared(&PoolCounters::allocations, counts.allocations);
    AddShared(&PoolCounters::releases, counts.releases);
    AddShared(&PoolCounters::bytesRequested, counts.bytesRequested);
    AddShared(&PoolCounters::bytesReleased, counts.bytesReleased);
  }
  Counts Read() const {
    return {allocations.load(std::memory_order_relaxed), releases.load(std::memory_order_relaxed),
            bytesRequested.load(std::memory_order_relaxed),
            bytesReleased.load(std::memory_order_relaxed)};
  }
};

}  // namespace pendrel
