// Allocate/release pairs and batches through the process pool against the system heap, at every
// size from the smallest pooled class through the largest (1,004 caller bytes) and beyond it to
// 4 KiB, each pattern beside the heap at the same size and thread count. Batches go on to the
// largest class of system-heap blocks the pool stocks (16 KiB). Compare at 8 threads with
// --benchmark_filter=threads:8 --benchmark_repetitions=N --benchmark_enable_random_interleaving.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

#include "mem/TLAllocator.h"

namespace {

struct Pool {
  static void* Get(unsigned int size) { return pendrel::TL_Allocate(size); }
  static void Put(void* p) { pendrel::TL_Deallocate(p, 0); }
};

struct Heap {
  static void* Get(unsigned int size) { return std::malloc(size); }
  static void Put(void* p) { std::free(p); }
};

template <class Source>
void Pairs(benchmark::State& state) {
  const unsigned int size = static_cast<unsigned int>(state.range(0));
  for (auto _ : state) {
    void* p = Source::Get(size);
    benchmark::DoNotOptimize(p);
    Source::Put(p);
  }
}

enum class Order { Lifo, Fifo, Random };

// A batch of 10,000 blocks released in reverse order (LIFO), in allocation order (FIFO) or in a
// fixed random order.
template <class Source, Order order>
void Batch(benchmark::State& state) {
  const unsigned int size = static_cast<unsigned int>(state.range(0));
  std::vector<void*> blocks(10000);
  std::vector<std::size_t> turn(blocks.size());
  std::iota(turn.begin(), turn.end(), std::size_t{0});
  if (order == Order::Lifo) std::reverse(turn.begin(), turn.end());
  if (order == Order::Random) std::shuffle(turn.begin(), turn.end(), std::mt19937(58));
  for (auto _ : state) {
    for (void*& p : blocks) p = Source::Get(size);
    for (std::size_t i : turn) Source::Put(blocks[i]);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}

// Both sides of the largest pooled class (1,004 caller bytes) and the pooled block size (1,016).
constexpr int kSizes[] = {16, 32, 64, 100, 128, 256, 500, 512, 1004, 1016, 2048, 4096};

void Sizes(benchmark::internal::Benchmark* b) {
  for (int size : kSizes) b->Arg(size);
}

void BatchSizes(benchmark::internal::Benchmark* b) {
  Sizes(b);
  for (int size : {8192, 16000}) b->Arg(size);
}

}  // namespace

BENCHMARK(Pairs<Pool>)->Apply(Sizes)->Threads(1)->Threads(4)->Threads(8);
BENCHMARK(Pairs<Heap>)->Apply(Sizes)->Threads(1)->Threads(4)->Threads(8);
#define POOL_BATCH(order, sizes)                                                      \
  BENCHMARK(Batch<Pool, order>)->sizes->Threads(1)->Threads(4)->Threads(8)->UseRealTime(); \
  BENCHMARK(Batch<Heap, order>)->sizes->Threads(1)->Threads(4)->Threads(8)->UseRealTime()
POOL_BATCH(Order::Lifo, Apply(Sizes));
POOL_BATCH(Order::Fifo, Apply(Sizes));
POOL_BATCH(Order::Random, Apply(BatchSizes));
