#pragma once
// Compact raw array: one pointer to a pooled block holding a 16-bit count, a 16-bit capacity
// and the elements; null until the first insertion.
//
// Elements are moved as bytes and stored by assignment into zero-filled room; no constructor or
// destructor runs, so T is a plain record or a pointer (an owner of pointers deletes the
// objects itself). The counts are 16-bit: the array holds at most 32,767 elements, and an
// insertion into a full array inserts nothing and reports -1. The elements start at
// max(4, alignof(T)) bytes into the block, so they are aligned. Growth: grow by
// max(n, min(count / 2, 4096)) rounded up to a multiple of 8 elements (8, 16, 24, 40, 64, ...).
// Thread safety: none; an array belongs to one thread or its owner's lock.

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "mem/TLAllocator.h"

namespace pendrel {

template <class T>
class CTLArray {
  static_assert(std::is_trivially_copyable_v<T>, "CTLArray moves its elements as bytes");
  static_assert(alignof(T) <= alignof(std::max_align_t), "pooled blocks are not over-aligned");

 public:
  static constexpr int kMaxCount = 32767;

  CTLArray() noexcept = default;
  ~CTLArray() { RemoveAll(); }
  CTLArray(const CTLArray&) = delete;
  CTLArray& operator=(const CTLArray&) = delete;

  // Room for n more elements; false when the count would pass kMaxCount or no block can be had
  // (the array is then unchanged). Nothing to do for n <= 0.
  bool _AllocData(int n) {
    if (n <= 0) return true;
    const int count = GetSize();
    if (count + n > kMaxCount) return false;
    if (m_pBlock != nullptr && count + n <= GetCapacity()) return true;
    int grow = count / 2 < 4096 ? count / 2 : 4096;
    if (grow < n) grow = n;
    int capacity = (count + grow + 7) / 8 * 8;
    if (capacity > kMaxCount) capacity = kMaxCount;
    const unsigned int bytes =
        static_cast<unsigned int>(kHeaderBytes + static_cast<std::size_t>(capacity) * sizeof(T));
    auto* block = static_cast<unsigned char*>(TL_Allocate(bytes));
    if (block == nullptr) return false;
    std::memset(block, 0, bytes);
    if (m_pBlock != nullptr) {
      std::memcpy(block, m_pBlock, kHeaderBytes + static_cast<std::size_t>(count) * sizeof(T));
      TL_Deallocate(m_pBlock, 0);
    }
    m_pBlock = block;
    SetField(kCapacityAt, capacity);
    return true;
  }

  int GetSize() const noexcept { return m_pBlock != nullptr ? Field(kCountAt) : 0; }
  int GetCapacity() const noexcept { return m_pBlock != nullptr ? Field(kCapacityAt) : 0; }

  // index within 0 .. GetSize() - 1.
  T& operator[](int index) noexcept { return Data()[index]; }
  const T& operator[](int index) const noexcept { return Data()[index]; }

  // Inserts before index (the end when index < 0 or > GetSize()); returns the element's index,
  // or -1 when the array is full or no block can be had (nothing inserted).
  int InsertAt(int index, const T& element) {
    const int count = GetSize();
    if (index < 0 || index > count) index = count;
    if (!_AllocData(1)) return -1;
    T* data = Data();
    std::memmove(static_cast<void*>(data + index + 1), static_cast<const void*>(data + index),
                 static_cast<std::size_t>(count - index) * sizeof(T));
    data[index] = element;
    SetField(kCountAt, count + 1);
    return index;
  }
  int Add(const T& element) { return InsertAt(-1, element); }

  // An index outside the count changes nothing.
  void RemoveAt(int index) noexcept {
    const int count = GetSize();
    if (index < 0 || index >= count) return;
    T* data = Data();
    std::memmove(static_cast<void*>(data + index), static_cast<const void*>(data + index + 1),
                 static_cast<std::size_t>(count - index - 1) * sizeof(T));
    SetField(kCountAt, count - 1);
  }

  // Frees the block: the array is empty.
  void RemoveAll() noexcept {
    if (m_pBlock != nullptr) TL_Deallocate(m_pBlock, 0);
    m_pBlock = nullptr;
  }

  // Sets the count to n (0 .. kMaxCount), growing the block when needed; elements that come
  // back into the count keep the bytes they had. False (array unchanged) when no room.
  bool SetSize(int n) {
    if (n < 0 || n > kMaxCount || !_AllocData(n - GetSize())) return false;
    if (m_pBlock != nullptr) SetField(kCountAt, n);
    return true;
  }

 private:
  static constexpr std::size_t kCountAt = 0;
  static constexpr std::size_t kCapacityAt = 2;
  static constexpr std::size_t kHeaderBytes = alignof(T) > 4 ? alignof(T) : 4;

  int Field(std::size_t at) const noexcept {
    short value;
    std::memcpy(&value, m_pBlock + at, sizeof(value));
    return value;
  }
  void SetField(std::size_t at, int value) noexcept {
    const short field = static_cast<short>(value);
    std::memcpy(m_pBlock + at, &field, sizeof(field));
  }
  T* Data() const noexcept { return reinterpret_cast<T*>(m_pBlock + kHeaderBytes); }

  unsigned char* m_pBlock = nullptr;
};

}  // namespace pendrel
