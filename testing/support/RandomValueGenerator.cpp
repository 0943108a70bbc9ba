/*
 * Draws every choice from one seeded Mersenne Twister through Uniform, so a seed fixes the whole
 * sequence of kinds, lengths and values; AppendRows fills each new row cell by cell from
 * NextValue.
 */
#include "support/RandomValueGenerator.h"

#include <climits>
#include <string>

#include "file/CTLTable2.h"

using pendrel::CTLValue;

namespace testsupport {

namespace {

constexpr unsigned long kWholeText = static_cast<unsigned long>(-1);

}  // namespace

RandomValueGenerator::RandomValueGenerator(unsigned int seed) : engine_(seed) {}

int RandomValueGenerator::Uniform(int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(engine_);
}

CTLValue RandomValueGenerator::NextValue() {
  // The draw of 0 to kKindCount - 1 maps onto Kind in declaration order.
  return NextValue(static_cast<Kind>(Uniform(0, kKindCount - 1)));
}

CTLValue RandomValueGenerator::NextValue(Kind kind) {
  switch (kind) {
    case Kind::Null:
      return NullValue();
    case Kind::ShortText:
      return Text(1, 7);
    case Kind::LongText:
      return Text(8, 40);
    case Kind::Int32:
      return CTLValue(Uniform(-50, 50));
    case Kind::Int64:
      // A draw of 7 gives 7000000000, and any draw of magnitude 3 or more lands outside the 32-bit
      // range.
      return CTLValue(static_cast<long long>(Uniform(-50, 50)) * 1000000000LL);
    case Kind::Double: {
      // Some pairs differ by less than the comparison's tolerance.
      const double tiny = Uniform(0, 1) == 0 ? 0.0 : 1e-11;
      // Values run from -50.0 to 50.0 in steps of 0.1, and half of them get the 1e-11 offset, so
      // both 12.3 and 12.3 + 1e-11 can occur.
      return CTLValue(Uniform(-500, 500) / 10.0 + tiny);
    }
    case Kind::Memo:
      return Memo();
  }
  return CTLValue();
}

CTLValue RandomValueGenerator::NullValue() {
  // Every marker of an absent value.
  switch (Uniform(0, 3)) {
    // Each of the four markers is picked with a chance of 1 in 4.
    case 0:
      return CTLValue(INT_MIN);
    case 1:
      return CTLValue(-0.0);
    case 2:
      return CTLValue("", kWholeText);
    default:
      return CTLValue();
  }
}

CTLValue RandomValueGenerator::Text(int minLength, int maxLength) {
  static const char kDigits[] = "0123456789";
  static const char kLetters[] = "ABCabc.-";
  // Digits or letters are chosen once per text, so a text is either all digits or drawn entirely
  // from kLetters.
  const bool digits = Uniform(0, 1) == 0;
  std::string text;
  const int length = Uniform(minLength, maxLength);
  for (int i = 0; i < length; ++i)
    text += digits ? kDigits[Uniform(0, 9)] : kLetters[Uniform(0, 7)];
  return CTLValue(text.c_str(), kWholeText);
}

CTLValue RandomValueGenerator::Memo() {
  std::string bytes(static_cast<std::size_t>(Uniform(1, 24)), '\0');
  for (char& byte : bytes) byte = static_cast<char>(Uniform(0, 255));
  CTLValue value;
  value.SetMemo(bytes.data(), bytes.size());
  return value;
}

void RandomValueGenerator::AppendRows(pendrel::CTLTable2& table, int count) {
  for (int i = 0; i < count; ++i) {
    const int row = table.InsertRow(-1, nullptr, pendrel::TL_NO_ROW_ID);
    for (int column = 0; column < table.GetColumnCount(); ++column)
      table.SetValue(row, column, NextValue());
  }
}

}  // namespace testsupport
