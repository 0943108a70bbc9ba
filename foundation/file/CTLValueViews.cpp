/*
 * Read-only views of a CTLValue: per-kind null tests, raw byte access, and conversions to int,
 * long long, double, text and TLLong. Text kinds are parsed with strtoll or strtod; numeric kinds
 * are loaded from m_data. Each view has its own null result: TL_NULL_LONG for int, negative zero
 * for double, 0 for long long and "NUL" for text. DataToString formats a number from a type word's
 * decimals, exponent and grouping flags, printing into a stack buffer through the local helpers.
 */
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "file/CTLObject.h"
#include "file/CTLValue.h"
#include "file/TLNullMarkers.h"
#include "file/TLSharedHolder.h"
#include "util/CTLStaticBufferStruct.h"
#include "util/TLStaticBuffer.h"

namespace pendrel {

namespace {

// The length GetDataLength reports for every value without text or memo bytes of its own.
constexpr int kRecordSize = 18;
constexpr int kShortTextArea = 8;
constexpr int kMaxPrintedDecimals = 13;
constexpr unsigned short kAllDecimals = 15;

// The leading decimal integer after optional white space and sign.
bool ReadLongLong(const char* text, long long& value) {
  char* end = nullptr;
  value = std::strtoll(text, &end, 10);
  return end != text;
}

// Number texts are printed into a buffer and become a string once. Room for the longest double
// (309 integer digits and 13 decimals) with its grouping commas.
constexpr int kNumberTextSize = 440;

// Inserts "," between groups of three integer digits, in place; returns the new length.
int GroupDigits(char* text, int length) {
  // Worked example: "-1234567.5" has length 10, start 1 and digitsEnd 8, so 7 digits need (7 - 1)
  // / 3 = 2 commas. ".5" moves to index 10, then groups "567" and "234" shift right, each preceded
  // by a comma, giving "-1,234,567.5" of length 12. The loop stops when to meets from, once every
  // comma is placed. The buffer must hold length + commas bytes, which DataToString checks before
  // calling.
  const int start = length > 0 && text[0] == '-' ? 1 : 0;
  const void* point = std::memchr(text, '.', static_cast<std::size_t>(length));
  const int digitsEnd = point != nullptr ? static_cast<int>(static_cast<const char*>(point) - text) : length;
  const int commas = digitsEnd - start > 3 ? (digitsEnd - start - 1) / 3 : 0;
  if (commas == 0) return length;
  std::memmove(text + digitsEnd + commas, text + digitsEnd, static_cast<std::size_t>(length - digitsEnd));
  // From the point backwards: each group of three moves right past the commas still to come.
  for (int from = digitsEnd, to = digitsEnd + commas; to != from;) {
    for (int digit = 0; digit < 3; ++digit) text[--to] = text[--from];
    text[--to] = ',';
  }
  return length + commas;
}

int PrintDouble(char* text, unsigned short type, double value) {
  // Decimals come from the type word and are printed at most 13 deep. When they equal 15, trailing
  // zeros and then the point are cut: 2.5 prints "2.5000000000000" and becomes "2.5", and 3.0
  // becomes "3".
  const int decimals = type & TLVF_DECIMALS;
  int length = std::snprintf(text, kNumberTextSize, "%.*f",
                             decimals < kMaxPrintedDecimals ? decimals : kMaxPrintedDecimals, value);
  if (length > 0 && decimals == kAllDecimals) {
    while (length > 0 && text[length - 1] == '0') --length;
    while (length > 0 && text[length - 1] == '.') --length;
  }
  return length;
}

// 32-bit integers arrive widened: their decimal text is the same.
int PrintInteger(char* text, unsigned short type, long long value) {
  // With the exponent flag the integer is printed as a double in %e form: 1500 gives
  // "1.500000e+03".
  if ((type & TLVF_EXPONENT) != 0) return std::snprintf(text, kNumberTextSize, "%e", static_cast<double>(value));
  return std::snprintf(text, kNumberTextSize, "%lld", value);
}

}  // namespace

bool CTLValue::IsNull() const {
  // Each kind has its own null marker. Kinds not listed here, long long among them, are never
  // null.
  switch (GetKind()) {
    case TLVT_NULL:
      return true;
    case TLVT_SHORT_STRING:
      return m_data[0] == 0;
    case TLVT_STRING:
      return LongText().GetLength() == 0;
    case TLVT_LONG:
      return Load<int>() == TL_NULL_LONG;
    case TLVT_DOUBLE:
      return TL_IsNegativeZero(Load<double>());
    case TLVT_MEMO:
      return Memo().GetLength() == 0;
    case TLVT_POINTER:
    case TLVT_OBJECT:
      // A pointer or object is null with no holder or with a holder whose pointer is null.
      return Holder() == nullptr || Holder()->m_pointer == nullptr;
    default:
      return false;
  }
}

bool CTLValue::IsString() const {
  const unsigned short kind = GetKind();
  if (kind == TLVT_SHORT_STRING) return true;
  // A short string always counts as a string; a long string or memo counts only when non-empty.
  return (kind == TLVT_STRING || kind == TLVT_MEMO) && !IsNull();
}

// Non-null long strings and memos give their byte counts and short strings their text length;
// everything else, empty long strings included, gives kRecordSize.
int CTLValue::GetDataLength() const {
  const unsigned short kind = GetKind();
  if (kind == TLVT_SHORT_STRING) {
    unsigned long length = 0;
    TextBytes(length);
    return static_cast<int>(length);
  }
  if (kind == TLVT_STRING && !IsNull()) return LongText().GetLength();
  if (kind == TLVT_MEMO && !IsNull()) return static_cast<int>(Memo().GetLength());
  return kRecordSize;
}

const void* CTLValue::GetDataBuffer(int& length) const {
  // The length stays -1 for nulls and for kinds answered from the inline m_data bytes.
  length = -1;
  if (IsNull()) return nullptr;
  if (GetKind() == TLVT_STRING) {
    length = LongText().GetLength();
    return LongText().GetBuffer();
  }
  if (GetKind() == TLVT_MEMO) {
    length = static_cast<int>(Memo().GetLength());
    return Memo().GetBuffer();
  }
  return m_data;
}

const void* CTLValue::GetPointer() const {
  if (IsNull()) return nullptr;
  switch (GetKind()) {
    case TLVT_SHORT_STRING:
      return m_data;
    case TLVT_STRING:
      return LongText().GetBuffer();
    case TLVT_MEMO:
      return Memo().GetBuffer();
    case TLVT_POINTER:
    case TLVT_OBJECT:
      return Holder()->m_pointer;
    default:
      return nullptr;
  }
}

CTLObject* CTLValue::GetObject() const {
  if (GetKind() != TLVT_OBJECT || IsNull()) return nullptr;
  return static_cast<CTLObject*>(Holder()->m_pointer);
}

CString CTLValue::GetString() const {
  const unsigned short kind = GetKind();
  if (kind == TLVT_SHORT_STRING || (kind == TLVT_STRING && !IsNull())) {
    unsigned long length = 0;
    const char* bytes = TextBytes(length);
    return CString(bytes, static_cast<int>(length));
  }
  // Nulls, and kinds with no text form such as pointers and objects, read as "NUL".
  if (IsNull()) return CString("NUL");
  if (kind == TLVT_MEMO) return CString(Memo().GetString());
  if (kind == TLVT_LONG || kind == TLVT_DOUBLE || kind == TLVT_LONGLONG)
    return DataToString(m_nType, m_data);
  return CString("NUL");
}

// Returns the text of text kinds and nullptr otherwise; the numeric views parse when it is
// non-null and load the stored number when it is null.
const char* CTLValue::NumberText() const {
  switch (GetKind()) {
    case TLVT_SHORT_STRING:
      return reinterpret_cast<const char*>(m_data);
    case TLVT_STRING:
      return LongText().GetString();
    case TLVT_MEMO:
      return Memo().GetString();
    default:
      return nullptr;
  }
}

int CTLValue::GetLong() const {
  if (IsNull()) return TL_NULL_LONG;
  if (const char* text = NumberText()) {
    long long value = 0;
    // Text is parsed as a long long and then cast to int; unparsable text gives the null marker.
    return ReadLongLong(text, value) ? static_cast<int>(value) : TL_NULL_LONG;
  }
  switch (GetKind()) {
    case TLVT_LONG:
      return Load<int>();
    case TLVT_DOUBLE: {
      // Truncated toward zero: 3.9 gives 3 and -3.9 gives -3.
      const double value = std::trunc(Load<double>());
      // NaN fails both tests and is outside as well.
      if (!(value >= INT_MIN && value <= INT_MAX)) return TL_NULL_LONG;
      return static_cast<int>(value);
    }
    case TLVT_LONGLONG:
      return static_cast<int>(Load<long long>());
    default:
      return TL_NULL_LONG;
  }
}

double CTLValue::GetDouble() const {
  // Negative zero is the double view's null, so a null and a parse failure read the same.
  if (IsNull()) return TL_NegativeZero();
  if (const char* text = NumberText()) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    return end != text ? value : TL_NegativeZero();
  }
  switch (GetKind()) {
    case TLVT_LONG:
      return Load<int>();
    case TLVT_DOUBLE:
      return Load<double>();
    case TLVT_LONGLONG:
      return static_cast<double>(Load<long long>());
    default:
      return TL_NegativeZero();
  }
}

long long CTLValue::GetLongLong() const {
  // This view's null is 0, so a null value and a stored 0 read the same.
  if (IsNull()) return 0;
  if (const char* text = NumberText()) {
    long long value = 0;
    return ReadLongLong(text, value) ? value : 0;
  }
  switch (GetKind()) {
    case TLVT_LONG:
      return Load<int>();
    case TLVT_DOUBLE: {
      const double value = std::trunc(Load<double>());
      // Beyond the 64-bit range (or NaN) there is no integer: the view's null marker.
      constexpr double kLimit = 9223372036854775808.0;
      if (!(value >= -kLimit && value < kLimit)) return 0;
      return static_cast<long long>(value);
    }
    case TLVT_LONGLONG:
      return Load<long long>();
    default:
      return 0;
  }
}

long long CTLValue::GetDateTime() const {
  const unsigned short kind = GetKind();
  // Only non-null long and long long values have a time; everything else gives TL_NULL_LONG.
  if ((kind != TLVT_LONG && kind != TLVT_LONGLONG) || IsNull()) return TL_NULL_LONG;
  return Load<int>();
}

TLLong CTLValue::GetTLLong() const {
  // Starts as the null marker; only LONG and DOUBLE values fill it, and a double with no decimals
  // in its type word is set with 3.
  TLLong number;
  number.SetData(TL_NULL_LONG);
  if (IsNull()) return number;
  if (GetKind() == TLVT_LONG) {
    number.SetData(Load<int>());
  } else if (GetKind() == TLVT_DOUBLE) {
    const int decimals = m_nType & TLVF_DECIMALS;
    number.SetData(Load<double>(), decimals == 0 ? 3 : decimals);
  }
  return number;
}

int CTLValue::GetStringBuffer(TLStaticBuffer& buffer) const {
  // Null and non-text values leave the buffer untouched, so the returned length is whatever it
  // already held; a short string appends all 8 inline bytes, zeros included.
  if (!IsNull()) {
    if (GetKind() == TLVT_STRING) {
      const TLStaticBuffer own = LongText();
      buffer.Clone(own);
    } else if (GetKind() == TLVT_SHORT_STRING) {
      buffer.AppendBuffer(m_data, kShortTextArea);
    }
  }
  return buffer.GetLength();
}

void CTLValue::CopyStringBuffer(char* destination, int size) const {
  if (destination == nullptr || size <= 0) return;
  // The destination is zero-filled first, so it ends zero-terminated unless the copied bytes fill
  // all size bytes without a zero.
  std::memset(destination, 0, static_cast<std::size_t>(size));
  if (IsNull()) return;
  int length = 0;
  const void* source = nullptr;
  if (GetKind() == TLVT_STRING || GetKind() == TLVT_MEMO) {
    source = GetDataBuffer(length);
  } else if (GetKind() == TLVT_SHORT_STRING) {
    source = m_data;
    length = kShortTextArea;
  }
  if (source != nullptr)
    std::memcpy(destination, source, static_cast<std::size_t>(length < size ? length : size));
}

CString CTLValue::DataToString(unsigned short type, const void* data) {
  if (data == nullptr) return CString();
  char text[kNumberTextSize];
  int length = 0;
  switch (type & TLVT_KIND_MASK) {
    case TLVT_LONGLONG: {
      long long value;
      // memcpy lets data be any byte address, with no alignment needed for the number type.
      std::memcpy(&value, data, sizeof value);
      length = PrintInteger(text, type, value);
      break;
    }
    case TLVT_LONG: {
      int value;
      std::memcpy(&value, data, sizeof value);
      length = PrintInteger(text, type, value);
      break;
    }
    case TLVT_DOUBLE: {
      double value;
      std::memcpy(&value, data, sizeof value);
      length = PrintDouble(text, type, value);
      break;
    }
    default:
      return CString();
  }
  // No number prints longer than the buffer holds with its commas; the check keeps it so.
  if (length <= 0 || length + length / 3 >= kNumberTextSize) return CString();
  if ((type & TLVF_GROUPING) != 0) length = GroupDigits(text, length);
  return CString(text, length);
}

}  // namespace pendrel
