#include "util/QVQuickSort.h"

#include <cstring>
#include <vector>

#include "file/CTLValue.h"
#include "file/TLLong.h"
#include "mem/TLAllocator.h"
#include "util/TLDoubleCompare.h"
#include "util/TLMergeSort.h"

namespace pendrel {

namespace {

constexpr int kMaxRecordSize = 1024;
constexpr int kMaxTextKey = 256;
constexpr int kValueKeyLength = 18;

template <class T>
T LoadKey(const char* key) {
  T value;
  std::memcpy(&value, key, sizeof value);
  return value;
}

int CompareDoubles(double a, double b) {
  if (std::memcmp(&a, &b, sizeof a) == 0) return 0;
  return TL_CompareDifference(a - b);
}

struct KeyKind {
  short length;
  QVCompareFunction compare;
};

// The key length and comparison of the descriptor's key type; a null comparison when the
// descriptor sorts nothing.
KeyKind KindOf(const QVQuickSort& descriptor) {
  const short type = descriptor.m_nKeyType;
  KeyKind kind{0, nullptr};
  if (type > 0 && type <= kMaxTextKey)
    kind = {type, &CompareString};
  else if (type == -1)
    kind = {4, &CompareLong};
  else if (type == -2)
    kind = {8, &CompareDouble};
  else if (type == -3)
    kind = {kValueKeyLength, &CompareTLValue};
  else if (type == -4)
    kind = {4, &CompareTLLong};
  const bool fits = descriptor.m_pData != nullptr && descriptor.m_nRecordSize > 0 &&
                    descriptor.m_nRecordSize <= kMaxRecordSize && descriptor.m_nKeyOffset >= 0 &&
                    descriptor.m_nKeyOffset + kind.length <= descriptor.m_nRecordSize;
  if (!fits || descriptor.m_nLow < 0) kind.compare = nullptr;
  return kind;
}

char* RecordAt(const QVQuickSort& descriptor, int index) {
  return descriptor.m_pData + static_cast<long long>(index) * descriptor.m_nRecordSize;
}

const char* KeyAt(const QVQuickSort& descriptor, int index) {
  return RecordAt(descriptor, index) + descriptor.m_nKeyOffset;
}

void SwapRecords(const QVQuickSort& descriptor, int a, int b) {
  char held[kMaxRecordSize];
  const std::size_t size = static_cast<std::size_t>(descriptor.m_nRecordSize);
  std::memcpy(held, RecordAt(descriptor, a), size);
  std::memcpy(RecordAt(descriptor, a), RecordAt(descriptor, b), size);
  std::memcpy(RecordAt(descriptor, b), held, size);
}

// Partitions low..high around the middle record's key and sorts both parts, recursing into the
// smaller one so the depth stays logarithmic. sign 1 ascends, -1 descends.
void QuickSortRange(QVQuickSort* descriptor, QVCompareFunction compare, int sign, short keyLength) {
  const short third = descriptor->m_nKeyType;
  while (descriptor->m_nLow < descriptor->m_nHigh) {
    const int low = descriptor->m_nLow;
    const int high = descriptor->m_nHigh;
    char pivot[kMaxTextKey];
    std::memcpy(pivot, KeyAt(*descriptor, low + (high - low) / 2),
                static_cast<std::size_t>(keyLength));
    int i = low;
    int j = high;
    while (i <= j) {
      while (i <= high && sign * compare(KeyAt(*descriptor, i), pivot, third) < 0) ++i;
      while (j >= low && sign * compare(KeyAt(*descriptor, j), pivot, third) > 0) --j;
      if (i < j) SwapRecords(*descriptor, i, j);
      if (i <= j) {
        ++i;
        --j;
      }
    }
    const bool leftSmaller = j - low < high - i;
    descriptor->m_nLow = leftSmaller ? low : i;
    descriptor->m_nHigh = leftSmaller ? j : high;
    QuickSortRange(descriptor, compare, sign, keyLength);
    descriptor->m_nLow = leftSmaller ? i : low;
    descriptor->m_nHigh = leftSmaller ? high : j;
  }
}

void QuickSort(QVQuickSort* descriptor, QVCompareFunction compare, int sign) {
  if (descriptor == nullptr || compare == nullptr) return;
  const KeyKind kind = KindOf(*descriptor);
  if (kind.compare != nullptr) QuickSortRange(descriptor, compare, sign, kind.length);
}

}  // namespace

int CompareLong(const char* a, const char* b, short) {
  const int x = LoadKey<int>(a);
  const int y = LoadKey<int>(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

int CompareDouble(const char* a, const char* b, short) {
  return CompareDoubles(LoadKey<double>(a), LoadKey<double>(b));
}

int CompareTLValue(const char* a, const char* b, short) {
  return reinterpret_cast<const CTLValue*>(a)->Compare(*reinterpret_cast<const CTLValue*>(b));
}

int CompareTLLong(const char* a, const char* b, short) {
  return CompareDoubles(LoadKey<TLLong>(a).toDouble(), LoadKey<TLLong>(b).toDouble());
}

int CompareString(const char* a, const char* b, short n) {
  for (int i = 0; i < n; ++i) {
    const unsigned char x = static_cast<unsigned char>(a[i]);
    const unsigned char y = static_cast<unsigned char>(b[i]);
    if (x != y) return x - y;
    if (x == 0) return 0;
  }
  return 0;
}

void QovanQuickSort(QVQuickSort* descriptor) {
  if (descriptor == nullptr) return;
  const KeyKind kind = KindOf(*descriptor);
  if (kind.compare == nullptr) return;
  descriptor->m_nKeyLength = kind.length;
  if ((descriptor->m_nFlags & 1) != 0)
    QvQuickSortAscent(descriptor, kind.compare);
  else
    QvQuickSortDescend(descriptor, kind.compare);
}

void QvQuickSortAscent(QVQuickSort* descriptor, QVCompareFunction compare) {
  QuickSort(descriptor, compare, 1);
}

void QvQuickSortDescend(QVQuickSort* descriptor, QVCompareFunction compare) {
  QuickSort(descriptor, compare, -1);
}

void QovanMergeSort(QVQuickSort* descriptor) {
  if (descriptor == nullptr) return;
  const KeyKind kind = KindOf(*descriptor);
  if (kind.compare == nullptr || descriptor->m_nLow >= descriptor->m_nHigh) return;
  descriptor->m_nKeyLength = kind.length;
  std::vector<char, tlallocator<char>> work((static_cast<std::size_t>(descriptor->m_nHigh) + 1) *
                                            descriptor->m_nRecordSize);
  QvMergeSort(descriptor, work.data(), kind.compare);
}

void QvMergeSort(QVQuickSort* descriptor, char* work, QVCompareFunction compare) {
  if (descriptor == nullptr || compare == nullptr) return;
  const KeyKind kind = KindOf(*descriptor);
  if (kind.compare == nullptr) return;
  const short offset = descriptor->m_nKeyOffset;
  const short length = kind.length;
  TL_MergeSortRecords(
      descriptor->m_pData, descriptor->m_nLow, descriptor->m_nHigh, descriptor->m_nRecordSize, work,
      (descriptor->m_nFlags & 1) != 0,
      [=](const char* a, const char* b) { return compare(a + offset, b + offset, length); });
}

namespace __private {

namespace {

const char* KeyOf(const sort_object& object) {
  return object.m_pRecord + object.m_pDescriptor->m_nKeyOffset;
}

int CompareText(const sort_object& a, const sort_object& b) {
  const short type = a.m_pDescriptor->m_nKeyType;
  return std::strncmp(KeyOf(a), KeyOf(b), type > 0 ? static_cast<std::size_t>(type) : 0);
}

}  // namespace

bool long_less_than(const sort_object& a, const sort_object& b) {
  return CompareLong(KeyOf(a), KeyOf(b), 4) < 0;
}

bool long_bigger_than(const sort_object& a, const sort_object& b) {
  return CompareLong(KeyOf(a), KeyOf(b), 4) > 0;
}

bool double_less_than(const sort_object& a, const sort_object& b) {
  return CompareDouble(KeyOf(a), KeyOf(b), 8) < 0;
}

bool double_bigger_than(const sort_object& a, const sort_object& b) {
  return CompareDouble(KeyOf(a), KeyOf(b), 8) > 0;
}

bool string_less_than(const sort_object& a, const sort_object& b) { return CompareText(a, b) < 0; }

bool string_bigger_than(const sort_object& a, const sort_object& b) {
  return CompareText(a, b) > 0;
}

}  // namespace __private

}  // namespace pendrel
