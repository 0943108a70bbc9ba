#pragma once
// TLLong: the packed decimal number of the libraries, one 32-bit word:
//   bits 0-26 mantissa m (0 to 134,217,727), bit 27 sign, bits 28-30 exponent e (0 to 7),
//   bit 31 direction (set: m / 10^e, clear: m x 10^e).
// Two words mean no value and read as negative zero: 0x80000000 (null) and 0xFFFFFFFF (overflow,
// a number too large for the word). Arithmetic goes through doubles and stores the result with
// the larger e of the operands as decimals; a division by zero or no value, and any result that is
// not finite, gives the null word. Plain value, no shared state.

namespace pendrel {

class TLLong {
 public:
  static constexpr unsigned int kMantissaMask = 0x07FFFFFF;
  static constexpr unsigned int kSignBit = 0x08000000;
  static constexpr unsigned int kExponentMask = 0x70000000;
  static constexpr int kExponentShift = 28;
  static constexpr unsigned int kDirectionBit = 0x80000000;
  static constexpr unsigned int kNullWord = 0x80000000;
  static constexpr unsigned int kOverflowWord = 0xFFFFFFFF;
  static constexpr unsigned int kMaxMantissa = 134217727;

  TLLong() = default;
  // The length is ignored: the text is read up to its zero.
  TLLong(const char* text, unsigned long length);
  ~TLLong() = default;
  TLLong(const TLLong&) = default;
  TLLong& operator=(const TLLong&) = default;

  // A decimal text: optional '-', digits, optional '.' and fraction digits. Null, "" and "-"
  // give the null word; a text that starts with anything else reads as 0; more integer digits
  // than fit are counted in e (overflow word past e = 7); surplus fraction digits are dropped.
  void SetData(const char* text, unsigned long length);
  // value with min(decimals, 7) decimals, fewer when the mantissa would overflow; negative zero
  // and non-finite values give the null word, a number too large the overflow word.
  void SetData(double value, int decimals);
  // -2147483648 gives the null word; digits beyond the mantissa are divided away.
  void SetData(int value);
  TLLong& operator=(int value);

  // Negative zero for the null and overflow words.
  double toDouble() const;
  operator double() const { return toDouble(); }
  // The word sign-extended: non-null for every word but 0.
  operator void*() const;

  // 0 when the values differ by less than 1e-10, else the sign of this minus other; the null
  // words count as negative zero, so they equal 0.
  int Compare(const TLLong& other) const;

  // -2147483648 changes nothing.
  TLLong& operator+=(int value);
  TLLong& operator+=(const TLLong& other);
  TLLong operator+(const TLLong& other) const;
  TLLong operator-(const TLLong& other) const;
  TLLong operator*(const TLLong& other) const;
  TLLong operator/(const TLLong& other) const;

  bool IsNoValue() const { return m_nValue == kNullWord || m_nValue == kOverflowWord; }
  int Exponent() const { return static_cast<int>((m_nValue & kExponentMask) >> kExponentShift); }

  unsigned int m_nValue = 0;

 private:
  static TLLong FromDouble(double value, int decimals);
  // The decimals of a result: the larger e, whatever the direction bits say.
  int LargerExponent(const TLLong& other) const;
};

static_assert(sizeof(TLLong) == 4, "a TLLong is one 32-bit word");

}  // namespace pendrel
