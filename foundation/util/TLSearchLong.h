#pragma once
// Searches for signed 32-bit keys: binary search over records or an integer array sorted
// ascending, and a forward sequential search. Pure functions over the caller's data.

namespace pendrel {

// The records low..high (inclusive) of recordSize bytes (taken as a 16-bit number) hold their
// key in their first 4 bytes. -1 with position 0 when high < 0; otherwise position is the first
// record whose key is not below key (high + 1 when none) and the result is 1 when that key
// equals key, else 0.
int BinarySearchLong(int low, int high, char* records, int recordSize, int key, int& position);
// The same over values[low..high].
int BinarySearchLong(int low, int high, int* values, int key, int& position);
// Looks for key in values[position..high]: 1 with position at the hit, else 0 with position
// unchanged.
int SequenSearchLong(int& position, int high, int* values, int key);

}  // namespace pendrel
