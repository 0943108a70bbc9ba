// A result table of 10,000 rows and 20 columns (doubles, integers and texts): building it, and
// sorting it by a double column and by a text column.

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "file/CTLTable2.h"

namespace {

constexpr int kRows = 10000;
constexpr int kColumns = 20;
constexpr int kDoubleColumn = 0;
constexpr int kTextColumn = 1;

void Fill(pendrel::CTLTable2& table) {
  std::mt19937 engine(38);
  std::uniform_real_distribution<double> price(0.0, 1000.0);
  std::uniform_int_distribution<int> number(0, 999999);
  for (int column = 0; column < kColumns; ++column)
    table.AppendColumn(("c" + std::to_string(column)).c_str(), static_cast<unsigned int>(column));
  for (int row = 0; row < kRows; ++row) {
    table.InsertRow(-1, nullptr, static_cast<unsigned long long>(row));
    for (int column = 0; column < kColumns; ++column) {
      if (column % 3 == kDoubleColumn)
        table.SetValue(row, column, price(engine));
      else if (column % 3 == kTextColumn)
        table.SetValue(row, column, ("SZ" + std::to_string(number(engine))).c_str());
      else
        table.SetValue(row, column, number(engine));
    }
  }
}

void CTLTable2Build(benchmark::State& state) {
  for (auto _ : state) {
    pendrel::CTLTable2 table;
    Fill(table);
    benchmark::DoNotOptimize(table.GetRowCount());
  }
}

void CTLTable2Sort(benchmark::State& state) {
  pendrel::CTLTable2 table;
  Fill(table);
  int sortType = 0;
  for (auto _ : state) {
    table.Sort(static_cast<int>(state.range(0)), sortType);
    sortType ^= 1;  // every pass sorts a table in the other order
    benchmark::DoNotOptimize(table.GetRow(0));
  }
}

}  // namespace

BENCHMARK(CTLTable2Build)->Unit(benchmark::kMillisecond);
BENCHMARK(CTLTable2Sort)->Arg(kDoubleColumn)->Arg(kTextColumn)->Unit(benchmark::kMillisecond);
