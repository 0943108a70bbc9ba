#include "file/CTLTable2.h"
#include "util/TLMergeSort.h"

namespace pendrel {

namespace {

// Orders rows by their cells under one creation index, by CTLValue::Compare.
class CompareColumnData {
 public:
  explicit CompareColumnData(int index) : m_nIndex(index) {}
  int operator()(const CTLRow2* a, const CTLRow2* b) const {
    return a->GetValue(m_nIndex).Compare(b->GetValue(m_nIndex));
  }

 private:
  int m_nIndex;
};

}  // namespace

// Compare is no strict weak order (a tolerance, the right operand's kind decides, memos equal
// everything), so only a sort bounded by indexes is safe here.
int CTLTable2::Sort(int column, int sortType) {
  const int index = _creation_index(column);
  if (index < 0) return TL_TABLE_NO_COLUMN;
  TL_MergeSort(m_rows.data(), GetRowCount(), sortType == 0, CompareColumnData(index));
  _offset_row_pos(0, -1);
  return TL_TABLE_OK;
}

}  // namespace pendrel
