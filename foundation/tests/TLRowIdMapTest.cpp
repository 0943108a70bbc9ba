#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "file/CTLRow2.h"
#include "file/TLRowIdMap.h"

using namespace pendrel;

namespace {

// Rows stand for themselves: only their addresses are kept.
std::vector<CTLRow2*> Rows(int count) {
  std::vector<CTLRow2*> rows;
  for (int i = 0; i < count; ++i) rows.push_back(reinterpret_cast<CTLRow2*>(static_cast<std::uintptr_t>(16 * (i + 1))));
  return rows;
}

// Erasing from long probe runs (consecutive ids, ids a power of two apart) leaves every other
// id found, through growth and after it.
TEST(TLRowIdMap, EveryIdLeftIsFoundAfterErasesAndGrowth) {
  for (const unsigned long long step : {1ULL, 1ULL << 32, 4096ULL}) {
    SCOPED_TRACE(step);
    const std::vector<CTLRow2*> rows = Rows(3000);
    TLRowIdMap map;
    for (std::size_t i = 0; i < rows.size(); ++i) map.Set(i * step, rows[i]);
    for (std::size_t i = 0; i < rows.size(); i += 3) map.Erase(i * step);
    map.Erase(rows.size() * step);  // absent: nothing happens
    for (std::size_t i = 0; i < rows.size(); ++i)
      EXPECT_EQ(map.Find(i * step), i % 3 == 0 ? nullptr : rows[i]) << i;
    map.Set(step, rows[0]);
    EXPECT_EQ(map.Find(step), rows[0]);
    map.Clear();
    EXPECT_EQ(map.Find(2 * step), nullptr);
  }
}

TEST(TLRowIdMap, ReserveKeepsWhatIsThere) {
  const std::vector<CTLRow2*> rows = Rows(2);
  TLRowIdMap map;
  map.Set(7, rows[0]);
  map.Reserve(100000);
  map.Set(8, rows[1]);
  EXPECT_EQ(map.Find(7), rows[0]);
  EXPECT_EQ(map.Find(8), rows[1]);
  EXPECT_EQ(map.Find(9), nullptr);
}

}  // namespace
