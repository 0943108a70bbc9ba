#include <cmath>
#include <type_traits>
#include <cstring>

#include "file/CTLValue.h"
#include "file/TLNullMarkers.h"
#include "util/TLStaticBuffer.h"

namespace pendrel {

namespace {

// The text's own format bits (decimals, exponent, grouping) format an appended number.
constexpr unsigned short kAppendFormatBits = 0x07FF;

// Two's-complement arithmetic of a width; false for a division by zero.
template <class Integer>
bool Calculate(CTLValue::Operation op, Integer a, Integer b, Integer& result) {
  using Unsigned = std::make_unsigned_t<Integer>;
  const auto ua = static_cast<Unsigned>(a);
  const auto ub = static_cast<Unsigned>(b);
  switch (op) {
    case CTLValue::Operation::Add:
      result = static_cast<Integer>(ua + ub);
      return true;
    case CTLValue::Operation::Subtract:
      result = static_cast<Integer>(ua - ub);
      return true;
    case CTLValue::Operation::Multiply:
      result = static_cast<Integer>(ua * ub);
      return true;
    default:
      if (b == 0) return false;
      // The smallest value divided by -1 wraps to itself instead of trapping.
      result = b == -1 ? static_cast<Integer>(Unsigned{0} - ua) : static_cast<Integer>(a / b);
      return true;
  }
}

double Calculate(CTLValue::Operation op, double a, double b) {
  switch (op) {
    case CTLValue::Operation::Add:
      return a + b;
    case CTLValue::Operation::Subtract:
      return a - b;
    case CTLValue::Operation::Multiply:
      return a * b;
    default:
      return a / b;
  }
}

}  // namespace

CTLValue& CTLValue::Apply(Operation op, int value) {
  if (IsNull()) return *this;
  switch (GetKind()) {
    case TLVT_LONG: {
      int result = 0;
      if (Calculate(op, Load<int>(), value, result))
        StoreResult(result);
      else
        Release();
      return *this;
    }
    case TLVT_LONGLONG:
      return Apply(op, static_cast<long long>(value));
    case TLVT_DOUBLE:
      return Apply(op, static_cast<double>(value));
    case TLVT_SHORT_STRING:
    case TLVT_STRING:
      if (op == Operation::Add) AppendNumber(TLVT_LONG, &value);
      return *this;
    default:
      return *this;
  }
}

CTLValue& CTLValue::Apply(Operation op, long long value) {
  if (IsNull()) return *this;
  switch (GetKind()) {
    case TLVT_LONG:
    case TLVT_LONGLONG: {
      long long result = 0;
      if (Calculate(op, GetLongLong(), value, result))
        StoreResult(result);
      else
        Release();
      return *this;
    }
    case TLVT_DOUBLE:
      return Apply(op, static_cast<double>(value));
    case TLVT_SHORT_STRING:
    case TLVT_STRING:
      if (op == Operation::Add) AppendNumber(TLVT_LONGLONG, &value);
      return *this;
    default:
      return *this;
  }
}

CTLValue& CTLValue::Apply(Operation op, double value) {
  if (IsNull()) return *this;
  switch (GetKind()) {
    case TLVT_LONG:
    case TLVT_LONGLONG:
    case TLVT_DOUBLE:
      if (op == Operation::Divide && value == 0)
        Release();
      else
        StoreResult(Calculate(op, GetDouble(), value));
      return *this;
    case TLVT_SHORT_STRING:
    case TLVT_STRING:
      if (op == Operation::Add) AppendNumber(TLVT_DOUBLE, &value);
      return *this;
    default:
      return *this;
  }
}

template <class Number>
void CTLValue::StoreResult(Number value) {
  // Infinities and NaN are no numbers to show: the value has none.
  if constexpr (std::is_floating_point_v<Number>) {
    if (!std::isfinite(value)) {
      Release();
      return;
    }
  }
  const unsigned short format = m_nType & TLVF_FORMAT_MASK;
  *this = value;
  m_nType |= format;
}

CTLValue& CTLValue::Apply(Operation op, const CTLValue& other) {
  switch (other.GetKind()) {
    case TLVT_NULL:
      Release();
      return *this;
    case TLVT_LONG:
      if (other.IsNull()) {
        Release();
        return *this;
      }
      return Apply(op, other.Load<int>());
    case TLVT_DOUBLE:
      if (other.IsNull()) {
        Release();
        return *this;
      }
      return Apply(op, other.Load<double>());
    case TLVT_LONGLONG:
      return Apply(op, other.Load<long long>());
    case TLVT_SHORT_STRING:
    case TLVT_STRING:
      if (op == Operation::Add) {
        // Copied first: the operand may be this value.
        const CString text = other.GetString();
        *this += static_cast<const char*>(text);
      }
      return *this;
    default:
      return *this;
  }
}

void CTLValue::AppendNumber(unsigned short kind, const void* number) {
  const CString text = DataToString((m_nType & kAppendFormatBits) | kind, number);
  AddString(text);
}

CTLValue& CTLValue::operator+=(const char* text) {
  if (IsNull()) return *this;
  // Copied first: the operand may point into this value's own text.
  const CString operand(text);
  const CString own = GetString();
  Release();
  if (StoreText(own, static_cast<unsigned long>(own.GetLength()))) AddString(operand);
  return *this;
}

void CTLValue::AddString(const char* text) {
  if (text == nullptr || *text == 0) return;
  if (GetKind() != TLVT_SHORT_STRING && GetKind() != TLVT_STRING) return;
  unsigned long length = 0;
  const char* own = TextBytes(length);
  const std::size_t added = std::strlen(text);
  // Too long for a value: left as it was.
  if (length + added > TL_MAX_VALUE_TEXT) return;
  if (GetKind() == TLVT_STRING) {
    TLStaticBuffer buffer = LongText();
    if (buffer.AppendString(text, static_cast<unsigned short>(added)) != nullptr) Store(buffer);
    return;
  }
  CString whole(own, static_cast<int>(length));
  whole += text;
  const unsigned short format = m_nType & TLVF_FORMAT_MASK;
  Release();
  StoreText(whole, static_cast<unsigned long>(whole.GetLength()));
  m_nType |= format;
}

CTLValue& CTLValue::operator+=(const CTLValue& other) { return Apply(Operation::Add, other); }
CTLValue& CTLValue::operator-=(const CTLValue& other) { return Apply(Operation::Subtract, other); }
CTLValue& CTLValue::operator*=(const CTLValue& other) { return Apply(Operation::Multiply, other); }
CTLValue& CTLValue::operator/=(const CTLValue& other) { return Apply(Operation::Divide, other); }
CTLValue& CTLValue::operator+=(int value) { return Apply(Operation::Add, value); }
CTLValue& CTLValue::operator-=(int value) { return Apply(Operation::Subtract, value); }
CTLValue& CTLValue::operator*=(int value) { return Apply(Operation::Multiply, value); }
CTLValue& CTLValue::operator/=(int value) { return Apply(Operation::Divide, value); }
CTLValue& CTLValue::operator+=(const double& value) { return Apply(Operation::Add, value); }
CTLValue& CTLValue::operator-=(const double& value) { return Apply(Operation::Subtract, value); }
CTLValue& CTLValue::operator*=(const double& value) { return Apply(Operation::Multiply, value); }
CTLValue& CTLValue::operator/=(const double& value) { return Apply(Operation::Divide, value); }
CTLValue& CTLValue::operator+=(const long long& value) { return Apply(Operation::Add, value); }
CTLValue& CTLValue::operator-=(const long long& value) { return Apply(Operation::Subtract, value); }
CTLValue& CTLValue::operator*=(const long long& value) { return Apply(Operation::Multiply, value); }
CTLValue& CTLValue::operator/=(const long long& value) { return Apply(Operation::Divide, value); }

}  // namespace pendrel
