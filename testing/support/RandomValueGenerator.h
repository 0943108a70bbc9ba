#pragma once
// Seeded random typed values of mixed kinds (null, short and long text, int32, int64, double,
// memo) and table rows of them, for sorting and copying tests: one seed, one sequence. Numbers
// come from small ranges and texts are often digits, so ties, values equal within the double
// tolerance and texts read as numbers are frequent.

#include <random>

#include "file/CTLValue.h"

namespace pendrel {
class CTLTable2;
}

namespace testsupport {

class RandomValueGenerator {
 public:
  enum class Kind { Null, ShortText, LongText, Int32, Int64, Double, Memo };
  static constexpr int kKindCount = 7;

  explicit RandomValueGenerator(unsigned int seed);

  // A value of a random kind.
  pendrel::CTLValue NextValue();
  pendrel::CTLValue NextValue(Kind kind);
  // Appends count rows, without caption or id, with a random value under every visible column.
  void AppendRows(pendrel::CTLTable2& table, int count);

 private:
  int Uniform(int low, int high);
  pendrel::CTLValue NullValue();
  pendrel::CTLValue Text(int minLength, int maxLength);
  pendrel::CTLValue Memo();

  std::mt19937 engine_;
};

}  // namespace testsupport
