#pragma once
// In-place sorting of fixed-size records by one key field, and the key comparisons.
//
// The caller fills a QVQuickSort descriptor. Key types: n > 0 a text key of n bytes (at most
// 256), -1 a signed 32-bit integer, -2 a double, -3 a CTLValue, -4 a TLLong; any other type, a
// record size outside 1..1024 or a key that does not fit in the record sorts nothing. The sorts
// use the low and high fields as working storage. Records are moved as bytes.
// Thread safety: none needed; the caller owns the records.

namespace pendrel {

struct QVQuickSort {
  char* m_pData;        // the first record
  short m_nRecordSize;  // bytes per record, at most 1024
  short m_nKeyOffset;   // where the key lies in a record
  short m_nKeyType;     // above
  int m_nLow;           // first record of the range
  int m_nHigh;          // last record of the range (inclusive)
  short m_nFlags;       // bit 0 set: ascending
  short m_nKeyLength;   // set by the sort entry points from the key type
};

// (a, b, n) -> negative when a's key sorts before b's, 0 when equal, positive after.
using QVCompareFunction = int (*)(const char* a, const char* b, short n);

int CompareLong(const char* a, const char* b, short n);
// Equal when the bits are the same or the values differ by less than 1e-10.
int CompareDouble(const char* a, const char* b, short n);
int CompareTLValue(const char* a, const char* b, short n);
// Both keys as doubles, then as CompareDouble.
int CompareTLLong(const char* a, const char* b, short n);
// Unsigned bytes, at most n of them, stopping at a NUL in a.
int CompareString(const char* a, const char* b, short n);

// Quicksort (not stable) in the direction of bit 0 of the flags.
void QovanQuickSort(QVQuickSort* descriptor);
void QvQuickSortAscent(QVQuickSort* descriptor, QVCompareFunction compare);
void QvQuickSortDescend(QVQuickSort* descriptor, QVCompareFunction compare);
// Stable merge sort through a pooled work area.
void QovanMergeSort(QVQuickSort* descriptor);
// work holds at least (high - low + 1) x record size bytes.
void QvMergeSort(QVQuickSort* descriptor, char* work, QVCompareFunction compare);

namespace __private {

struct sort_object {
  char* m_pRecord;
  QVQuickSort* m_pDescriptor;
};

bool long_less_than(const sort_object& a, const sort_object& b);
bool long_bigger_than(const sort_object& a, const sort_object& b);
bool double_less_than(const sort_object& a, const sort_object& b);
bool double_bigger_than(const sort_object& a, const sort_object& b);
// strncmp over the key type's number of bytes.
bool string_less_than(const sort_object& a, const sort_object& b);
bool string_bigger_than(const sort_object& a, const sort_object& b);

}  // namespace __private

}  // namespace pendrel
