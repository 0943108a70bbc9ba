// Loading a broker list of many keys in one section (as server.ini holds the broker service's
// list), numbered upwards, downwards (each line before every other in the index's order) and
// shuffled.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "util/xml/inifile.h"

namespace {

enum Order { kUpwards, kDownwards, kShuffled };

std::string BrokerList(int count, Order order) {
  std::vector<int> numbers(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) numbers[static_cast<std::size_t>(i)] = order == kDownwards ? count - 1 - i : i;
  if (order == kShuffled) std::shuffle(numbers.begin(), numbers.end(), std::mt19937(228));
  std::string text = "[server_list]\n";
  for (int number : numbers) text += "broker" + std::to_string(number) + "=" + std::to_string(number) + "\n";
  return text;
}

void CTLIniFileLoadManyKeys(benchmark::State& state) {
  const std::string text = BrokerList(static_cast<int>(state.range(0)), static_cast<Order>(state.range(1)));
  for (auto _ : state) {
    pendrel::CTLIniFile ini;
    benchmark::DoNotOptimize(ini.init_dic(text.data(), static_cast<int>(text.size())));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

}  // namespace

BENCHMARK(CTLIniFileLoadManyKeys)
    ->ArgsProduct({{80000, 160000}, {kUpwards, kDownwards, kShuffled}})
    ->Unit(benchmark::kMillisecond);
