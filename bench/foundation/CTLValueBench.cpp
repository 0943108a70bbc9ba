// Text forms of 200,000 typed-value cells: doubles with two decimals and grouping, and grouped
// 32-bit integers, as a result table's columns would print them, beside snprintf and grouping.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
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
    // Grouping is set for both kinds, and the 2 is added only for doubles, matching the baseline's
    // "%.2f" beside its "%lld".
    cells[i].SetOutputFormat(pendrel::TLVF_GROUPING | (doubles ? 2 : 0), pendrel::TLVF_FORMAT_MASK);
  }
  return cells;
}

void FormatCells(benchmark::State& state, bool doubles) {
  const std::vector<pendrel::CTLValue> cells = MakeCells(doubles);
  for (auto _ : state) {
    std::size_t bytes = 0;
    // Summing the lengths uses every formatted string, so the loop can't be dropped.
    for (const pendrel::CTLValue& cell : cells) bytes += cell.GetString().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}

void FormatDoubleCells(benchmark::State& state) { FormatCells(state, true); }
void FormatIntegerCells(benchmark::State& state) { FormatCells(state, false); }

// The baseline: snprintf into a buffer, then "," between groups of three integer digits.
std::string PlainGrouped(const char* format, double asDouble, long long asInteger, bool doubles) {
  char digits[64];
  const int length = doubles ? std::snprintf(digits, sizeof(digits), format, asDouble)
                             : std::snprintf(digits, sizeof(digits), format, asInteger);
  // A leading minus is copied as it stands and is not counted as a digit when grouping.
  const int start = digits[0] == '-' ? 1 : 0;
  const char* point = static_cast<const char*>(std::memchr(digits, '.', static_cast<std::size_t>(length)));
  // The digits end at the decimal point, or at the end for integers, so only the integer part is
  // grouped.
  const int end = point != nullptr ? static_cast<int>(point - digits) : length;
  std::string text(digits, static_cast<std::size_t>(start));
  for (int at = start; at < end; ++at) {
    // A comma goes before a digit when the digits left, this one included, are a multiple of
    // three. For "1234.75", end is 4, and at = 1 leaves 3, which gives "1,234.75".
    if (at > start && (end - at) % 3 == 0) text += ',';
    text += digits[at];
  }
  text.append(digits + end, static_cast<std::size_t>(length - end));
  return text;
}

void PlainCells(benchmark::State& state, bool doubles) {
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (int i = 0; i < kCells; ++i)
      bytes += doubles ? PlainGrouped("%.2f", 1234.5 * i + 0.25, 0, true).size()
                       : PlainGrouped("%lld", 0, 7919LL * i, false).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}

void SnprintfDoubleCells(benchmark::State& state) { PlainCells(state, true); }
void SnprintfIntegerCells(benchmark::State& state) { PlainCells(state, false); }

}  // namespace

BENCHMARK(FormatDoubleCells)->Unit(benchmark::kMillisecond);
BENCHMARK(FormatIntegerCells)->Unit(benchmark::kMillisecond);
BENCHMARK(SnprintfDoubleCells)->Unit(benchmark::kMillisecond);
BENCHMARK(SnprintfIntegerCells)->Unit(benchmark::kMillisecond);
