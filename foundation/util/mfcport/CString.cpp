#include "util/mfcport/CString.h"

#include "util/TLCodePage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "debug/TLDebug.h"
#include "util/CStringSource.h"
#include "util/mfcport/TLCharOps.h"
#include "util/strutil/strutil.h"

namespace pendrel {
namespace {

constexpr const char* kSource = "../../pendrel/util/mfcport/string";

// Index arguments below zero name no position: as unsigned they lie beyond any text.
std::size_t Position(int index) {
  return index < 0 ? TLBasicString<char>::npos : static_cast<std::size_t>(index);
}

}  // namespace

CString::CString(char ch, int repeat) : TLBasicString<char>(Position(repeat), ch) {}

CString::CString(const unsigned short* text) {
  if (text != nullptr) TL_WideStringToMultiString(text, -1, *this, CPS_GBK);
}

CString::CString(const unsigned short* text, int n) {
  if (text != nullptr && n > 0) TL_WideStringToMultiString(text, n, *this, CPS_GBK);
}

CString::CString(const char* text, int n)
    : TLBasicString<char>(text, n > 0 ? static_cast<size_type>(n) : 0) {}

CString& CString::operator=(const TLBasicString<char>& text) {
  TLBasicString<char>::operator=(text);
  return *this;
}

CString& CString::operator=(TLBasicString<char>&& text) noexcept {
  TLBasicString<char>::operator=(static_cast<TLBasicString<char>&&>(text));
  return *this;
}

CString& CString::operator=(const char* text) {
  assign(text);
  return *this;
}

CString& CString::operator=(char ch) {
  assign(1, ch);
  return *this;
}

CString& CString::operator+=(const TLBasicString<char>& text) {
  append(text);
  return *this;
}

CString& CString::operator+=(const char* text) {
  append(text);
  return *this;
}

CString& CString::operator+=(char ch) {
  append(1, ch);
  return *this;
}

char CString::GetAt(int index) const {
  return at(Position(index));
}

void CString::SetAt(int index, char ch) {
  if (index < 0 || index >= GetLength())
    TLAssertStop("nIndex >= 0 && nIndex < GetLength()", kSource, __LINE__, __func__);
  Leak()[index] = ch;
}

int CString::Compare(const char* text) const {
  return std::strcmp(c_str(), text);
}

int CString::CompareNoCase(const char* text) const {
  return strcasecmp(c_str(), text);
}

int CString::Collate(const char* text) const {
  return std::strcoll(c_str(), text);
}

int CString::CollateNoCase(const char* text) const {
  return std::strcoll(c_str(), text);
}

CString CString::Mid(int first, int count) const {
  const size_type from = CheckPos(Position(first), "basic_string::substr");
  size_type n = size() - from;
  if (count >= 0 && static_cast<size_type>(count) < n) n = static_cast<size_type>(count);
  return TLBasicString<char>(c_str() + from, strnlen(c_str() + from, n));
}

CString CString::Mid(int first) const {
  return substr(CheckPos(Position(first), "basic_string::substr"));
}

CString CString::Left(int n) const {
  if (n < 0 || static_cast<size_type>(n) >= size()) return *this;
  return TLBasicString<char>(c_str(), static_cast<size_type>(n));
}

CString CString::Right(int n) const {
  if (n < 0 || static_cast<size_type>(n) > size()) ThrowOutOfRange("basic_string::substr");
  return substr(size() - static_cast<size_type>(n));
}

CString CString::SpanIncluding(const char* set) const {
  return Left(static_cast<int>(std::strspn(c_str(), set)));
}

CString CString::SpanExcluding(const char* set) const {
  return Left(static_cast<int>(std::strcspn(c_str(), set)));
}

void CString::MakeUpper() {
  strutil::makeupper(*this);
}

void CString::MakeLower() {
  strutil::makelower(*this);
}

void CString::MakeReverse() {
  char* text = Leak();
  for (size_type i = 0, j = size(); i + 1 < j; ++i, --j) {
    const char swapped = text[i];
    text[i] = text[j - 1];
    text[j - 1] = swapped;
  }
}

void CString::TrimLeft() {
  strutil::ltrim(*this);
}

void CString::TrimRight() {
  strutil::rtrim(*this, strutil::__get_blank_string(__private::Type2Type<char>()));
}

void CString::TrimLeft(char ch) {
  erase(0, find_first_not_of(ch));
}

void CString::TrimRight(char ch) {
  erase(find_last_not_of(ch) + 1);
}

void CString::TrimLeft(const char* set) {
  erase(0, find_first_not_of(set));
}

void CString::TrimRight(const char* set) {
  strutil::rtrim(*this, set);
}

int CString::Replace(char oldCh, char newCh) {
  return static_cast<int>(strutil::replace(*this, oldCh, newCh));
}

int CString::Replace(const char* oldText, const char* newText) {
  return static_cast<int>(strutil::replace(*this, oldText, newText));
}

int CString::Remove(char ch) {
  const size_type first = find(ch);
  if (first == npos) return GetLength();
  char* text = Leak();
  const size_type n = size();
  size_type kept = first;
  for (size_type i = first; i < n; ++i) {
    if (text[i] != ch) text[kept++] = text[i];
  }
  resize(kept);
  return GetLength();
}

int CString::Insert(int index, char ch) {
  insert(Position(index), 1, ch);
  return GetLength();
}

int CString::Insert(int index, const char* text) {
  insert(Position(index), text);
  return GetLength();
}

int CString::Delete(int index, int count) {
  erase(Position(index), count < 0 ? npos : static_cast<size_type>(count));
  return GetLength();
}

int CString::Find(char ch) const {
  const size_type at = find(ch);
  return at == npos ? -1 : static_cast<int>(at);
}

int CString::Find(char ch, int start) const {
  if (start < 0) return -1;
  const size_type at = find(ch, static_cast<size_type>(start));
  return at == npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const {
  const size_type at = rfind(ch);
  return at == npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const char* set) const {
  const size_type at = find_first_of(set, 0, std::strlen(set));
  return at == npos ? -1 : static_cast<int>(at);
}

int CString::Find(const char* text) const {
  return Find(text, 0);
}

int CString::Find(const char* text, int start) const {
  if (start < 0 || static_cast<size_type>(start) > size()) return -1;
  const char* from = c_str() + start;
  const std::size_t within = strnlen(from, size() - static_cast<size_type>(start));
  const char* found = TLCharOps<char>::Search(from, within, text, std::strlen(text));
  return found == nullptr ? -1 : static_cast<int>(found - c_str());
}

char* CString::GetBuffer(int n) {
  if (n < 0) ThrowLengthError("basic_string::resize");
  if (static_cast<size_type>(n) > size()) resize(static_cast<size_type>(n));
  return Leak();
}

void CString::ReleaseBuffer(int n) {
  if (n < -1) ThrowLengthError("basic_string::resize");
  resize(n == -1 ? strnlen(c_str(), size()) : static_cast<size_type>(n));
  MarkShareable();
}

char* CString::GetBufferSetLength(int n) {
  if (n < 0) ThrowLengthError("basic_string::resize");
  resize(static_cast<size_type>(n));
  return Leak();
}

void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

namespace {

// A copy of the arguments for a second pass, ended however the pass ends.
struct ArgumentsCopy {
  explicit ArgumentsCopy(va_list args) { va_copy(copy, args); }
  ~ArgumentsCopy() { va_end(copy); }
  va_list copy;
};

}  // namespace

void CString::FormatV(const char* format, va_list args) {
  // Most results fit this buffer and are formatted once; longer ones a second time in place.
  char shortText[256];
  ArgumentsCopy again(args);
  const int length = std::vsnprintf(shortText, sizeof(shortText), format, args);
  if (length < 0 && errno == EOVERFLOW) ThrowLengthError("basic_string::resize");
  // Written beside the old text, which the arguments may point into.
  CString result;
  if (length > 0 && static_cast<size_type>(length) < sizeof(shortText)) {
    result.assign(shortText, static_cast<size_type>(length));
  } else if (length > 0) {
    char* text = result.Splice(0, 0, nullptr, static_cast<size_type>(length), "basic_string::resize");
    const int written = std::vsnprintf(text, static_cast<size_type>(length) + 1, format, again.copy);
    if (written < length) result.resize(written < 0 ? 0 : static_cast<size_type>(written));
  }
  swap(result);
}

namespace {

int AssignResource(CString& string, const char* text) {
  if (text == nullptr) return 0;
  string = text;
  return 1;
}

}  // namespace

int CString::LoadString(const char* id, const char* source) {
  return AssignResource(*this, TL_LoadString(id, source));
}

int CString::LoadString(int id, const char* source) {
  return AssignResource(*this, TL_LoadString(id, source));
}

void CString::FormatS(const char* source, const char* id, ...) {
  const char* format = TL_LoadString(id, source);
  if (format == nullptr) return;
  va_list args;
  va_start(args, id);
  FormatV(format, args);
  va_end(args);
}

void CString::FormatS(const char* source, int id, ...) {
  const char* format = TL_LoadString(id, source);
  if (format == nullptr) return;
  va_list args;
  va_start(args, id);
  FormatV(format, args);
  va_end(args);
}

}  // namespace pendrel
