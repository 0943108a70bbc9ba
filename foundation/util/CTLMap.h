#pragma once
// A small ordered map held in one pooled array of fixed-size packed records, sorted by a compare
// function and searched by binary search. A record holds the key at its start, zero bytes after
// it and the value pointer in its last 8 bytes (possibly unaligned: always copied bytewise).
// Derived maps set the compare function and own whatever their records point to; they free it
// in BeforeDeleteAt / BeforeRemoveAll and call RemoveAll from their destructors.
// Thread safety: none; a map belongs to one thread or its owner's lock.

#include "file/CTLObject.h"

namespace pendrel {

class CTLMap : public CTLObject {
 public:
  // Record, key, key length: negative when the record sorts before the key, 0 when equal,
  // positive when after.
  using CompareFunction = int (*)(char* record, void* key, int keyLength);

  // Record size (at least 8, the value slot), grow step (the fewest records added each time the
  // array is full; made at least 1). No compare function: a derived class sets it.
  CTLMap(short recordSize, short growStep);
  ~CTLMap() override;
  CTLMap(const CTLMap&) = delete;
  CTLMap& operator=(const CTLMap&) = delete;

  // BeforeRemoveAll, then frees the array; count and capacity 0.
  void RemoveAll();
  // n = 0: whether an array exists. Else capacity + n records, zero-filled, the first
  // min(count, capacity) kept (records cut off go through BeforeDeleteAt); a capacity of 0 or
  // less frees the array. Returns whether an array exists; on allocation failure the map is
  // unchanged and 0 is returned.
  int AllocBuffer(int n);
  // Inserts a record with keyLength bytes of key (at most the key room), zeros, then value, at
  // index (the end when negative or beyond the count), growing when full by the grow step or half
  // the capacity, whichever is more.
  // A null key, or no room to grow, inserts nothing. Returns the count.
  int InsertAt(int index, void* key, int keyLength, void* value);
  // Binary search starting at *hint when it lies within the map, else in the middle. The record
  // or null; *hint (when hint is not null) receives the record's index or the insertion index.
  // With no records the hint is left alone.
  char* FindRecord(void* key, int keyLength, int* hint) const;
  // BeforeDeleteAt with the record, then the following records move down. Returns the count.
  int DeleteAt(int index);
  // The record array (may be null) and its size in bytes (capacity x record size).
  char* GetDataBuffer(int& bytes) const;
  // capacity x record size + GetDataAllocMemory() + 36.
  int GetAllocMemory();
  int GetCount() const { return m_nCount; }

 protected:
  virtual void BeforeRemoveAll();
  virtual void BeforeDeleteAt(char* record);

 public:
  // Bytes held outside the record array.
  virtual int GetDataAllocMemory();

 protected:
  char* RecordAt(int index) const { return m_pData + index * m_nRecordSize; }
  void* GetValue(const char* record) const;
  void SetValue(char* record, void* value) const;
  // keyLength bytes of key (at most the key room), zeros, then value.
  void FillRecord(char* record, const void* key, int keyLength, void* value) const;
  // A zero-filled array of capacity records; null when capacity is 0 or less, the array would
  // pass 2 GiB or the pool has no block.
  char* NewRecordArray(long long capacity) const;
  // Takes data (from NewRecordArray, or null) as the array with count records and frees the old
  // one. The old records go without BeforeDeleteAt: the caller moved or deleted them.
  void AdoptRecords(char* data, int count, int capacity);
  // The typed maps' operations over a search key (as the compare function takes it) and, for
  // StoreValue, the key bytes a new record gets.
  int LookupValue(void* key, int keyLength, void*& value) const;
  void StoreValue(void* key, int keyLength, void* recordKey, int recordKeyLength, void* value);
  void* RemoveValue(void* key, int keyLength);
  // BeforeDeleteAt for every record.
  void BeforeDeleteEach();
  // The key of a record whose key is a pointer (to a text copy).
  static char* KeyPointer(const char* record);
  // The key length of a text key (its length up to the zero byte).
  static int TextLength(const char* text);
  // Inserts a record whose key is a pooled copy of text (CopyText) at index; false, with
  // nothing inserted or left allocated, when a block is missing.
  bool InsertTextCopy(int index, const char* text, void* value);
  // A new pooled copy of text ending with a zero byte (an empty one for null); null when the
  // pool has no block.
  static char* CopyText(const char* text);

  char* m_pData = nullptr;
  int m_nCount = 0;
  int m_nCapacity = 0;
  short m_nGrowStep;
  short m_nRecordSize;
  CompareFunction m_pfnCompare = nullptr;

 private:
  int GrowthStep() const;
};

}  // namespace pendrel
