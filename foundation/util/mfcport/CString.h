#pragma once
// CString: the text string of the libraries, bytes in the local multibyte code page, with the
// classic Find / Mid / Trim / Format / GetBuffer operation set on top of the pooled copy-on-write
// string tlstring (util/mfcport/TLBasicString.h), whose sharing, exception and thread rules it
// keeps. The object is one pointer; pass and store it by value.
//
// - Indexes and lengths are int. Text may hold NUL bytes inside the length; operations taking C
//   text arguments, Compare, Find(const char*), SpanIncluding and Mid(int, int) stop at the first
//   NUL.
// - Writable access (SetAt, MakeUpper, MakeLower, MakeReverse, Replace(char, char), Remove,
//   GetBuffer, GetBufferSetLength) makes the text the string's own and unshareable, so a later
//   copy takes its own text; ReleaseBuffer and every other edit end that state.
// - Bad positions throw std::out_of_range, bad lengths std::length_error, with the string
//   unchanged. SetAt outside the text is a caller error that stops the process.

#include <cstdarg>
#include <type_traits>

#include "util/mfcport/TLBasicString.h"

namespace pendrel {

class CString : public TLBasicString<char> {
 public:
  CString() noexcept = default;
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  CString(const TLBasicString<char>& text) : TLBasicString<char>(text) {}
  CString(TLBasicString<char>&& text) noexcept
      : TLBasicString<char>(static_cast<TLBasicString<char>&&>(text)) {}
  // repeat copies of ch; a negative repeat throws std::length_error.
  CString(char ch, int repeat);
  // Null gives the empty string.
  CString(const char* text) : TLBasicString<char>(text) {}
  // Exactly n bytes, NULs included; null or n <= 0 gives the empty string.
  CString(const char* text, int n);
  // UTF-16LE text up to its 0 unit / n units, converted to GBK; null (or n <= 0) gives "".
  CString(const unsigned short* text);
  CString(const unsigned short* text, int n);
  ~CString() = default;

  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(const TLBasicString<char>& text);
  CString& operator=(TLBasicString<char>&& text) noexcept;
  CString& operator=(const char* text);
  CString& operator=(char ch);
  CString& operator+=(const TLBasicString<char>& text);
  CString& operator+=(const char* text);
  CString& operator+=(char ch);

  // Element access of the base string for every index type (an exact match, so the conversion
  // to const char* never competes).
  template <class Index>
    requires std::is_integral_v<Index>
  const char& operator[](Index i) const noexcept {
    return TLBasicString<char>::operator[](static_cast<size_type>(i));
  }
  template <class Index>
    requires std::is_integral_v<Index>
  char& operator[](Index i) {
    return TLBasicString<char>::operator[](static_cast<size_type>(i));
  }

  int GetLength() const noexcept { return static_cast<int>(size()); }
  bool IsEmpty() const noexcept { return empty(); }
  void Empty() { clear(); }
  // Throws std::out_of_range outside 0..length-1.
  char GetAt(int index) const;
  // Requires 0 <= index < length (assertion stop otherwise).
  void SetAt(int index, char ch);
  operator const char*() const noexcept { return c_str(); }

  // strcmp, strcasecmp, strcoll, strcoll (case is not folded) with text.
  int Compare(const char* text) const;
  int CompareNoCase(const char* text) const;
  int Collate(const char* text) const;
  int CollateNoCase(const char* text) const;

  // From first, at most count bytes (count < 0: to the end), cut at the first NUL.
  // first outside 0..length throws std::out_of_range.
  CString Mid(int first, int count) const;
  // From first to the end, NULs kept; first outside 0..length throws std::out_of_range.
  CString Mid(int first) const;
  // The first n bytes; n < 0 or beyond the length gives the whole string.
  CString Left(int n) const;
  // The last n bytes; n < 0 or beyond the length throws std::out_of_range.
  CString Right(int n) const;
  // The leading run of bytes in set / not in set.
  CString SpanIncluding(const char* set) const;
  CString SpanExcluding(const char* set) const;

  // toupper / tolower of each byte (the C library's, in the process locale).
  void MakeUpper();
  void MakeLower();
  // Reverses the bytes (double-byte characters are not kept together).
  void MakeReverse();
  // Remove leading / trailing blank, TAB, CR and LF; repeats of ch; bytes of set.
  void TrimLeft();
  void TrimRight();
  void TrimLeft(char ch);
  void TrimRight(char ch);
  void TrimLeft(const char* set);
  void TrimRight(const char* set);
  // Replaces every oldCh; returns the count.
  int Replace(char oldCh, char newCh);
  // Replaces every occurrence of oldText left to right, never searching inserted text; returns
  // the count. An empty oldText replaces nothing and returns 0.
  int Replace(const char* oldText, const char* newText);
  // Deletes every ch; returns the new length.
  int Remove(char ch);
  // Insert before index; index outside 0..length throws std::out_of_range. Return the new length.
  int Insert(int index, char ch);
  int Insert(int index, const char* text);
  // Deletes up to count bytes at index (count < 0: to the end); index outside 0..length throws
  // std::out_of_range. Returns the new length.
  int Delete(int index, int count);

  // Byte indexes, -1 when absent.
  int Find(char ch) const;
  // start outside 0..length-1 gives -1.
  int Find(char ch, int start) const;
  int ReverseFind(char ch) const;
  // The first byte in set; an empty set gives -1.
  int FindOneOf(const char* set) const;
  // The first occurrence within the C text; an empty text gives 0.
  int Find(const char* text) const;
  // The same from start; an empty text gives start when 0 <= start <= length; start < 0 gives -1.
  int Find(const char* text, int start) const;

  // A writable pointer to at least n bytes of the string's own text, lengthened to n with NULs
  // first when shorter; n < 0 throws std::length_error.
  char* GetBuffer(int n);
  // Sets the length after direct writes: -1 up to the first NUL, else n (lengthening with NULs or
  // cutting); other negative n throw std::length_error. The text is shareable again.
  void ReleaseBuffer(int n = -1);
  // Sets the length to n and returns the writable pointer; n < 0 throws std::length_error.
  char* GetBufferSetLength(int n);

  // Replaces the text by the vsnprintf result. The arguments may point into this string. A
  // result longer than max_size() throws std::length_error (string unchanged); a text the C
  // library cannot format (an encoding error) leaves the string empty.
  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(const char* format, va_list args) __attribute__((format(printf, 2, 0)));

  // From the string resources (util/CStringSource.h): (id, source) assigns the text and returns
  // 1; 0 and the string unchanged when there is none.
  int LoadString(const char* id, const char* source);
  int LoadString(int id, const char* source);
  // (source, id, ...): formats with the resource text as the format; unchanged without one.
  void FormatS(const char* source, const char* id, ...);
  void FormatS(const char* source, int id, ...);
};

// Hash of a C text for hash maps: h = 5 * h + c over its bytes c taken as signed 8-bit values,
// from 0, in 64-bit unsigned arithmetic. Keys that hash alike compare with strcmp.
inline unsigned long HashKey(const char* text) {
  unsigned long h = 0;
  for (; *text != '\0'; ++text) h = 5 * h + static_cast<unsigned long>(static_cast<signed char>(*text));
  return h;
}

}  // namespace pendrel
