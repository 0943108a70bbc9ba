#pragma once
// The one merge sort of the libraries: stable, and bounded by indexes at every step.
//
// The comparison need not be a strict weak order (values equal within a tolerance, comparisons
// decided by one operand's kind, kinds equal to everything): whatever it answers, each merge
// reads only inside its two runs and writes only inside the work area, so the result is always
// a permutation of the input. For a consistent comparison the result is sorted, equal keys in
// their first order.
// Thread safety: none needed; the caller owns the records and the work area.

#include <cstring>
#include <type_traits>
#include <vector>

#include "mem/TLAllocator.h"

namespace pendrel {

namespace mergesort_detail {

// Merges the sorted runs low..mid and mid + 1..high into work, then copies them back. Records
// are FixedSize bytes when that is not 0 (so each copy is a plain move), else size bytes.
template <std::size_t FixedSize, class Compare>
void MergeRuns(char* records, int low, int mid, int high, int size, char* work, bool ascending,
               Compare& compare) {
  const std::size_t bytes = FixedSize != 0 ? FixedSize : static_cast<std::size_t>(size);
  int left = low;
  int right = mid + 1;
  char* out = work;
  while (left <= mid && right <= high) {
    const char* a = records + static_cast<std::size_t>(left) * bytes;
    const char* b = records + static_cast<std::size_t>(right) * bytes;
    const int order = compare(a, b);
    const bool takeLeft = ascending ? order <= 0 : order >= 0;
    std::memcpy(out, takeLeft ? a : b, bytes);
    out += bytes;
    if (takeLeft)
      ++left;
    else
      ++right;
  }
  const std::size_t leftRest = static_cast<std::size_t>(mid + 1 - left) * bytes;
  std::memcpy(out, records + static_cast<std::size_t>(left) * bytes, leftRest);
  out += leftRest;
  const std::size_t rightRest = static_cast<std::size_t>(high + 1 - right) * bytes;
  std::memcpy(out, records + static_cast<std::size_t>(right) * bytes, rightRest);
  std::memcpy(records + static_cast<std::size_t>(low) * bytes, work,
              static_cast<std::size_t>(high - low + 1) * bytes);
}

template <std::size_t FixedSize, class Compare>
void SortRange(char* records, int low, int high, int size, char* work, bool ascending,
               Compare& compare) {
  if (low >= high) return;
  const int mid = low + (high - low) / 2;
  SortRange<FixedSize>(records, low, mid, size, work, ascending, compare);
  SortRange<FixedSize>(records, mid + 1, high, size, work, ascending, compare);
  MergeRuns<FixedSize>(records, low, mid, high, size, work, ascending, compare);
}

}  // namespace mergesort_detail

// Sorts the records low..high (inclusive) of size bytes each, in place. compare(a, b) gets two
// record pointers inside that range and answers negative, 0 or positive; a merge takes the left
// record while it answers <= 0 (ascending) or >= 0 (descending). work holds at least
// (high - low + 1) * size bytes. A range of one record, or low > high, changes nothing.
template <class Compare>
void TL_MergeSortRecords(char* records, int low, int high, int size, char* work, bool ascending,
                         Compare compare) {
  if (records == nullptr || work == nullptr || low < 0 || size <= 0) return;
  mergesort_detail::SortRange<0>(records, low, high, size, work, ascending, compare);
}

// Sorts items[0, count) of a trivially copyable type with compare(const T&, const T&), through
// a pooled work area (std::bad_alloc when the pool has none, items untouched).
template <class T, class Compare>
void TL_MergeSort(T* items, int count, bool ascending, Compare compare) {
  static_assert(std::is_trivially_copyable_v<T>, "records are moved as bytes");
  if (items == nullptr || count < 2) return;
  std::vector<char, tlallocator<char>> work(static_cast<std::size_t>(count) * sizeof(T));
  auto compareRecords = [&compare](const char* a, const char* b) {
    return compare(*reinterpret_cast<const T*>(a), *reinterpret_cast<const T*>(b));
  };
  mergesort_detail::SortRange<sizeof(T)>(reinterpret_cast<char*>(items), 0, count - 1,
                                         static_cast<int>(sizeof(T)), work.data(), ascending,
                                         compareRecords);
}

}  // namespace pendrel
