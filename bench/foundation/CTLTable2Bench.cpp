// A result table of 10,000 rows and 20 columns (doubles, integers and texts): building it, and
// sorting it by a double column and by a text column, beside the plain equivalents.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "file/CTLTable2.h"

namespace {

// Each fill makes 10,000 × 20 = 200,000 cells.
constexpr int kRows = 10000;
constexpr int kColumns = 20;
// Fill and PlainFill pick a cell's type by column % 3. 0 gives a double, 1 gives a text and 2 an
// integer, so 7 columns hold doubles, 7 hold texts and 6 hold integers.
constexpr int kDoubleColumn = 0;
constexpr int kTextColumn = 1;

void Fill(pendrel::CTLTable2& table) {
  // Seed 38 and one draw per cell, in row-then-column order as in PlainFill, so both builds hold
  // the same values.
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
  // Built once outside the timed loop, so only the sorts are measured, and each pass starts from
  // the order the previous pass left.
  pendrel::CTLTable2 table;
  Fill(table);
  int sortType = 0;
  for (auto _ : state) {
    table.Sort(static_cast<int>(state.range(0)), sortType);
    sortType ^= 1;  // every pass sorts a table in the other order
    benchmark::DoNotOptimize(table.GetRow(0));
  }
}

// The plain equivalents: rows of variants in a vector, sorted as a stable sort of row pointers.
using Cell = std::variant<double, int, std::string>;
using Row = std::vector<Cell>;

std::vector<Row> PlainFill() {
  std::mt19937 engine(38);
  std::uniform_real_distribution<double> price(0.0, 1000.0);
  std::uniform_int_distribution<int> number(0, 999999);
  std::vector<Row> rows;
  for (int row = 0; row < kRows; ++row) {
    // Makes a row of 20 cells, each at first a double 0.0 (the variant's first alternative) and
    // then overwritten below.
    Row& cells = rows.emplace_back(kColumns);
    for (int column = 0; column < kColumns; ++column) {
      if (column % 3 == kDoubleColumn)
        cells[column] = price(engine);
      else if (column % 3 == kTextColumn)
        cells[column] = "SZ" + std::to_string(number(engine));
      else
        cells[column] = number(engine);
    }
  }
  return rows;
}

void PlainBuild(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<Row> rows = PlainFill();
    benchmark::DoNotOptimize(rows.data());
  }
}

void PlainSort(benchmark::State& state) {
  std::vector<Row> rows = PlainFill();
  // The pointers into rows stay valid because rows is never resized after this, and only the
  // pointers are sorted.
  std::vector<const Row*> order;
  for (const Row& row : rows) order.push_back(&row);
  const std::size_t column = static_cast<std::size_t>(state.range(0));
  bool descending = false;
  for (auto _ : state) {
    std::stable_sort(order.begin(), order.end(), [&](const Row* a, const Row* b) {
      // All cells of one column hold the same alternative, so the variant's < compares their
      // values: numbers numerically, texts lexicographically ("SZ100" before "SZ99").
      return descending ? (*b)[column] < (*a)[column] : (*a)[column] < (*b)[column];
    });
    // Flipping the direction makes each pass reverse the previous one, and the stable sort keeps
    // equal cells in the order that pass left.
    descending = !descending;
    benchmark::DoNotOptimize(order.front());
  }
}

}  // namespace

BENCHMARK(PlainBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainSort)->Arg(kDoubleColumn)->Arg(kTextColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(CTLTable2Build)->Unit(benchmark::kMillisecond);
BENCHMARK(CTLTable2Sort)->Arg(kDoubleColumn)->Arg(kTextColumn)->Unit(benchmark::kMillisecond);
