#pragma once
// CTLValue: the typed value of the libraries' tables, one cell of a table row.
//
// A packed 18-byte record: a 16-bit type word followed at once by 16 data bytes. The type word's
// high 4 bits are the kind (TLVT_*); its low 12 bits the output format (TLVF_*: decimals of a
// double, exponent form, grouping), carried by copies of every kind but null.
//
// - Texts of 0 to 7 bytes live in the data bytes (short text); 8 to 65,534 bytes in a pooled
//   TLStaticBuffer (long text). A longer text is refused by every setter and the value stays
//   null. Texts are bytes of the local code page, never converted.
// - A memo holds a copy of raw bytes in a pooled CTLStaticBufferStruct.
// - Pointer and object values share a TLSharedHolder between their copies; the last copy
//   released runs its release function (for objects, _del_tl_object).
// - Absent values are marked in the value: -2147483648, negative zero, an empty text or memo, a
//   missing holder or held pointer. They print "NUL" and compare before everything else.
// - Arithmetic promotes int32 to int64 or double by the operand; a division by zero, or any
//   double result that is not finite, makes the value null.
// Thread safety: none; a value belongs to one thread at a time (only holder counts are atomic).

#include <cstring>

#include "file/TLLong.h"
#include "util/mfcport/CString.h"

namespace pendrel {

class CTLArchive;
class CTLObject;
class TLSharedHolder;
struct CTLStaticBufferStruct;
struct TLStaticBuffer;

inline constexpr unsigned short TLVT_NULL = 0x0000;
inline constexpr unsigned short TLVT_SHORT_STRING = 0x1000;
inline constexpr unsigned short TLVT_STRING = 0x2000;
inline constexpr unsigned short TLVT_LONG = 0x3000;
inline constexpr unsigned short TLVT_DOUBLE = 0x5000;
inline constexpr unsigned short TLVT_MEMO = 0x6000;
inline constexpr unsigned short TLVT_LONGLONG = 0x8000;
inline constexpr unsigned short TLVT_POINTER = 0x9000;
inline constexpr unsigned short TLVT_OBJECT = 0xA000;
inline constexpr unsigned short TLVT_KIND_MASK = 0xF000;

inline constexpr unsigned short TLVF_FORMAT_MASK = 0x0FFF;
inline constexpr unsigned short TLVF_DECIMALS = 0x000F;
inline constexpr unsigned short TLVF_EXPONENT = 0x0200;
inline constexpr unsigned short TLVF_GROUPING = 0x0400;

// The longest text a value holds (its buffer keeps a terminating zero within 16 bits).
inline constexpr unsigned long TL_MAX_VALUE_TEXT = 65534;

// Deletes a non-null CTLObject through its virtual destructor.
void _del_tl_object(void* object);

#pragma pack(push, 1)
class CTLValue {
 public:
  enum class Operation { Add, Subtract, Multiply, Divide };

  CTLValue();
  CTLValue(int value);
  CTLValue(const double& value);
  CTLValue(const long long& value);
  // length -1: up to the terminating zero.
  CTLValue(const char* text, unsigned long length);
  CTLValue(const CTLValue& other);
  ~CTLValue();

  CTLValue& operator=(const CTLValue& other);
  CTLValue& operator=(int value);
  CTLValue& operator=(const double& value);
  CTLValue& operator=(const long long& value);
  CTLValue& operator=(const char* text);
  // A shared pointer without release function.
  CTLValue& operator=(void* pointer);
  // A shared object, deleted when the last copy lets go.
  CTLValue& operator=(CTLObject* object);

  void SetLong(int value);
  void SetDouble(const double& value);
  void SetLongLong(const long long& value);
  // length -1: up to the terminating zero. A null text or one above TL_MAX_VALUE_TEXT bytes
  // leaves the value null.
  void SetString(const char* text, unsigned long length);
  // A copy of length bytes (zeros for null data); length 0 gives an empty memo.
  void SetMemo(void* data, unsigned long length);
  void SetPointer(const void* pointer, void (*release)(void*));
  void SetObject(CTLObject* object);
  // A value of the kind in type (format bits dropped) from raw data; 1 when a non-null value was
  // stored, 0 otherwise. Lengths shorter than a number's size, negative memo lengths and memos
  // above 65,535 bytes are refused (the value is null).
  int BuildValue(unsigned short type, const void* data, int length);

  // Frees what the value owns or shares; the value is null with no format bits.
  void Release();
  void Empty() { Release(); }
  void SetNull() { Release(); }
  // Zeroes the record without releasing anything: for storage that holds no value yet.
  void EmptyValue();
  // type word := (type word AND NOT mask) OR (format AND mask), within the low 12 bits.
  void SetOutputFormat(unsigned short format, unsigned short mask);

  unsigned short GetType() const { return m_nType; }
  unsigned short GetKind() const { return m_nType & TLVT_KIND_MASK; }
  bool IsNull() const;
  bool IsString() const;
  // Bytes of a text or non-empty memo; 18 for everything else.
  int GetDataLength() const;
  // Memo or long text: its buffer and length; other non-null values: the data bytes, length -1;
  // null values: null, length -1.
  const void* GetDataBuffer(int& length) const;
  const void* GetPointer() const;
  CTLObject* GetObject() const;
  // The text form; "NUL" for null and shared values, "" for an empty short text.
  CString GetString() const;

  int GetLong() const;
  void toData(int& value) const { value = GetLong(); }
  double GetDouble() const;
  void toData(double& value) const { value = GetDouble(); }
  long long GetLongLong() const;
  // The low 32 bits of a non-null integer, sign-extended; -2147483648 otherwise.
  long long GetDateTime() const;
  TLLong GetTLLong() const;
  void toData(TLLong& value) const { value = GetTLLong(); }

  // A long text copies itself into buffer; a short text appends its whole 8-byte area. Returns
  // the buffer's length.
  int GetStringBuffer(TLStaticBuffer& buffer) const;
  // Zero-fills size bytes of destination, then copies the start of a text or memo.
  void CopyStringBuffer(char* destination, int size) const;
  // The text form of a number of the kind in type, formatted by type's low bits; "" for any
  // other kind or null data.
  static CString DataToString(unsigned short type, const void* data);

  // The sort order: nulls first; otherwise the other value's kind chooses the comparison.
  int Compare(const CTLValue& other) const;
  int Compare(int value) const;
  int Compare(long long value) const;
  int Compare(const double& value) const;
  // length -1: up to the terminating zero.
  int Compare(const char* text, unsigned long length) const;
  int Compare(const TLStaticBuffer& buffer) const;
  // memcmp over the shorter length, then the longer buffer is greater.
  static int CompareBuffer(void* a, int lengthA, void* b, int lengthB);

  CTLValue& operator+=(const CTLValue& other);
  CTLValue& operator-=(const CTLValue& other);
  CTLValue& operator*=(const CTLValue& other);
  CTLValue& operator/=(const CTLValue& other);
  CTLValue& operator+=(int value);
  CTLValue& operator-=(int value);
  CTLValue& operator*=(int value);
  CTLValue& operator/=(int value);
  CTLValue& operator+=(const double& value);
  CTLValue& operator-=(const double& value);
  CTLValue& operator*=(const double& value);
  CTLValue& operator/=(const double& value);
  CTLValue& operator+=(const long long& value);
  CTLValue& operator-=(const long long& value);
  CTLValue& operator*=(const long long& value);
  CTLValue& operator/=(const long long& value);
  // Replaces a non-null value by its text form, then appends text.
  CTLValue& operator+=(const char* text);
  // Appends to a text; other kinds are unchanged.
  void AddString(const char* text);

  // Stores or loads the value by the archive's mode. A memo is stored cut at its first 4,096
  // bytes (a limit of the format). Pointer and object values are stored as their 8 data bytes
  // but load as null values: a stored address means nothing in another process.
  void Serialize(CTLArchive& archive);

 private:
  static constexpr unsigned long kShortTextMax = 7;
  static constexpr unsigned long kWholeText = static_cast<unsigned long>(-1);

  static bool IsSharedKind(unsigned short kind);
  // The kinds the setters make; others count as not null and convert to nothing.
  static bool IsKnownKind(unsigned short kind);

  // The data bytes are unaligned inside the packed record: copy in and out.
  template <class T>
  T Load() const {
    static_assert(sizeof(T) <= sizeof m_data);
    T value;
    std::memcpy(&value, m_data, sizeof value);
    return value;
  }
  template <class T>
  void Store(const T& value) {
    static_assert(sizeof(T) <= sizeof m_data);
    std::memcpy(m_data, &value, sizeof value);
  }
  TLStaticBuffer LongText() const;
  CTLStaticBufferStruct Memo() const;
  TLSharedHolder* Holder() const;
  // The bytes and length of a text kind.
  const char* TextBytes(unsigned long& length) const;
  // The zero-terminated bytes a text or memo is read from as a number; null for other kinds.
  const char* NumberText() const;
  // Stores a released value's text, short or long by length; false (still null) when refused.
  bool StoreText(const char* text, unsigned long length);
  void CopyFrom(const CTLValue& other);
  void ShareHolder(unsigned short type, TLSharedHolder* holder);
  void StoreTo(CTLArchive& archive) const;
  void LoadFrom(CTLArchive& archive);

  CTLValue& Apply(Operation op, const CTLValue& other);
  CTLValue& Apply(Operation op, int value);
  CTLValue& Apply(Operation op, long long value);
  CTLValue& Apply(Operation op, double value);
  // The number's text appended to a text value, formatted with the text's format bits.
  void AppendNumber(unsigned short kind, const void* number);
  // A number result of this value's arithmetic, keeping its format bits.
  template <class Number>
  void StoreResult(Number value);

  unsigned short m_nType;
  unsigned char m_data[16];
};
#pragma pack(pop)

static_assert(sizeof(CTLValue) == 18, "a typed value is a packed 2-byte type word + 16 bytes");

}  // namespace pendrel
