#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "file/CTLTable2.h"
#include "support/RandomValueGenerator.h"

using namespace pendrel;

namespace {

constexpr int kRows = 10000;

std::vector<const CTLRow2*> Rows(const CTLTable2& table) {
  std::vector<const CTLRow2*> rows;
  for (int row = 0; row < table.GetRowCount(); ++row) rows.push_back(table.GetRow(row));
  return rows;
}

}  // namespace

// Compare is no strict weak order over mixed kinds (a tolerance, the right operand's kind
// decides, memos equal everything): the sort must still keep every row, read no cell outside
// the rows (run under the sanitizer build too) and put the nulls at their end.
TEST(CTLTable2, SortsMixedKindsInBothDirectionsWithinTheRows) {
  CTLTable2 table;
  table.AppendColumn("mixed", 1);
  table.AppendColumn("other", 2);
  testsupport::RandomValueGenerator generator(20261213);
  generator.AppendRows(table, kRows);
  std::vector<const CTLRow2*> before = Rows(table);
  std::sort(before.begin(), before.end());

  for (const int sortType : {0, 1, 0, 1}) {
    ASSERT_EQ(table.Sort(0, sortType), TL_TABLE_OK);
    ASSERT_EQ(table.GetRowCount(), kRows);
    std::vector<const CTLRow2*> after = Rows(table);
    for (int row = 0; row < kRows; ++row)
      ASSERT_EQ(after[static_cast<std::size_t>(row)]->GetIndex(), row);
    std::sort(after.begin(), after.end());
    ASSERT_EQ(after, before);

    // Nulls compare the same way with everything, so they gather at one end.
    int nulls = 0;
    for (int row = 0; row < kRows; ++row) nulls += table.GetValue(row, 0).IsNull() ? 1 : 0;
    ASSERT_GT(nulls, 0);
    for (int i = 0; i < nulls; ++i) {
      const int row = sortType == 0 ? i : kRows - 1 - i;
      ASSERT_TRUE(table.GetValue(row, 0).IsNull()) << sortType << " row " << row;
    }
  }
}

// Among cells of one number kind, the order is exact.
TEST(CTLTable2, SortsOneKindExactly) {
  using Kind = testsupport::RandomValueGenerator::Kind;
  for (const Kind kind : {Kind::Int32, Kind::Int64, Kind::Double}) {
    CTLTable2 table;
    table.AppendColumn("K", 1);
    testsupport::RandomValueGenerator generator(static_cast<unsigned int>(kind));
    for (int row = 0; row < 2000; ++row) {
      table.InsertRow(-1, nullptr, TL_NO_ROW_ID);
      table.SetValue(row, 0, generator.NextValue(kind));
    }
    for (const int sortType : {0, 1}) {
      table.Sort(0, sortType);
      for (int row = 1; row < table.GetRowCount(); ++row) {
        const int order = table.GetValue(row - 1, 0).Compare(table.GetValue(row, 0));
        ASSERT_TRUE(sortType == 0 ? order <= 0 : order >= 0)
            << static_cast<int>(kind) << " row " << row;
      }
    }
  }
}
