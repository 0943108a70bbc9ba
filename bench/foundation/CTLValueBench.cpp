// Text forms of 200,000 typed-value cells: doubles with two decimals and grouping, and grouped
// 32-bit integers, as a result table's columns would print them.

#include <benchmark/benchmark.h>

#include <vector>

#include "file/CTLValue.h"

namespace {

constexpr int kCells = 200000;

std::vector<pendrel::CTLValue> MakeCells(bool doubles) {
  std::vector<pendrel::CTLValue> cells(kCells);
  for (int i = 0; i < kCells; ++i) {
    if (doubles)
      cells[i] = 1234.5 * i + 0.25;
    else
      cells[i] = 7919 * i;
    cells[i].SetOutputFormat(pendrel::TLVF_GROUPING | (doubles ? 2 : 0), pendrel::TLVF_FORMAT_MASK);
  }
  return cells;
}

void FormatCells(benchmark::State& state, bool doubles) {
  const std::vector<pendrel::CTLValue> cells = MakeCells(doubles);
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (const pendrel::CTLValue& cell : cells) bytes += cell.GetString().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}

void FormatDoubleCells(benchmark::State& state) { FormatCells(state, true); }
void FormatIntegerCells(benchmark::State& state) { FormatCells(state, false); }

}  // namespace

BENCHMARK(FormatDoubleCells)->Unit(benchmark::kMillisecond);
BENCHMARK(FormatIntegerCells)->Unit(benchmark::kMillisecond);
