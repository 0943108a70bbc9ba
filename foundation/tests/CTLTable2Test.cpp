#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "file/CTLTable2.h"

using namespace pendrel;

namespace {

// Rows captioned by the given names, no ids.
void AddRows(CTLTable2& table, const std::vector<std::string>& captions) {
  for (const std::string& caption : captions)
    table.InsertRow(-1, caption.c_str(), TL_NO_ROW_ID);
}

void AddColumns(CTLTable2& table, const std::vector<std::string>& captions) {
  unsigned int id = 100;
  for (const std::string& caption : captions) table.AppendColumn(caption.c_str(), id++);
}

std::vector<std::string> RowCaptions(const CTLTable2& table) {
  std::vector<std::string> captions;
  for (int row = 0; row < table.GetRowCount(); ++row)
    captions.push_back(static_cast<const char*>(table.GetRow(row)->GetCaption()));
  return captions;
}

std::vector<int> RowIndexes(const CTLTable2& table) {
  std::vector<int> indexes;
  for (int row = 0; row < table.GetRowCount(); ++row)
    indexes.push_back(table.GetRow(row)->GetIndex());
  return indexes;
}

std::vector<int> Sequence(int count) {
  std::vector<int> numbers;
  for (int i = 0; i < count; ++i) numbers.push_back(i);
  return numbers;
}

std::vector<std::string> ColumnCaptions(const CTLTable2& table) {
  std::vector<std::string> captions;
  for (int column = 0; column < table.GetColumnCount(); ++column)
    captions.push_back(table.GetColumnCaption(column));
  return captions;
}

std::vector<std::string> Cells(const CTLTable2& table, int column) {
  std::vector<std::string> cells;
  for (int row = 0; row < table.GetRowCount(); ++row)
    cells.push_back(static_cast<const char*>(table.GetValue(row, column).GetString()));
  return cells;
}

// A second row or column offered after a first one: what it answers, and what its caption and
// id then find (positions or creation indexes, or the missing codes).
struct UniquenessCase {
  int flags;
  const char* caption;
  unsigned long long id;
  int result;
  int captionFinds;
  int idFinds;
};

bool IsSharedNull(const CTLValue& value) { return &value == &CTLTable2::m_nullValue; }

}  // namespace

TEST(CTLTable2, InsertRowAppendsOrRenumbers) {
  struct Case {
    int position;
    int result;
    std::vector<std::string> order;
  } const cases[] = {
      {-1, 3, {"A", "B", "C", "N"}},
      {3, 3, {"A", "B", "C", "N"}},
      {99, 3, {"A", "B", "C", "N"}},
      {0, 0, {"N", "A", "B", "C"}},
      {2, 2, {"A", "B", "N", "C"}},
  };
  for (const Case& c : cases) {
    CTLTable2 table;
    AddColumns(table, {"P", "Q"});
    AddRows(table, {"A", "B", "C"});
    EXPECT_EQ(table.InsertRow(c.position, "N", TL_NO_ROW_ID), c.result) << c.position;
    EXPECT_EQ(RowCaptions(table), c.order) << c.position;
    EXPECT_EQ(RowIndexes(table), (std::vector<int>{0, 1, 2, 3})) << c.position;
    EXPECT_EQ(table.GetRowIndexByCaption("A"), c.position == 0 ? 1 : 0);
    EXPECT_EQ(table.GetRow(c.result)->GetCount(), 2);
    EXPECT_TRUE(table.GetValue(c.result, 1).IsNull());
  }
}

TEST(CTLTable2, RowCaptionsAndIdsFollowTheUniquenessFlags) {
  // The second insert comes after the row ("A", 5).
  const UniquenessCase cases[] = {
      {TL_TABLE_UNIQUE_ROW_CAPTION, "A", 6, TL_TABLE_DUPLICATE_ROW, 0, TL_TABLE_NO_ROW},
      {0, "A", 6, 1, 1, 1},
      {TL_TABLE_UNIQUE_ROW_ID, "B", 5, TL_TABLE_DUPLICATE_ROW, TL_TABLE_NO_ROW, 0},
      {0, "B", 5, 1, 1, 1},
      {TL_TABLE_UNIQUE_ROW_ID, "B", TL_NO_ROW_ID, 1, 1, TL_TABLE_NO_ROW},
      {TL_TABLE_UNIQUE_ROW_CAPTION | TL_TABLE_UNIQUE_ROW_ID, "", 6, 1, TL_TABLE_NO_ROW, 1},
      {TL_TABLE_UNIQUE_ROW_ID, "B", 0xFFFFFFFFFFFFFFFFULL, 1, 1, 1},
  };
  for (const UniquenessCase& c : cases) {
    CTLTable2 table;
    table.SetFlags(c.flags);
    table.AppendColumn("P", 1);
    ASSERT_EQ(table.InsertRow(-1, "A", 5), 0);
    EXPECT_EQ(table.InsertRow(-1, c.caption, c.id), c.result) << c.caption << " " << c.id;
    EXPECT_EQ(table.GetRowCount(), c.result < 0 ? 1 : 2);
    EXPECT_EQ(table.GetRowIndexByCaption(c.caption), c.captionFinds) << c.caption;
    EXPECT_EQ(table.GetRowIndexById(c.id), c.idFinds) << c.id;
    EXPECT_EQ(table.GetRowIndexById(5), c.id == 5 && c.result > 0 ? 1 : 0);
    EXPECT_EQ(table._find_row_by_id(TL_NO_ROW_ID), nullptr);
    EXPECT_EQ(table.GetFlags(), c.flags);
  }
}

TEST(CTLTable2, DeletingARowForgetsItsCaptionAndIdWhicheverRowTheyFind) {
  CTLTable2 table;
  AddColumns(table, {"P"});
  ASSERT_EQ(table.InsertRow(-1, "A", 1), 0);
  ASSERT_EQ(table.InsertRow(-1, "B", 2), 1);
  ASSERT_EQ(table.InsertRow(-1, "A", 2), 2);
  EXPECT_EQ(table.GetRowIndexByCaption("A"), 2);
  EXPECT_EQ(table.DeleteRow(0), TL_TABLE_OK);
  EXPECT_EQ(table.GetRowIndexByCaption("A"), TL_TABLE_NO_ROW);
  EXPECT_EQ(table.GetRowIndexById(2), 1);  // the newest row with id 2, now at 1
  EXPECT_EQ(RowIndexes(table), (std::vector<int>{0, 1}));
  EXPECT_EQ(table.DeleteRow(0), TL_TABLE_OK);  // B, id 2
  EXPECT_EQ(table.GetRowIndexById(2), TL_TABLE_NO_ROW);
  EXPECT_EQ(table._find_row_by_cap("B"), nullptr);
  EXPECT_EQ(table.GetRowIndexByCaption(nullptr), TL_TABLE_NO_ROW);
  for (const int bad : {-1, 1, 5}) EXPECT_EQ(table.DeleteRow(bad), TL_TABLE_NO_ROW) << bad;
  EXPECT_EQ(table.GetRowCount(), 1);
}

TEST(CTLTable2, InsertColumnKeepsCreationAndDisplayOrderApart) {
  CTLTable2 table;
  AddColumns(table, {"P", "Q"});
  AddRows(table, {"A"});
  ASSERT_EQ(table.SetValue(0, 0, "p"), TL_TABLE_OK);
  ASSERT_EQ(table.SetValue(0, 1, "q"), TL_TABLE_OK);
  EXPECT_EQ(table.InsertColumn(0, "X", 7), 0);
  EXPECT_EQ(ColumnCaptions(table), (std::vector<std::string>{"X", "P", "Q"}));
  EXPECT_EQ(table.GetColumnIndexById(7), 2);
  EXPECT_EQ(table.GetColumnIndexByCaption("X"), 2);
  EXPECT_EQ(table.GetValue(0, 2).GetString(), "q");
  EXPECT_EQ(table.GetValue(0, "Q").GetString(), "q");
  EXPECT_TRUE(table.GetValue(0, 0).IsNull());
  EXPECT_EQ(table.GetRow(0)->GetCount(), 3);
  EXPECT_EQ(table.GetColumnId(0), 7u);

  // Beyond the count appends; a negative position is refused and nothing is created.
  EXPECT_EQ(table.InsertColumn(9, "Y", 8), 3);
  EXPECT_EQ(table.InsertColumn(-1, "Z", 9), TL_TABLE_NO_COLUMN);
  EXPECT_EQ(ColumnCaptions(table), (std::vector<std::string>{"X", "P", "Q", "Y"}));
  EXPECT_EQ(table.GetColumnIndexById(9), TL_TABLE_NO_COLUMN);
  EXPECT_EQ(table.GetRow(0)->GetCount(), 4);
}

TEST(CTLTable2, ColumnCaptionsAndIdsFollowTheUniquenessFlags) {
  // The second column comes after the column ("P", 1).
  const UniquenessCase cases[] = {
      {TL_TABLE_UNIQUE_COLUMN_CAPTION, "P", 2, TL_TABLE_DUPLICATE_COLUMN, 0, TL_TABLE_NO_COLUMN},
      {0, "P", 2, 1, 1, 1},
      {TL_TABLE_UNIQUE_COLUMN_ID, "Q", 1, TL_TABLE_DUPLICATE_COLUMN, TL_TABLE_NO_COLUMN, 0},
      {0, "Q", 1, 1, 1, 1},
      {TL_TABLE_UNIQUE_COLUMN_ID, "Q", TL_NO_COLUMN_ID, 1, 1, TL_TABLE_NO_COLUMN},
      {TL_TABLE_UNIQUE_COLUMN_CAPTION, "", 2, 1, TL_TABLE_NO_COLUMN, 1},
  };
  for (const UniquenessCase& c : cases) {
    CTLTable2 table;
    table.SetFlags(c.flags);
    ASSERT_EQ(table.AppendColumn("P", 1), 0);
    AddRows(table, {"A"});
    const auto id = static_cast<unsigned int>(c.id);
    EXPECT_EQ(table.AppendColumn(c.caption, id), c.result) << c.caption << " " << id;
    EXPECT_EQ(table.GetColumnCount(), c.result < 0 ? 1 : 2);
    EXPECT_EQ(table.GetRow(0)->GetCount(), c.result < 0 ? 1 : 2);
    EXPECT_EQ(table.GetColumnIndexByCaption(c.caption), c.captionFinds) << c.caption;
    EXPECT_EQ(table.GetColumnIndexById(id), c.idFinds) << id;
  }
}

TEST(CTLTable2, DeleteColumnHidesItButKeepsItsCells) {
  CTLTable2 table;
  AddColumns(table, {"P", "Q", "R"});  // ids 100, 101, 102
  AddRows(table, {"A"});
  for (int column = 0; column < 3; ++column)
    table.SetValue(0, column, ColumnCaptions(table)[static_cast<std::size_t>(column)].c_str());
  EXPECT_EQ(table.DeleteColumn(1), TL_TABLE_OK);
  EXPECT_EQ(ColumnCaptions(table), (std::vector<std::string>{"P", "R"}));
  EXPECT_EQ(table.GetValue(0, 1).GetString(), "R");
  EXPECT_EQ(table.GetColumnIndexByCaption("Q"), TL_TABLE_NO_COLUMN);
  EXPECT_EQ(table.GetColumnIndexById(101), TL_TABLE_NO_COLUMN);
  EXPECT_TRUE(IsSharedNull(table.GetValue(0, "Q")));
  EXPECT_EQ(table.GetRow(0)->GetString(1), "Q");  // the hidden cell stays
  EXPECT_EQ(table.InsertRow(-1, "B", TL_NO_ROW_ID), 1);
  EXPECT_EQ(table.GetRow(1)->GetCount(), 3);
  EXPECT_EQ(table.AppendColumn("S", 103), 2);
  EXPECT_EQ(table.GetColumnIndexByCaption("S"), 3);
  for (const int bad : {-1, 3}) EXPECT_EQ(table.DeleteColumn(bad), TL_TABLE_NO_COLUMN) << bad;
}

TEST(CTLTable2, DeletingAColumnForgetsItsCaptionWhicheverColumnItFinds) {
  CTLTable2 table;
  table.AppendColumn("P", 1);
  table.AppendColumn("P", 2);
  EXPECT_EQ(table.GetColumnIndexByCaption("P"), 1);
  EXPECT_EQ(table.DeleteColumn(0), TL_TABLE_OK);
  EXPECT_EQ(table._find_col_by_cap("P"), nullptr);
  EXPECT_EQ(table._find_col_by_id(2)->GetIndex(), 1);
  EXPECT_STREQ(table.GetColumnCaption(0), "P");
}

TEST(CTLTable2, SetOutputFormatReachesExistingCellsOnly) {
  CTLTable2 table;
  AddColumns(table, {"P", "Q"});
  AddRows(table, {"A", "B"});
  for (int row = 0; row < 2; ++row) {
    table.SetValue(row, 0, 1.23456);
    table.SetValue(row, 1, 7.5);
  }
  EXPECT_EQ(table.GetValue(0, 0).GetType() & TLVF_DECIMALS, 3);  // the default format
  table.SetOutputFormat(0, 2, 15);
  for (int row = 0; row < 2; ++row) {
    EXPECT_EQ(table.GetValue(row, 0).GetType(), TLVT_DOUBLE | 2);
    EXPECT_EQ(table.GetValue(row, 0).GetString(), "1.23");
    EXPECT_EQ(table.GetValue(row, 1).GetType() & TLVF_DECIMALS, 3);
  }
  table.InsertRow(-1, "C", TL_NO_ROW_ID);
  EXPECT_EQ(table.GetValue(2, 0).GetType(), TLVT_NULL);
  table.SetValue(2, 0, 4.5);
  EXPECT_EQ(table.GetValue(2, 0).GetType(), TLVT_DOUBLE | 2);
  EXPECT_EQ(table._find_col_by_index(0)->GetFormat(), 2);

  table.SetOutputFormat("Q", 1, 15);
  EXPECT_EQ(table.GetValue(1, 1).GetString(), "7.5");
  EXPECT_EQ(table.GetValue(1, 1).GetType() & TLVF_DECIMALS, 1);
  table.SetOutputFormat("missing", 0, 15);
  table.SetOutputFormat(5, 0, 15);
  EXPECT_EQ(table.GetValue(1, 1).GetType() & TLVF_DECIMALS, 1);
}

TEST(CTLTable2, MovesRowsAndColumns) {
  struct Case {
    int from;
    int to;
    int result;
    std::vector<std::string> rows;     // after MoveRow
    std::vector<std::string> columns;  // after MoveColumn
  } const cases[] = {
      {0, 2, TL_TABLE_OK, {"B", "A", "C"}, {"Q", "P", "R"}},
      {2, 0, TL_TABLE_OK, {"C", "A", "B"}, {"R", "P", "Q"}},
      {0, 1, TL_TABLE_OK, {"A", "B", "C"}, {"P", "Q", "R"}},
      {1, 0, TL_TABLE_OK, {"B", "A", "C"}, {"Q", "P", "R"}},
      {-1, 0, TL_TABLE_MOVE_REFUSED, {"A", "B", "C"}, {"P", "Q", "R"}},
      {0, 3, TL_TABLE_MOVE_REFUSED, {"A", "B", "C"}, {"P", "Q", "R"}},
  };
  for (const Case& c : cases) {
    CTLTable2 table;
    AddColumns(table, {"P", "Q", "R"});
    AddRows(table, {"A", "B", "C"});
    EXPECT_EQ(table.MoveRow(c.from, c.to), c.result) << c.from << "->" << c.to;
    EXPECT_EQ(RowCaptions(table), c.rows) << c.from << "->" << c.to;
    EXPECT_EQ(RowIndexes(table), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(table.GetRowIndexByCaption("A"),
              static_cast<int>(std::find(c.rows.begin(), c.rows.end(), "A") - c.rows.begin()));
    EXPECT_EQ(table.MoveColumn(c.from, c.to), c.result) << c.from << "->" << c.to;
    EXPECT_EQ(ColumnCaptions(table), c.columns) << c.from << "->" << c.to;
    EXPECT_EQ(table.GetColumnIndexByCaption("R"), 2);  // creation indexes never move
  }
  CTLTable2 table;
  AddColumns(table, {"P", "Q", "R"});
  AddRows(table, {"A", "B", "C"});
  EXPECT_EQ(table.MoveRow(1, 1), TL_TABLE_MOVE_REFUSED);
  EXPECT_EQ(table.MoveColumn(1, 1), TL_TABLE_OK);
  EXPECT_EQ(RowCaptions(table), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(ColumnCaptions(table), (std::vector<std::string>{"P", "Q", "R"}));
}

TEST(CTLTable2, ReadsOutOfRangeFindTheSharedNull) {
  CTLTable2 table;
  AddColumns(table, {"P"});
  AddRows(table, {"A"});
  table.SetValue(0, 0, 5);
  EXPECT_EQ(table.GetValue(0, 0).GetLong(), 5);
  EXPECT_TRUE(IsSharedNull(table.GetValue(1, 0)));
  EXPECT_TRUE(IsSharedNull(table.GetValue(-1, 0)));
  EXPECT_TRUE(IsSharedNull(table.GetValue(0, 1)));
  EXPECT_TRUE(IsSharedNull(table.GetValue(0, "missing")));
  EXPECT_TRUE(IsSharedNull(table.GetValue(0, static_cast<const char*>(nullptr))));
  EXPECT_TRUE(IsSharedNull(table.GetRowProperty(3, "name")));
  EXPECT_TRUE(IsSharedNull(table.GetColumnProperty(3, "name")));
  EXPECT_TRUE(IsSharedNull(table.GetColumnProperty("P", "name")));
  EXPECT_EQ(table.SetValue(1, 0, 5), TL_TABLE_NO_ROW);
  EXPECT_EQ(table.SetValue(0, 1, 5), TL_TABLE_NO_COLUMN);
  EXPECT_EQ(table.SetValue(-1, -1, 5), TL_TABLE_NO_ROW);
  EXPECT_EQ(table.GetRow(1), nullptr);
  EXPECT_EQ(table._find_col_by_index(-1), nullptr);
  EXPECT_EQ(table.GetColumnCaption(1), nullptr);
  EXPECT_EQ(table.GetColumnId(1), TL_NO_COLUMN_ID);
  EXPECT_TRUE(CTLTable2::m_nullValue.IsNull());
}

TEST(CTLTable2, PropertiesOfColumnsAndRows) {
  CTLTable2 table;
  AddColumns(table, {"P"});
  AddRows(table, {"A"});
  table._find_col_by_index(0)->SetProperty("width", 80);
  table._find_col_by_index(0)->SetProperty("align", "right");
  table._find_col_by_index(0)->SetProperty("width", 90);
  table.GetRow(0)->SetProperty("colour", 2.5);
  EXPECT_EQ(table.GetColumnProperty(0, "width").GetLong(), 90);
  EXPECT_EQ(table.GetColumnProperty("P", "align").GetString(), "right");
  EXPECT_TRUE(IsSharedNull(table.GetColumnProperty(0, "Width")));
  EXPECT_EQ(table.GetRowProperty(0, "colour").GetDouble(), 2.5);
  EXPECT_TRUE(IsSharedNull(table.GetRowProperty(0, "width")));
}

TEST(CTLTable2, ColumnsAddedOneByOneMoveTheEarlierOnesPropertiesAlong) {
  CTLTable2 table;
  AddColumns(table, {"P"});
  table._find_col_by_index(0)->SetProperty("width", 80);
  const CTLValue* stored = &table.GetColumnProperty(0, "width");
  for (int i = 0; i < 100; ++i) table.AppendColumn(("C" + std::to_string(i)).c_str(), 200 + i);
  // A copy would have made the property anew, elsewhere.
  EXPECT_EQ(&table.GetColumnProperty(0, "width"), stored);
  EXPECT_EQ(table.GetColumnProperty("P", "width").GetLong(), 80);
}

TEST(CTLTable2, SortOrdersRowsAndRenumbersThem) {
  // Cells: numbers as doubles, letters as texts, "NUL" left null; rows captioned by their first
  // position.
  struct Case {
    int sortType;
    std::vector<std::string> cells;
    std::vector<std::string> order;
  } const cases[] = {
      {1, {"3", "1", "2"}, {"0", "2", "1"}},
      {0, {"3", "1", "2"}, {"1", "2", "0"}},
      {-1, {"10", "9", "NUL", "9.5"}, {"0", "3", "1", "2"}},
      {0, {"b", "NUL", "a", "ab"}, {"1", "2", "3", "0"}},
      {0, {"2.5", "-1", "NUL", "-0.5"}, {"2", "1", "3", "0"}},
  };
  for (const Case& c : cases) {
    CTLTable2 table;
    AddColumns(table, {"K"});
    for (const std::string& text : c.cells) {
      const int row = table.InsertRow(-1, std::to_string(table.GetRowCount()).c_str(), TL_NO_ROW_ID);
      if (text == "NUL") continue;
      if (text[0] >= 'a')
        table.SetValue(row, 0, text.c_str());
      else
        table.SetValue(row, 0, std::stod(text));
    }
    EXPECT_EQ(table.Sort(0, c.sortType), TL_TABLE_OK);
    EXPECT_EQ(RowCaptions(table), c.order) << c.sortType;
    EXPECT_EQ(RowIndexes(table), Sequence(static_cast<int>(c.cells.size())));
    // The caption map still finds each row, at its new position.
    for (std::size_t i = 0; i < c.order.size(); ++i)
      EXPECT_EQ(table.GetRowIndexByCaption(c.order[i].c_str()), static_cast<int>(i));
  }
  CTLTable2 table;
  AddColumns(table, {"K"});
  AddRows(table, {"A", "B"});
  for (const int bad : {-1, 1}) EXPECT_EQ(table.Sort(bad, 0), TL_TABLE_NO_COLUMN) << bad;
  EXPECT_EQ(RowCaptions(table), (std::vector<std::string>{"A", "B"}));
}

TEST(CTLTable2, SortKeepsTheFirstOrderOfEqualCellsInBothDirections) {
  CTLTable2 table;
  AddColumns(table, {"K"});
  const int keys[] = {2, 1, 2, 1, 2};
  for (int i = 0; i < 5; ++i) {
    table.InsertRow(-1, std::to_string(i).c_str(), TL_NO_ROW_ID);
    table.SetValue(i, 0, keys[i]);
  }
  table.Sort(0, 0);
  EXPECT_EQ(RowCaptions(table), (std::vector<std::string>{"1", "3", "0", "2", "4"}));
  table.Sort(0, 1);
  EXPECT_EQ(RowCaptions(table), (std::vector<std::string>{"0", "2", "4", "1", "3"}));
  // Doubles within 1e-10 are equal: their order stays.
  table.SetValue(0, 0, 1.0 + 1e-11);
  table.SetValue(1, 0, 1.0);
  table.Sort(0, 0);
  EXPECT_EQ(RowCaptions(table).front(), "0");
}

TEST(CTLTable2, CloneFromCopiesWhatIsShownInDisplayOrder) {
  CTLTable2 source;
  source.SetFlags(TL_TABLE_UNIQUE_ROW_ID);
  AddColumns(source, {"P", "Q", "R", "S"});  // ids 100 to 103
  source.InsertRow(-1, "A", 1);
  source.InsertRow(-1, "B", 2);
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 4; ++column)
      source.SetValue(row, column, (row + 1) * 10 + column);
  source.GetRow(1)->SetProperty("colour", 3);
  source._find_col_by_index(0)->SetProperty("width", 80);
  source.SetOutputFormat(0, 2, 15);
  source.MoveColumn(3, 0);  // S P Q R
  source.DeleteColumn(2);   // S P R

  CTLTable2 copy;
  AddColumns(copy, {"old"});
  AddRows(copy, {"old"});
  copy.CloneFrom(source);
  EXPECT_EQ(copy.GetFlags(), TL_TABLE_UNIQUE_ROW_ID);
  EXPECT_EQ(ColumnCaptions(copy), (std::vector<std::string>{"S", "P", "R"}));
  for (int column = 0; column < 3; ++column) {
    EXPECT_EQ(copy._find_col_by_index(column)->GetIndex(), column);  // creation = display
    EXPECT_EQ(copy.GetColumnId(column), source.GetColumnId(column));
    EXPECT_EQ(Cells(copy, column), Cells(source, column)) << column;
    EXPECT_EQ(copy._find_col_by_index(column)->GetFormat(), CTLColumn2::kDefaultFormat);
  }
  EXPECT_TRUE(IsSharedNull(copy.GetColumnProperty("P", "width")));
  EXPECT_EQ(copy.GetColumnIndexByCaption("Q"), TL_TABLE_NO_COLUMN);
  EXPECT_EQ(copy.GetColumnIndexByCaption("old"), TL_TABLE_NO_COLUMN);
  EXPECT_EQ(RowCaptions(copy), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(RowIndexes(copy), (std::vector<int>{0, 1}));
  EXPECT_EQ(copy.GetRow(0)->GetCount(), 3);  // the hidden Q is not copied
  EXPECT_EQ(copy.GetRowIndexById(2), 1);
  EXPECT_EQ(copy.GetRowIndexByCaption("A"), 0);
  EXPECT_EQ(copy.GetRowProperty(1, "colour").GetLong(), 3);
  EXPECT_NE(copy.GetRow(0), source.GetRow(0));

  // The copy is independent of its source.
  source.SetValue(0, 0, 99);
  EXPECT_EQ(copy.GetValue(0, 0).GetLong(), 13);
  copy.CloneFrom(copy);
  EXPECT_EQ(copy.GetRowCount(), 2);
  EXPECT_EQ(copy.GetColumnCount(), 3);
}

// Flags set after the columns and rows were made may refuse some of them in the copy: a refused
// column takes its cells with it, so every row still holds one cell per column; a refused row
// caption only goes unmapped.
TEST(CTLTable2, CloneFromUnderStricterFlagsKeepsRowsWhole) {
  CTLTable2 source;
  AddColumns(source, {"P", "P", "Q"});
  source.InsertRow(-1, "A", TL_NO_ROW_ID);
  source.InsertRow(-1, "A", TL_NO_ROW_ID);
  for (int column = 0; column < 3; ++column) source.SetValue(1, column, column);
  source.SetFlags(TL_TABLE_UNIQUE_COLUMN_CAPTION | TL_TABLE_UNIQUE_ROW_CAPTION);
  CTLTable2 copy;
  copy.CloneFrom(source);
  EXPECT_EQ(ColumnCaptions(copy), (std::vector<std::string>{"P", "Q"}));
  ASSERT_EQ(copy.GetRowCount(), 2);
  for (int row = 0; row < 2; ++row) EXPECT_EQ(copy.GetRow(row)->GetCount(), 2);
  EXPECT_EQ(copy.GetValue(1, 0).GetLong(), 0);
  EXPECT_EQ(copy.GetValue(1, "Q").GetLong(), 2);
  EXPECT_EQ(copy.GetRowIndexByCaption("A"), 0);
}

TEST(CTLTable2, VisitsStopOnANegativeAnswer) {
  struct Visitor {
    std::vector<std::string> seen;
    int stopAt = -1;
    int answer = -7;
    int Visit(CTLValue& value) {
      seen.push_back(static_cast<const char*>(value.GetString()));
      return static_cast<int>(seen.size()) == stopAt ? answer : 1;
    }
  };
  CTLTable2 table;
  AddColumns(table, {"P", "Q", "R"});
  AddRows(table, {"A", "B", "C"});
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) table.SetValue(row, column, row * 10 + column);
  table.MoveColumn(2, 0);  // R P Q
  table.DeleteColumn(2);   // R P

  Visitor column;
  column.stopAt = 2;
  EXPECT_EQ(table.VisitColumn(1, TLValueVisitor(&column, &Visitor::Visit)), -7);
  EXPECT_EQ(column.seen, (std::vector<std::string>{"0", "10"}));

  Visitor row;
  EXPECT_EQ(table.VisitRow(2, TLValueVisitor(&row, &Visitor::Visit)), 1);
  EXPECT_EQ(row.seen, (std::vector<std::string>{"22", "20"}));  // display order, Q hidden

  // A visitor may change the cells it is given.
  const auto add = [](CTLValue& value) {
    value += 100;
    return 0;
  };
  TLValueVisitor adder(+add);
  EXPECT_EQ(table.VisitColumn(0, adder), 0);
  EXPECT_EQ(Cells(table, 0), (std::vector<std::string>{"102", "112", "122"}));

  Visitor none;
  EXPECT_EQ(table.VisitColumn(2, TLValueVisitor(&none, &Visitor::Visit)), TL_TABLE_NO_COLUMN);
  EXPECT_EQ(table.VisitRow(3, TLValueVisitor(&none, &Visitor::Visit)), TL_TABLE_NO_ROW);
  EXPECT_TRUE(none.seen.empty());
  table.DeleteAllRows();
  EXPECT_EQ(table.VisitColumn(0, TLValueVisitor(&none, &Visitor::Visit)), 0);
  CTLTable2 empty;
  empty.InsertRow(-1, "A", TL_NO_ROW_ID);
  EXPECT_EQ(empty.VisitRow(0, TLValueVisitor(&none, &Visitor::Visit)), 0);
  EXPECT_TRUE(none.seen.empty());
}

TEST(CTLTable2, ReleaseEmptiesAllButTheFlags) {
  CTLTable2* table = new CTLTable2;
  table->SetFlags(TL_TABLE_UNIQUE_ROW_CAPTION | TL_TABLE_UNIQUE_COLUMN_ID);
  AddColumns(*table, {"P", "Q"});
  AddRows(*table, {"A", "B"});
  table->DeleteAllRows();
  EXPECT_EQ(table->GetRowCount(), 0);
  EXPECT_EQ(table->GetRowIndexByCaption("A"), TL_TABLE_NO_ROW);
  EXPECT_EQ(table->GetColumnCount(), 2);
  EXPECT_EQ(table->InsertRow(-1, "A", TL_NO_ROW_ID), 0);
  EXPECT_EQ(table->GetRow(0)->GetCount(), 2);
  table->Release();
  EXPECT_EQ(table->GetRowCount(), 0);
  EXPECT_EQ(table->GetColumnCount(), 0);
  EXPECT_EQ(table->GetColumnIndexById(100), TL_TABLE_NO_COLUMN);
  EXPECT_EQ(table->GetFlags(), TL_TABLE_UNIQUE_ROW_CAPTION | TL_TABLE_UNIQUE_COLUMN_ID);
  EXPECT_EQ(table->AppendColumn("P", 100), 0);
  EXPECT_EQ(table->InsertRow(-1, "A", TL_NO_ROW_ID), 0);
  EXPECT_EQ(table->GetRow(0)->GetCount(), 1);
  delete table;
}

// A fill that failed half way is undone: the table reads as before it, keys included.
TEST(CTLTable2, TruncateToUndoesNewerRowsAndColumns) {
  CTLTable2 table;
  AddColumns(table, {"P", "Q"});  // ids 100, 101
  AddRows(table, {"A", "B"});
  table.SetValue(1, 1, 7);
  table.AppendColumn("R", 102);
  table.AppendColumn("Q", 103);  // takes the caption over from the older Q
  table.InsertRow(-1, "C", 55);
  table.TruncateTo(2, 2);
  EXPECT_EQ(RowCaptions(table), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(table.GetColumnCount(), 2);
  EXPECT_EQ(table.GetCreatedColumnCount(), 2);
  EXPECT_EQ(table.GetRow(1)->GetCount(), 2);
  EXPECT_EQ(table.GetValue(1, 1).GetLong(), 7);
  EXPECT_EQ(table.GetRowIndexByCaption("C"), TL_TABLE_NO_ROW);
  EXPECT_EQ(table.GetRowIndexById(55), TL_TABLE_NO_ROW);
  EXPECT_EQ(table.GetColumnIndexById(102), TL_TABLE_NO_COLUMN);
  EXPECT_EQ(table.GetColumnIndexById(101), 1);
  EXPECT_EQ(table.GetColumnIndexByCaption("R"), TL_TABLE_NO_COLUMN);
  EXPECT_EQ(table.AppendColumn("S", 104), 2);
  EXPECT_EQ(table.GetRow(0)->GetCount(), 3);
}

// A visitor that empties the table ends the visit instead of reading freed rows.
TEST(CTLTable2, VisitsStopWhenTheVisitorRemovesRows) {
  struct Remover {
    CTLTable2* table;
    int calls = 0;
    int Visit(CTLValue&) {
      ++calls;
      table->DeleteAllRows();
      return 1;
    }
  };
  for (const bool byColumn : {true, false}) {
    CTLTable2 table;
    AddColumns(table, {"P", "Q"});
    AddRows(table, {"A", "B", "C"});
    Remover remover{&table};
    const TLValueVisitor visit(&remover, &Remover::Visit);
    EXPECT_EQ(byColumn ? table.VisitColumn(0, visit) : table.VisitRow(0, visit), 1);
    EXPECT_EQ(remover.calls, 1) << byColumn;
  }
}
