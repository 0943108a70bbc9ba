// Allocate/release pairs and batches through the process pool against the system heap.

#include <benchmark/benchmark.h>

#include <cstdlib>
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

// A batch of 10,000 blocks released in reverse order (LIFO) or in allocation order (FIFO).
template <class Source, bool Lifo>
void Batch(benchmark::State& state) {
  const unsigned int size = static_cast<unsigned int>(state.range(0));
  std::vector<void*> blocks(10000);
  for (auto _ : state) {
    for (void*& p : blocks) p = Source::Get(size);
    if (Lifo)
      for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) Source::Put(*it);
    else
      for (void* p : blocks) Source::Put(p);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int size : {16, 100, 500, 1004, 2048}) b->Arg(size);
}

}  // namespace

BENCHMARK(Pairs<Pool>)->Apply(Sizes)->Threads(1)->Threads(4)->Threads(8);
BENCHMARK(Pairs<Heap>)->Apply(Sizes)->Threads(1)->Threads(4)->Threads(8);
BENCHMARK(Batch<Pool, true>)->Arg(32)->Arg(1004)->Threads(1)->Threads(4)->Threads(8);
BENCHMARK(Batch<Heap, true>)->Arg(32)->Arg(1004)->Threads(1)->Threads(4)->Threads(8);
BENCHMARK(Batch<Pool, false>)->Arg(32)->Arg(1004)->Threads(1)->Threads(4)->Threads(8);
BENCHMARK(Batch<Heap, false>)->Arg(32)->Arg(1004)->Threads(1)->Threads(4)->Threads(8);
