/*
 * Orders a CTLValue against another value, an int, a long long, a double, a text or a byte buffer,
 * and returns a negative, zero or positive number. Every overload first settles nulls through
 * CompareNulls: a null sorts before any non-null, and two nulls are equal. Only when neither side
 * is null does it branch on this value's kind. The CTLValue overload reads the other value's
 * content and hands it to the typed overload of the same type, so mixed kinds are always compared
 * from this value's side. Kinds an overload does not list compare as equal, except in the buffer
 * overload.
 */
#include <cstring>

#include "file/CTLValue.h"
#include "file/TLNullMarkers.h"
#include "util/TLDoubleCompare.h"
#include "util/TLStaticBuffer.h"

namespace pendrel {

namespace {

constexpr unsigned long kShortTextArea = 8;

// Uses comparisons rather than a subtraction, so extreme operands cannot overflow.
template <class Number>
int Sign(Number a, Number b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

// The order of two values when either is null; 2 when neither is.
int CompareNulls(bool thisNull, bool otherNull) {
  // Example: this null and the other not gives -1; both null gives 0; only the other null gives 1.
  if (thisNull) return otherNull ? 0 : -1;
  return otherNull ? 1 : 2;
}

constexpr int kNeitherNull = 2;

}  // namespace

int CTLValue::Compare(const CTLValue& other) const {
  const int nulls = CompareNulls(IsNull(), other.IsNull());
  if (nulls != kNeitherNull) return nulls;
  // Numbers of the same kind, the usual pair in a sorted column: what the typed comparisons
  // below answer, without asking again whether either is null.
  if (GetKind() == other.GetKind()) {
    if (GetKind() == TLVT_DOUBLE) return TL_CompareDifference(Load<double>() - other.Load<double>());
    if (GetKind() == TLVT_LONG) return Sign(Load<int>(), other.Load<int>());
  }
  // The other value's content, not its kind, picks the overload; a short or long string reaches
  // the text overload and a long long reaches the long long one.
  switch (other.GetKind()) {
    case TLVT_SHORT_STRING:
    case TLVT_STRING: {
      unsigned long length = 0;
      const char* text = other.TextBytes(length);
      // Past the other text's zero, so a proper prefix sorts first.
      return Compare(text, length + 1);
    }
    case TLVT_LONGLONG:
      return Compare(other.Load<long long>());
    case TLVT_DOUBLE:
      return Compare(other.Load<double>());
    case TLVT_LONG:
      return Compare(other.Load<int>());
    default:
      return 0;
  }
}

int CTLValue::Compare(int value) const {
  // The int null marker TL_NULL_LONG in the argument counts as a null operand.
  const int nulls = CompareNulls(IsNull(), value == TL_NULL_LONG);
  if (nulls != kNeitherNull) return nulls;
  switch (GetKind()) {
    case TLVT_SHORT_STRING:
    case TLVT_STRING:
    case TLVT_LONG:
      return Sign(GetLong(), value);
    // Both sides are widened to long long, so a 64-bit value outside the int range still orders
    // correctly.
    case TLVT_LONGLONG:
      return Sign(Load<long long>(), static_cast<long long>(value));
    case TLVT_DOUBLE:
      return TL_CompareDifference(Load<double>() - value);
    default:
      return 0;
  }
}

int CTLValue::Compare(long long value) const {
  const int nulls = CompareNulls(IsNull(), value == TL_NULL_LONG);
  if (nulls != kNeitherNull) return nulls;
  switch (GetKind()) {
    case TLVT_SHORT_STRING:
    case TLVT_STRING:
    case TLVT_LONG:
    case TLVT_LONGLONG:
      return Sign(GetLongLong(), value);
    case TLVT_DOUBLE:
      return TL_CompareDifference(Load<double>() - static_cast<double>(value));
    default:
      return 0;
  }
}

int CTLValue::Compare(const double& value) const {
  // Negative zero is the null marker of doubles, so a -0.0 argument is a null operand.
  const int nulls = CompareNulls(IsNull(), TL_IsNegativeZero(value));
  if (nulls != kNeitherNull) return nulls;
  switch (GetKind()) {
    case TLVT_SHORT_STRING:
    case TLVT_STRING:
    case TLVT_MEMO:
    case TLVT_LONG:
    case TLVT_LONGLONG:
    case TLVT_DOUBLE:
      return TL_CompareDifference(GetDouble() - value);
    default:
      return 0;
  }
}

int CTLValue::Compare(const char* text, unsigned long length) const {
  // A null pointer or an empty text counts as a null operand, so the dereference below never sees
  // a null pointer.
  const bool noText = text == nullptr || *text == 0;
  const int nulls = CompareNulls(IsNull(), noText);
  if (nulls != kNeitherNull) return nulls;
  // kWholeText asks for the whole zero-terminated text, so the length is measured here.
  if (length == kWholeText) length = std::strlen(text);
  switch (GetKind()) {
    // A memo never orders against a text: the two compare as equal.
    case TLVT_MEMO:
      return 0;
    case TLVT_STRING:
      // Only length bytes are compared; the CTLValue overload passes the other text's length plus
      // one so its terminator takes part.
      return std::strncmp(LongText().GetString(), text, length);
    case TLVT_SHORT_STRING:
      // Short text lives inline in m_data, so at most 8 bytes are compared; a length of 12
      // compares 8.
      return std::strncmp(reinterpret_cast<const char*>(m_data), text,
                          length < kShortTextArea ? length : kShortTextArea);
    default: {
      // The text read in this value's own kind.
      const CTLValue operand(text, kWholeText);
      // The operand sits on the left of the call, so its result is negated to keep the sign of
      // this value against the text.
      return -operand.Compare(*this);
    }
  }
}

int CTLValue::Compare(const TLStaticBuffer& buffer) const {
  // An empty buffer is the null operand here.
  const int nulls = CompareNulls(IsNull(), buffer.IsEmpty());
  if (nulls != kNeitherNull) return nulls;
  if (GetKind() == TLVT_STRING) {
    const TLStaticBuffer own = LongText();
    return CompareBuffer(own.GetBuffer(), own.GetLength(), buffer.GetBuffer(),
                         buffer.GetLength());
  }
  if (GetKind() == TLVT_SHORT_STRING)
    return CompareBuffer(const_cast<unsigned char*>(m_data), kShortTextArea, buffer.GetBuffer(),
                         buffer.GetLength());
  // Values that are not text sort before any non-empty buffer.
  return -1;
}

// Compares the common prefix bytewise; when it matches, the shorter buffer sorts first. Example:
// "ab" (2) against "abc" (3): memcmp over 2 bytes gives 0, then Sign(2, 3) gives -1.
int CTLValue::CompareBuffer(void* a, int lengthA, void* b, int lengthB) {
  const int shorter = lengthA < lengthB ? lengthA : lengthB;
  if (shorter > 0) {
    const int bytes = std::memcmp(a, b, static_cast<std::size_t>(shorter));
    if (bytes != 0) return bytes;
  }
  return Sign(lengthA, lengthB);
}

}  // namespace pendrel
