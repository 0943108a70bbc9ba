#include "file/TLLDCompare.h"

#include <algorithm>

namespace pendrel {

namespace __private_ld {

// Columns follow the first list, rows the second, each with a leading column or row.
class CLDMatrix {
 public:
  CLDMatrix(int columns, int rows)
      : m_nColumns(columns), m_cells(static_cast<std::size_t>(columns) * rows) {}
  int& At(int row, int column) { return m_cells[static_cast<std::size_t>(row) * m_nColumns + column]; }

 private:
  int m_nColumns;
  std::vector<int, tlallocator<int>> m_cells;
};

void _LD_Matrix_Calc(CLDMatrix& m, const CLDList& first, const CLDList& second,
                     TLLDCompare firstCompare) {
  const int n = static_cast<int>(first.size());
  const int rows = static_cast<int>(second.size());
  for (int c = 0; c <= n; ++c) m.At(0, c) = c;
  for (int r = 0; r <= rows; ++r) m.At(r, 0) = r;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= n; ++c) {
      if (firstCompare(first[c - 1], second[r - 1]) == 0)
        m.At(r, c) = m.At(r - 1, c - 1);
      else
        m.At(r, c) = 1 + std::min({m.At(r, c - 1), m.At(r - 1, c), m.At(r - 1, c - 1)});
    }
  }
}

}  // namespace __private_ld

int LD_Compare(const CLDList& first, const CLDList& second, TLLDCommand command,
               TLLDCompare compare, TLLDCompare firstCompare) {
  const int n = static_cast<int>(first.size());
  const int m = static_cast<int>(second.size());
  __private_ld::CLDMatrix matrix(n + 1, m + 1);
  __private_ld::_LD_Matrix_Calc(matrix, first, second, firstCompare);
  int c = n;
  int r = m;
  auto index = [](int a, int b) { return static_cast<unsigned long>(std::max(a, b)); };
  while (c > 0 && r > 0) {
    const int result = compare(first[c - 1], second[r - 1]);
    enum { Diagonal, Up, Left } step = Diagonal;
    if (result != 0) {
      const int diagonal = matrix.At(r - 1, c - 1);
      const int up = matrix.At(r - 1, c);
      const int left = matrix.At(r, c - 1);
      if (diagonal <= up) step = left < diagonal ? Left : Diagonal;
      else step = left < up ? Left : Up;
    }
    if (step == Diagonal) {
      command(result == 0 ? 0 : 3, index(c - 1, r - 1), first[c - 1], second[r - 1], result);
      --c;
      --r;
    } else if (step == Up) {
      command(2, index(c - 1, r - 1), nullptr, second[r - 1], result);
      --r;
    } else {
      command(1, index(c - 1, r - 1), first[c - 1], nullptr, result);
      --c;
    }
  }
  for (; c > 0; --c) command(1, static_cast<unsigned long>(c - 1), first[c - 1], nullptr, 0);
  for (; r > 0; --r) command(2, static_cast<unsigned long>(r - 1), nullptr, second[r - 1], 0);
  return matrix.At(m, n);
}

}  // namespace pendrel
