/*
 * Implements the string's out-of-line members, and sends every edit through Splice. Public methods
 * check positions with CheckPos, clamp counts to the text's end with Min, turn null text into a
 * count of 0, and pass Splice the span to replace. Splice either rewrites the block in place or
 * builds a new one through Create, then SetLengthShareable stores the length, the 0 terminator and
 * count 0. Constructors go through Make, Own or Create, copies and assignment pair Share with
 * Release, and writable access goes through Leak and LeakHard. Searches and comparisons only read
 * m_data and never touch the count.
 */
#include "util/mfcport/TLBasicString.h"

#include <cstddef>
#include <new>
#include <stdexcept>

#include "mem/TLAllocator.h"
#include "util/mfcport/TLCharOps.h"

namespace pendrel {

// constinit forces static initialization, so strings built while other files' globals are
// constructed already find the empty representation, with length, capacity and count 0 and a
// CharT() terminator.
template <class CharT>
constinit typename TLBasicString<CharT>::EmptyRep TLBasicString<CharT>::s_empty{};

namespace {

// Clamps a count to what is left of the text: Min(npos, 5 - 2) gives 3.
template <class T>
T Min(T a, T b) {
  return a < b ? a : b;
}

}  // namespace

template <class CharT>
void TLBasicString<CharT>::ThrowOutOfRange(const char* what) {
  throw std::out_of_range(what);
}

template <class CharT>
void TLBasicString<CharT>::ThrowLengthError(const char* what) {
  throw std::length_error(what);
}

template <class CharT>
typename TLBasicString<CharT>::size_type TLBasicString<CharT>::TextLength(const CharT* text) {
  // A null pointer measures 0 characters, which Make and Splice then treat as no text.
  return text == nullptr ? 0 : TLCharOps<CharT>::Length(text);
}

template <class CharT>
typename TLBasicString<CharT>::size_type TLBasicString<CharT>::CheckPos(size_type pos,
                                                                        const char* what) const {
  // pos equal to size() passes, so insert, append and substr may start at the end; only pos >
  // size() throws.
  if (pos > size()) ThrowOutOfRange(what);
  return pos;
}

template <class CharT>
void TLBasicString<CharT>::Free(CharT* data) noexcept {
  // HeadOf steps back over the 20-byte head, giving the block start that TL_Allocate returned.
  TL_Deallocate(HeadOf(data), 0);
}

template <class CharT>
CharT* TLBasicString<CharT>::Create(size_type request, size_type oldCapacity, const char* what) {
  if (request > kMaxSize) ThrowLengthError(what);
  size_type capacity = request;
  // Growth rule: oldCapacity 10 with request 15 gives 20; request 25, or oldCapacity 0, gives
  // exactly the request.
  if (oldCapacity < request && request < 2 * oldCapacity) capacity = Min(2 * oldCapacity, kMaxSize);
  // The + 1 holds the terminator; for char the largest block is 20 + (kMaxSize + 1) = 0x7FFFFFFF
  // bytes, so the cast below keeps every bit.
  const size_type bytes = sizeof(RepHead) + (capacity + 1) * sizeof(CharT);
  void* block = TL_Allocate(static_cast<unsigned int>(bytes));
  if (block == nullptr) throw std::bad_alloc();
  RepHead* head = new (block) RepHead;
  StoreWord(head->length, 0);
  StoreWord(head->capacity, capacity);
  // Count 0 means one owner; the length stays 0 for the caller to set once the characters are
  // written.
  head->count = 0;
  return reinterpret_cast<CharT*>(reinterpret_cast<unsigned char*>(block) + sizeof(RepHead));
}

template <class CharT>
CharT* TLBasicString<CharT>::Own(const CharT* text, size_type n, const char* what) {
  // oldCapacity 0 turns the growth rule off, so the block holds exactly n characters.
  CharT* data = Create(n, 0, what);
  TLCharOps<CharT>::Copy(data, text, n);
  StoreWord(HeadOf(data)->length, n);
  // The terminator is written even for n = 0, so LeakHard's private copy of an empty text still
  // reads as empty.
  data[n] = CharT();
  return data;
}

template <class CharT>
CharT* TLBasicString<CharT>::Make(const CharT* text, size_type n, const char* what) {
  // Null or zero-length text allocates nothing; all such strings share the static empty
  // representation.
  return text == nullptr || n == 0 ? EmptyData() : Own(text, n, what);
}

template <class CharT>
CharT* TLBasicString<CharT>::Clone(CharT* data) {
  // Share reaches this for an unshareable representation; a zero-length text gives the empty
  // representation, not a block.
  return Make(data, LoadWord(HeadOf(data)->length), "basic_string::_S_create");
}

template <class CharT>
TLBasicString<CharT> TLBasicString<CharT>::Concat(const CharT* a, size_type na, const CharT* b,
                                                  size_type nb) {
  TLBasicString result;
  // Tested in this order so na + nb cannot wrap: nb = kMaxSize with na = 1 fails the second test.
  if (nb > kMaxSize || na > kMaxSize - nb) ThrowLengthError("basic_string::append");
  // result starts empty, so Splice allocates exactly na + nb characters and returns their start,
  // unwritten, for the two copies below.
  CharT* to = result.Splice(0, 0, nullptr, na + nb, "basic_string::append");
  TLCharOps<CharT>::Copy(to, a, na);
  TLCharOps<CharT>::Copy(to + na, b, nb);
  return result;
}

template <class CharT>
void TLBasicString<CharT>::SetLengthShareable(size_type n) noexcept {
  // The empty representation is never written, so its length and terminator stay as they are.
  if (m_data == EmptyData()) return;
  RepHead* head = HeadOf(m_data);
  StoreWord(head->length, n);
  m_data[n] = CharT();
  // Every caller holds this block alone (fresh, or count 0 or -1), so storing 0 loses no other
  // owner and only clears an unshareable mark.
  __atomic_store_n(&head->count, 0, __ATOMIC_RELAXED);
}

template <class CharT>
void TLBasicString<CharT>::MarkShareable() noexcept {
  // Only the unshareable mark -1 is cleared; a shared count is left alone.
  if (m_data != EmptyData() && LoadCount(HeadOf(m_data)) < 0)
    __atomic_store_n(&HeadOf(m_data)->count, 0, __ATOMIC_RELAXED);
}

template <class CharT>
void TLBasicString<CharT>::LeakHard() {
  // A shared block (count above 0) or the empty representation is copied first; a block at count 0
  // is already this string's own and is marked in place.
  if (m_data == EmptyData() || LoadCount(HeadOf(m_data)) > 0) {
    // The empty representation is never written, so even an empty text gets its own block.
    CharT* own = Own(m_data, size(), "basic_string::_S_create");
    // Own has already read the old characters, so dropping this string's hold on them is now
    // harmless.
    Release(m_data);
    m_data = own;
  }
  // -1 makes Share clone instead of counting, so writes through the returned pointers never show
  // in copies.
  __atomic_store_n(&HeadOf(m_data)->count, -1, __ATOMIC_RELAXED);
}

template <class CharT>
bool TLBasicString<CharT>::Overlaps(const CharT* text, size_type n) const noexcept {
  // Compares addresses as integers over the whole block, unused capacity and terminator included;
  // src = data() + 2 with any n above 0 overlaps.
  const auto first = reinterpret_cast<std::uintptr_t>(text);
  const auto begin = reinterpret_cast<std::uintptr_t>(m_data);
  const auto end = reinterpret_cast<std::uintptr_t>(m_data + capacity() + 1);
  return first < end && first + n * sizeof(CharT) > begin;
}

template <class CharT>
CharT* TLBasicString<CharT>::Splice(size_type pos, size_type n1, const CharT* src, size_type n2,
                                    const char* what) {
  // A change of nothing returns early and leaves the block, its count and any unshareable mark
  // untouched.
  if (n1 == 0 && n2 == 0) return m_data + pos;
  const size_type oldSize = size();
  // Growth is tested against the room left: oldSize 5, n1 1 and n2 4 grow the text by 3, which
  // must not exceed kMaxSize - 5. The subtraction cannot wrap.
  if (n2 > n1 && n2 - n1 > kMaxSize - oldSize) ThrowLengthError(what);
  const size_type newSize = oldSize - n1 + n2;
  // tail counts the characters after the replaced span: oldSize 10, pos 3, n1 2 and n2 5 give
  // newSize 13 and tail 5.
  const size_type tail = oldSize - pos - n1;
  // own includes count -1, since an unshareable block is held by this string alone.
  const bool own = m_data != EmptyData() && LoadCount(HeadOf(m_data)) <= 0;
  // A shared or empty text cut to nothing switches to the static empty representation instead of
  // allocating.
  if (newSize == 0 && !own) {
    Release(m_data);
    m_data = EmptyData();
    return m_data;
  }
  if (!own || newSize > capacity() || (src != nullptr && Overlaps(src, n2))) {
    // Build the new text beside the old one, so src stays valid while it is read.
    CharT* fresh = Create(newSize, capacity(), what);
    TLCharOps<CharT>::Copy(fresh, m_data, pos);
    if (src != nullptr) TLCharOps<CharT>::Copy(fresh + pos, src, n2);
    TLCharOps<CharT>::Copy(fresh + pos + n2, m_data + pos + n1, tail);
    Release(m_data);
    m_data = fresh;
  } else {
    // The tail moves first to open or close the gap; Move is used because its old and new places
    // can overlap.
    if (n1 != n2) TLCharOps<CharT>::Move(m_data + pos + n2, m_data + pos + n1, tail);
    if (src != nullptr) TLCharOps<CharT>::Copy(m_data + pos, src, n2);
  }
  // Runs on both paths, storing the length and terminator and clearing any -1 mark.
  SetLengthShareable(newSize);
  return m_data + pos;
}

template <class CharT>
TLBasicString<CharT>::TLBasicString(const TLBasicString& other, size_type pos, size_type n)
    : m_data(EmptyData()) {
  other.CheckPos(pos, "basic_string::basic_string");
  // With the default n = npos, Min takes the rest of other's text.
  m_data = Make(other.m_data + pos, Min(n, other.size() - pos), "basic_string::_S_create");
}

template <class CharT>
TLBasicString<CharT>::TLBasicString(const CharT* text)
    : m_data(Make(text, TextLength(text), "basic_string::_S_create")) {}

template <class CharT>
TLBasicString<CharT>::TLBasicString(const CharT* text, size_type n)
    : m_data(Make(text, n, "basic_string::_S_create")) {}

template <class CharT>
TLBasicString<CharT>::TLBasicString(size_type n, CharT c) : m_data(EmptyData()) {
  // n = 0 keeps the shared empty representation and allocates no block.
  if (n == 0) return;
  // Create leaves the length unset: Fill writes the characters and SetLengthShareable the length
  // and terminator.
  m_data = Create(n, 0, "basic_string::_S_create");
  TLCharOps<CharT>::Fill(m_data, n, c);
  SetLengthShareable(n);
}

template <class CharT>
TLBasicString<CharT>& TLBasicString<CharT>::operator=(const TLBasicString& other) {
  if (this != &other) {
    // Share runs first so that, if cloning an unshareable block throws, this string still holds
    // its old text.
    CharT* shared = Share(other.m_data);
    Release(m_data);
    m_data = shared;
  }
  return *this;
}

template <class CharT>
TLBasicString<CharT>& TLBasicString<CharT>::operator=(TLBasicString&& other) noexcept {
  if (this != &other) {
    Release(m_data);
    m_data = other.m_data;
    // The moved-from string keeps the empty representation, so its destructor and any later use
    // stay valid.
    other.m_data = EmptyData();
  }
  return *this;
}

template <class CharT>
TLBasicString<CharT>& TLBasicString<CharT>::assign(const CharT* text, size_type n) {
  // Replacing the whole text through Splice copies a text that points into this string before the
  // old block is released.
  Splice(0, size(), text, text == nullptr ? 0 : n, "basic_string::assign");
  return *this;
}

template <class CharT>
TLBasicString<CharT>& TLBasicString<CharT>::assign(const CharT* text) {
  return assign(text, TextLength(text));
}

template <class CharT>
TLBasicString<CharT>& TLBasicString<CharT>::assign(size_type n, CharT c) {
  if (n > kMaxSize) ThrowLengthError("basic_string::_M_replace_aux");
  // Splice leaves n characters unset at the start, and Fill writes them.
  TLCharOps<CharT>::Fill(Splice(0, size(), nullptr, n, "basic_string::_M_replace_aux"), n, c);
  return *this;
}

template <class CharT>
void TLBasicString<CharT>::resize(size_type n, CharT c) {
  const size_type oldSize = size();
  if (n > kMaxSize) ThrowLengthError("basic_string::resize");
  // n equal to oldSize takes neither branch and changes nothing, not even an unshareable mark.
  if (n > oldSize) {
    // Size 3 resized to 5 with 'x': Splice opens 2 characters at 3, and Fill writes them.
    TLCharOps<CharT>::Fill(Splice(oldSize, 0, nullptr, n - oldSize, "basic_string::resize"),
                           n - oldSize, c);
  } else if (n < oldSize) {
    Splice(n, oldSize - n, nullptr, 0, "basic_string::resize");
  }
}

template <class CharT>
void TLBasicString<CharT>::reserve(size_type n) {
  if (n > kMaxSize) ThrowLengthError("basic_string::reserve");
  const size_type length = size();
  // reserve never cuts: reserve(2) on 5 characters still wants 5.
  const size_type want = n < length ? length : n;
  // Returns when the empty representation needs nothing, or when this string alone holds the block
  // (count 0 or -1) and it is big enough; capacity never shrinks here.
  if (m_data == EmptyData() ? want == 0 : (LoadCount(HeadOf(m_data)) <= 0 && want <= capacity()))
    return;
  // oldCapacity 0 gives exactly want characters, with no doubling.
  CharT* fresh = Create(want, 0, "basic_string::reserve");
  TLCharOps<CharT>::Copy(fresh, m_data, length);
  Release(m_data);
  m_data = fresh;
  SetLengthShareable(length);
}

template <class CharT>
typename TLBasicString<CharT>::const_reference TLBasicString<CharT>::at(size_type i) const {
  if (i >= size()) ThrowOutOfRange("basic_string::at");
  return m_data[i];
}

template <class CharT>
typename TLBasicString<CharT>::reference TLBasicString<CharT>::at(size_type i) {
  if (i >= size()) ThrowOutOfRange("basic_string::at");
  // The index is checked before Leak, so a bad index throws without copying or marking.
  return Leak()[i];
}

template <class CharT>
TLBasicString<CharT>& TLBasicString<CharT>::append(const TLBasicString& text, size_type pos,
                                                   size_type n) {
  text.CheckPos(pos, "basic_string::append");
  // text may be this string itself; Splice then copies the overlapping source into a new block.
  return append(text.data() + pos, Min(n, text.size() - pos));
}

template <class CharT>
TLBasicString<CharT>& TLBasicString<CharT>::append(const CharT* text, size_type n) {
  Splice(size(), 0, text, text == nullptr ? 0 : n, "basic_string::append");
  return *this;
}

template <class CharT>
TLBasicString<CharT>& TLBasicString<CharT>::append(const CharT* text) {
  return append(text, TextLength(text));
}

template <class CharT>
TLBasicString<CharT>& TLBasicString<CharT>::append(size_type n, CharT c) {
  TLCharOps<CharT>::Fill(Splice(size(), 0, nullptr, n, "basic_string::append"), n, c);
  return *this;
}

template <class CharT>
TLBasicString<CharT>& TLBasicString<CharT>::insert(size_type pos, const CharT* text, size_type n) {
  Splice(CheckPos(pos, "basic_string::insert"), 0, text, text == nullptr ? 0 : n,
         "basic_string::insert");
  return *this;
}

template <class CharT>
TLBasicString<CharT>& TLBasicString<CharT>::insert(size_type pos, const CharT* text) {
  return insert(pos, text, TextLength(text));
}

template <class CharT>
TLBasicString<CharT>& TLBasicString<CharT>::insert(size_type pos, size_type n, CharT c) {
  CharT* to = Splice(CheckPos(pos, "basic_string::insert"), 0, nullptr, n,
                     "basic_string::_M_replace_aux");
  TLCharOps<CharT>::Fill(to, n, c);
  return *this;
}

template <class CharT>
TLBasicString<CharT>& TLBasicString<CharT>::erase(size_type pos, size_type n) {
  CheckPos(pos, "basic_string::erase");
  // With the default npos the erase runs to the end; erase(size()) removes nothing.
  Splice(pos, Min(n, size() - pos), nullptr, 0, "basic_string::erase");
  return *this;
}

template <class CharT>
TLBasicString<CharT>& TLBasicString<CharT>::replace(size_type pos, size_type n, const CharT* text,
                                                    size_type n2) {
  CheckPos(pos, "basic_string::replace");
  // Only the replaced span is clamped, not the inserted count: replace(1, 100, "ab", 2) on "hello"
  // gives "hab".
  Splice(pos, Min(n, size() - pos), text, text == nullptr ? 0 : n2, "basic_string::replace");
  return *this;
}

template <class CharT>
TLBasicString<CharT>& TLBasicString<CharT>::replace(size_type pos, size_type n, const CharT* text) {
  return replace(pos, n, text, TextLength(text));
}

template <class CharT>
TLBasicString<CharT>& TLBasicString<CharT>::replace(size_type pos, size_type n, size_type n2,
                                                    CharT c) {
  CheckPos(pos, "basic_string::replace");
  TLCharOps<CharT>::Fill(
      Splice(pos, Min(n, size() - pos), nullptr, n2, "basic_string::_M_replace_aux"), n2, c);
  return *this;
}

template <class CharT>
typename TLBasicString<CharT>::size_type TLBasicString<CharT>::copy(CharT* to, size_type n,
                                                                    size_type pos) const {
  CheckPos(pos, "basic_string::copy");
  // No terminator is added: copy(buf, 10, 3) on "hello" copies "lo" and returns 2.
  const size_type count = Min(n, size() - pos);
  TLCharOps<CharT>::Copy(to, m_data + pos, count);
  return count;
}

template <class CharT>
TLBasicString<CharT> TLBasicString<CharT>::substr(size_type pos, size_type n) const {
  // Checked here so the error names substr; the constructor's own check then passes.
  return TLBasicString(*this, CheckPos(pos, "basic_string::substr"), n);
}

template <class CharT>
int TLBasicString<CharT>::compare(const TLBasicString& other) const noexcept {
  return compare(0, size(), other.data(), other.size());
}

template <class CharT>
int TLBasicString<CharT>::compare(const CharT* text) const {
  return compare(0, size(), text, TextLength(text));
}

template <class CharT>
int TLBasicString<CharT>::compare(size_type pos, size_type n, const CharT* text,
                                  size_type n2) const {
  CheckPos(pos, "basic_string::compare");
  const size_type n1 = Min(n, size() - pos);
  // Only the common prefix is compared; if it is equal, the shorter text comes first, so "abc"
  // against "abcd" gives -1.
  const int order = TLCharOps<CharT>::Compare(m_data + pos, text, Min(n1, n2));
  if (order != 0) return order;
  return n1 < n2 ? -1 : (n1 > n2 ? 1 : 0);
}

template <class CharT>
typename TLBasicString<CharT>::size_type TLBasicString<CharT>::find(const CharT* text,
                                                                    size_type pos,
                                                                    size_type n) const {
  const size_type length = size();
  // pos equal to length is still searched, over zero characters.
  if (pos > length) return npos;
  const CharT* at = TLCharOps<CharT>::Search(m_data + pos, length - pos, text, n);
  return at == nullptr ? npos : static_cast<size_type>(at - m_data);
}

template <class CharT>
typename TLBasicString<CharT>::size_type TLBasicString<CharT>::find(const CharT* text,
                                                                    size_type pos) const {
  return find(text, pos, TextLength(text));
}

template <class CharT>
typename TLBasicString<CharT>::size_type TLBasicString<CharT>::find(CharT c,
                                                                    size_type pos) const noexcept {
  const size_type length = size();
  // pos equal to length returns npos at once, since no character sits there.
  if (pos >= length) return npos;
  const CharT* at = TLCharOps<CharT>::Find(m_data + pos, length - pos, c);
  return at == nullptr ? npos : static_cast<size_type>(at - m_data);
}

template <class CharT>
typename TLBasicString<CharT>::size_type TLBasicString<CharT>::rfind(const CharT* text,
                                                                     size_type pos,
                                                                     size_type n) const {
  const size_type length = size();
  if (n > length) return npos;
  // i starts one past the last allowed start and decrements before use, so it visits Min(pos,
  // length - n) down to 0 without wrapping: length 5, n 2, pos npos checks 3, 2, 1, 0.
  for (size_type i = Min(pos, length - n) + 1; i-- > 0;) {
    if (TLCharOps<CharT>::Compare(m_data + i, text, n) == 0) return i;
  }
  return npos;
}

template <class CharT>
typename TLBasicString<CharT>::size_type TLBasicString<CharT>::rfind(const CharT* text,
                                                                     size_type pos) const {
  return rfind(text, pos, TextLength(text));
}

template <class CharT>
typename TLBasicString<CharT>::size_type TLBasicString<CharT>::rfind(CharT c,
                                                                     size_type pos) const noexcept {
  const size_type length = size();
  // Keeps length - 1 below from wrapping on an empty text.
  if (length == 0) return npos;
  for (size_type i = Min(pos, length - 1) + 1; i-- > 0;) {
    if (m_data[i] == c) return i;
  }
  return npos;
}

template <class CharT>
typename TLBasicString<CharT>::size_type TLBasicString<CharT>::find_first_of(const CharT* set,
                                                                             size_type pos,
                                                                             size_type n) const {
  // pos at or beyond size() skips the loop; each character is looked up among the first n of set.
  for (size_type i = pos; i < size(); ++i) {
    if (TLCharOps<CharT>::Find(set, n, m_data[i]) != nullptr) return i;
  }
  return npos;
}

template <class CharT>
typename TLBasicString<CharT>::size_type TLBasicString<CharT>::find_first_of(const CharT* set,
                                                                             size_type pos) const {
  return find_first_of(set, pos, TextLength(set));
}

template <class CharT>
typename TLBasicString<CharT>::size_type TLBasicString<CharT>::find_last_of(const CharT* set,
                                                                            size_type pos,
                                                                            size_type n) const {
  const size_type length = size();
  if (length == 0) return npos;
  // Starts at the last character or at pos, whichever is lower, and walks down to 0.
  for (size_type i = Min(pos, length - 1) + 1; i-- > 0;) {
    if (TLCharOps<CharT>::Find(set, n, m_data[i]) != nullptr) return i;
  }
  return npos;
}

template <class CharT>
typename TLBasicString<CharT>::size_type TLBasicString<CharT>::find_last_of(const CharT* set,
                                                                            size_type pos) const {
  return find_last_of(set, pos, TextLength(set));
}

template <class CharT>
typename TLBasicString<CharT>::size_type TLBasicString<CharT>::find_first_not_of(
    const CharT* set, size_type pos, size_type n) const {
  // Returns the first index from pos whose character is not among the first n of set.
  for (size_type i = pos; i < size(); ++i) {
    if (TLCharOps<CharT>::Find(set, n, m_data[i]) == nullptr) return i;
  }
  return npos;
}

template <class CharT>
typename TLBasicString<CharT>::size_type TLBasicString<CharT>::find_first_not_of(
    const CharT* set, size_type pos) const {
  return find_first_not_of(set, pos, TextLength(set));
}

template <class CharT>
typename TLBasicString<CharT>::size_type TLBasicString<CharT>::find_last_not_of(
    const CharT* set, size_type pos, size_type n) const {
  const size_type length = size();
  if (length == 0) return npos;
  for (size_type i = Min(pos, length - 1) + 1; i-- > 0;) {
    if (TLCharOps<CharT>::Find(set, n, m_data[i]) == nullptr) return i;
  }
  return npos;
}

template <class CharT>
typename TLBasicString<CharT>::size_type TLBasicString<CharT>::find_last_not_of(
    const CharT* set, size_type pos) const {
  return find_last_not_of(set, pos, TextLength(set));
}

// These two explicit instantiations compile every member, for the two character types the header
// declares extern.
template class TLBasicString<char>;
template class TLBasicString<unsigned short>;

}  // namespace pendrel
