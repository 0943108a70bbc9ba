#pragma once
// TLBasicString: the pooled copy-on-write string of the libraries, for char (tlstring, local
// multibyte text) and unsigned short (tlwstring, UTF-16 units). CString derives from tlstring.
// Instances exist for these two character types only (made inside libpendrel).
//
// Representation: one block from the pool (TL_Allocate) holding length (64-bit), capacity
// (64-bit) and a 32-bit count, then capacity + 1 characters with a 0 character at the length. The
// object is one pointer to the first character. The count is 0 for one owner, n for n + 1 owners
// and -1 for "unshareable". One static empty representation serves the empty strings made by
// construction and extraction; it is never counted, never written and never freed.
//
// Copy on write:
// - A copy shares the representation (one atomic increment); a copy of an unshareable one takes
//   a private copy of the text.
// - An edit (assign, append, insert, erase, replace, resize, reserve, clear) first makes the
//   representation the string's own: a new block when it is shared or too small (capacity 2c when
//   the old capacity c is below the need r and r < 2c, else r), in place otherwise. The result is
//   shareable.
// - Writable access (non-const data, operator[], at, front, back, begin, end) makes the
//   representation the string's own, also when empty, and marks it unshareable; the mark lasts
//   until the next edit. Pointers into the characters are valid until the next non-const call.
//
// Errors: positions beyond the text throw std::out_of_range, lengths beyond max_size() throw
// std::length_error, both with the text "basic_string::<operation>" and the string unchanged; an
// exhausted pool throws std::bad_alloc. Null text given to a constructor, assign, append, insert
// or replace counts as empty.
//
// Thread safety: copies of one string may be made, read and destroyed on any threads at once.
// Changing one object while another thread reads or copies that same object needs a lock.

#include <compare>
#include <cstddef>
#include <cstdint>

namespace pendrel {

template <class CharT>
class TLBasicString {
 public:
  using value_type = CharT;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = CharT&;
  using const_reference = const CharT&;
  using pointer = CharT*;
  using const_pointer = const CharT*;
  using iterator = CharT*;
  using const_iterator = const CharT*;
  static constexpr size_type npos = static_cast<size_type>(-1);

  TLBasicString() noexcept : m_data(EmptyData()) {}
  TLBasicString(const TLBasicString& other) : m_data(Share(other.m_data)) {}
  TLBasicString(TLBasicString&& other) noexcept : m_data(other.m_data) {
    other.m_data = EmptyData();
  }
  // Characters pos to pos + n (cut at the end) of other.
  TLBasicString(const TLBasicString& other, size_type pos, size_type n = npos);
  TLBasicString(const CharT* text);
  TLBasicString(const CharT* text, size_type n);
  TLBasicString(size_type n, CharT c);
  ~TLBasicString() { Release(m_data); }

  TLBasicString& operator=(const TLBasicString& other);
  TLBasicString& operator=(TLBasicString&& other) noexcept;
  TLBasicString& operator=(const CharT* text) { return assign(text); }
  TLBasicString& operator=(CharT c) { return assign(1, c); }

  TLBasicString& assign(const TLBasicString& other) { return *this = other; }
  TLBasicString& assign(const CharT* text, size_type n);
  TLBasicString& assign(const CharT* text);
  TLBasicString& assign(size_type n, CharT c);

  size_type size() const noexcept { return LoadWord(HeadOf(m_data)->length); }
  size_type length() const noexcept { return size(); }
  size_type capacity() const noexcept { return LoadWord(HeadOf(m_data)->capacity); }
  bool empty() const noexcept { return size() == 0; }
  // The longest text whose block stays below 2^31 bytes.
  size_type max_size() const noexcept { return kMaxSize; }
  void resize(size_type n, CharT c);
  void resize(size_type n) { resize(n, CharT()); }
  // Room for n characters without a new block; never cuts the text.
  void reserve(size_type n);
  void clear() { Splice(0, size(), nullptr, 0, "basic_string::erase"); }

  const CharT* c_str() const noexcept { return m_data; }
  const CharT* data() const noexcept { return m_data; }
  const_reference operator[](size_type i) const noexcept { return m_data[i]; }
  const_reference at(size_type i) const;
  const_reference front() const noexcept { return m_data[0]; }
  const_reference back() const noexcept { return m_data[size() - 1]; }
  const_iterator begin() const noexcept { return m_data; }
  const_iterator end() const noexcept { return m_data + size(); }
  const_iterator cbegin() const noexcept { return m_data; }
  const_iterator cend() const noexcept { return m_data + size(); }

  // Writable access (see the header comment).
  CharT* data() { return Leak(); }
  reference operator[](size_type i) { return Leak()[i]; }
  reference at(size_type i);
  reference front() { return Leak()[0]; }
  reference back() { return Leak()[size() - 1]; }
  iterator begin() { return Leak(); }
  iterator end() { return Leak() + size(); }

  TLBasicString& operator+=(const TLBasicString& text) { return append(text); }
  TLBasicString& operator+=(const CharT* text) { return append(text); }
  TLBasicString& operator+=(CharT c) { return append(1, c); }
  TLBasicString& append(const TLBasicString& text) { return append(text.data(), text.size()); }
  TLBasicString& append(const TLBasicString& text, size_type pos, size_type n);
  TLBasicString& append(const CharT* text, size_type n);
  TLBasicString& append(const CharT* text);
  TLBasicString& append(size_type n, CharT c);
  void push_back(CharT c) { append(1, c); }
  void pop_back() { erase(size() - 1, 1); }

  TLBasicString& insert(size_type pos, const TLBasicString& text) {
    return insert(pos, text.data(), text.size());
  }
  TLBasicString& insert(size_type pos, const CharT* text, size_type n);
  TLBasicString& insert(size_type pos, const CharT* text);
  TLBasicString& insert(size_type pos, size_type n, CharT c);
  // Removes up to n characters at pos.
  TLBasicString& erase(size_type pos = 0, size_type n = npos);
  TLBasicString& replace(size_type pos, size_type n, const TLBasicString& text) {
    return replace(pos, n, text.data(), text.size());
  }
  TLBasicString& replace(size_type pos, size_type n, const CharT* text, size_type n2);
  TLBasicString& replace(size_type pos, size_type n, const CharT* text);
  TLBasicString& replace(size_type pos, size_type n, size_type n2, CharT c);
  void swap(TLBasicString& other) noexcept {
    CharT* mine = m_data;
    m_data = other.m_data;
    other.m_data = mine;
  }
  // Copies up to n characters from pos to to (no 0 added); returns the number copied.
  size_type copy(CharT* to, size_type n, size_type pos = 0) const;

  TLBasicString substr(size_type pos = 0, size_type n = npos) const;
  int compare(const TLBasicString& other) const noexcept;
  int compare(const CharT* text) const;
  int compare(size_type pos, size_type n, const CharT* text, size_type n2) const;

  size_type find(const CharT* text, size_type pos, size_type n) const;
  size_type find(const CharT* text, size_type pos = 0) const;
  size_type find(const TLBasicString& text, size_type pos = 0) const noexcept {
    return find(text.data(), pos, text.size());
  }
  size_type find(CharT c, size_type pos = 0) const noexcept;
  size_type rfind(const CharT* text, size_type pos, size_type n) const;
  size_type rfind(const CharT* text, size_type pos = npos) const;
  size_type rfind(const TLBasicString& text, size_type pos = npos) const noexcept {
    return rfind(text.data(), pos, text.size());
  }
  size_type rfind(CharT c, size_type pos = npos) const noexcept;
  size_type find_first_of(const CharT* set, size_type pos, size_type n) const;
  size_type find_first_of(const CharT* set, size_type pos = 0) const;
  size_type find_first_of(const TLBasicString& set, size_type pos = 0) const noexcept {
    return find_first_of(set.data(), pos, set.size());
  }
  size_type find_first_of(CharT c, size_type pos = 0) const noexcept { return find(c, pos); }
  size_type find_last_of(const CharT* set, size_type pos, size_type n) const;
  size_type find_last_of(const CharT* set, size_type pos = npos) const;
  size_type find_last_of(const TLBasicString& set, size_type pos = npos) const noexcept {
    return find_last_of(set.data(), pos, set.size());
  }
  size_type find_last_of(CharT c, size_type pos = npos) const noexcept { return rfind(c, pos); }
  size_type find_first_not_of(const CharT* set, size_type pos, size_type n) const;
  size_type find_first_not_of(const CharT* set, size_type pos = 0) const;
  size_type find_first_not_of(const TLBasicString& set, size_type pos = 0) const noexcept {
    return find_first_not_of(set.data(), pos, set.size());
  }
  size_type find_first_not_of(CharT c, size_type pos = 0) const noexcept {
    return find_first_not_of(&c, pos, 1);
  }
  size_type find_last_not_of(const CharT* set, size_type pos, size_type n) const;
  size_type find_last_not_of(const CharT* set, size_type pos = npos) const;
  size_type find_last_not_of(const TLBasicString& set, size_type pos = npos) const noexcept {
    return find_last_not_of(set.data(), pos, set.size());
  }
  size_type find_last_not_of(CharT c, size_type pos = npos) const noexcept {
    return find_last_not_of(&c, pos, 1);
  }

  friend TLBasicString operator+(const TLBasicString& a, const TLBasicString& b) {
    return Concat(a.data(), a.size(), b.data(), b.size());
  }
  friend TLBasicString operator+(const TLBasicString& a, const CharT* b) {
    return Concat(a.data(), a.size(), b, TextLength(b));
  }
  friend TLBasicString operator+(const CharT* a, const TLBasicString& b) {
    return Concat(a, TextLength(a), b.data(), b.size());
  }
  friend TLBasicString operator+(const TLBasicString& a, CharT b) {
    return Concat(a.data(), a.size(), &b, 1);
  }
  friend TLBasicString operator+(CharT a, const TLBasicString& b) {
    return Concat(&a, 1, b.data(), b.size());
  }
  friend bool operator==(const TLBasicString& a, const TLBasicString& b) noexcept {
    return a.size() == b.size() && a.compare(b) == 0;
  }
  friend bool operator==(const TLBasicString& a, const CharT* b) { return a.compare(b) == 0; }
  friend std::strong_ordering operator<=>(const TLBasicString& a, const TLBasicString& b) noexcept {
    return a.compare(b) <=> 0;
  }
  friend std::strong_ordering operator<=>(const TLBasicString& a, const CharT* b) {
    return a.compare(b) <=> 0;
  }

 protected:
  // Replaces the n1 characters at pos (both within the text) by n2 characters, copied from src
  // when given (src may point into this string), else left for the caller to write. Returns the
  // first of them; the representation is then the string's own and shareable. Throws
  // std::length_error(what) beyond max_size(), before any change; does nothing for 0 and 0.
  CharT* Splice(size_type pos, size_type n1, const CharT* src, size_type n2, const char* what);
  // Makes the representation the string's own and unshareable; returns its characters.
  CharT* Leak() {
    if (LoadCount(HeadOf(m_data)) != -1) LeakHard();
    return m_data;
  }
  // Ends writable access: an own representation becomes shareable again.
  void MarkShareable() noexcept;
  // Throws std::out_of_range(what) when pos > size(); returns pos.
  size_type CheckPos(size_type pos, const char* what) const;
  [[noreturn]] static void ThrowOutOfRange(const char* what);
  [[noreturn]] static void ThrowLengthError(const char* what);
  static size_type TextLength(const CharT* text);

 private:
  // Byte-wise 64-bit fields: pooled blocks are only 4-byte aligned.
  struct RepHead {
    unsigned char length[8];
    unsigned char capacity[8];
    int count;
  };
  struct EmptyRep {
    RepHead head;
    CharT terminator;
  };
  static_assert(sizeof(RepHead) == 20 && alignof(RepHead) == 4);
  static constexpr size_type kMaxSize = (0x7FFFFFFFu - sizeof(RepHead)) / sizeof(CharT) - 1;

  static EmptyRep s_empty;

  static CharT* EmptyData() noexcept { return &s_empty.terminator; }
  static RepHead* HeadOf(CharT* data) noexcept {
    return reinterpret_cast<RepHead*>(reinterpret_cast<unsigned char*>(data) - sizeof(RepHead));
  }
  static std::uint64_t LoadWord(const unsigned char* word) noexcept {
    std::uint64_t value;
    __builtin_memcpy(&value, word, sizeof value);
    return value;
  }
  static void StoreWord(unsigned char* word, std::uint64_t value) noexcept {
    __builtin_memcpy(word, &value, sizeof value);
  }
  static int LoadCount(RepHead* head) noexcept {
    return __atomic_load_n(&head->count, __ATOMIC_ACQUIRE);
  }
  static CharT* Share(CharT* data) {
    if (data == EmptyData()) return data;
    RepHead* head = HeadOf(data);
    if (__atomic_load_n(&head->count, __ATOMIC_RELAXED) < 0) return Clone(data);
    __atomic_fetch_add(&head->count, 1, __ATOMIC_RELAXED);
    return data;
  }
  // A sole owner (count 0 or -1) frees without the locked decrement: nobody else can share the
  // representation while its only owner goes away.
  static void Release(CharT* data) noexcept {
    if (data == EmptyData()) return;
    RepHead* head = HeadOf(data);
    if (LoadCount(head) <= 0 || __atomic_fetch_sub(&head->count, 1, __ATOMIC_ACQ_REL) <= 0)
      Free(data);
  }
  static void Free(CharT* data) noexcept;
  // A new unshared representation for request characters (capacity by the growth rule against
  // oldCapacity), length not yet set.
  static CharT* Create(size_type request, size_type oldCapacity, const char* what);
  // A private copy of a representation's text (the empty one when it is empty).
  static CharT* Clone(CharT* data);
  // A new representation holding n characters of text, also for n = 0.
  static CharT* Own(const CharT* text, size_type n, const char* what);
  // The same, or the empty representation for null or no text.
  static CharT* Make(const CharT* text, size_type n, const char* what);
  static TLBasicString Concat(const CharT* a, size_type na, const CharT* b, size_type nb);
  void SetLengthShareable(size_type n) noexcept;
  void LeakHard();
  bool Overlaps(const CharT* text, size_type n) const noexcept;

  CharT* m_data;
};

extern template class TLBasicString<char>;
extern template class TLBasicString<unsigned short>;

using tlstring = TLBasicString<char>;
using tlwstring = TLBasicString<unsigned short>;

}  // namespace pendrel
