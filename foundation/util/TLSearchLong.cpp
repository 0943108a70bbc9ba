#include "util/TLSearchLong.h"

#include <cstring>

namespace pendrel {

namespace {

// Lower bound of key over low..high; keyAt(i) gives the key of index i.
template <class KeyAt>
int LowerBound(int low, int high, int key, int& position, KeyAt keyAt) {
  if (high < 0) {
    position = 0;
    return -1;
  }
  long long first = low;
  long long last = static_cast<long long>(high) + 1;
  while (first < last) {
    const long long middle = first + (last - first) / 2;
    if (keyAt(static_cast<int>(middle)) < key)
      first = middle + 1;
    else
      last = middle;
  }
  position = static_cast<int>(first);
  return first <= high && keyAt(position) == key ? 1 : 0;
}

}  // namespace

int BinarySearchLong(int low, int high, char* records, int recordSize, int key, int& position) {
  const unsigned short size = static_cast<unsigned short>(recordSize);
  return LowerBound(low, high, key, position, [records, size](int index) {
    int value;
    std::memcpy(&value, records + static_cast<long long>(index) * size, sizeof value);
    return value;
  });
}

int BinarySearchLong(int low, int high, int* values, int key, int& position) {
  return LowerBound(low, high, key, position, [values](int index) { return values[index]; });
}

int SequenSearchLong(int& position, int high, int* values, int key) {
  for (int index = position < 0 ? 0 : position; index <= high; ++index) {
    if (values[index] == key) {
      position = index;
      return 1;
    }
  }
  return 0;
}

}  // namespace pendrel
