#pragma once
// Chained hash map from text keys (CString; looked up by anything that converts to const char*)
// to values, allocating its nodes and buckets from the pool.
//
// Layout, which fixes the walk order: the hash of a key is h = 5h + b over its bytes as signed
// chars (HashKey); the bucket is h modulo the bucket count. The table starts with 193 buckets
// (made at the first insertion); before an insertion that would make the count exceed the
// bucket count, it grows to the smallest prime of the classic list (53, 97, 193, 389, ...) not
// below count + 1, moving the nodes of each old bucket, head to tail, to the head of their new
// bucket. A new key goes to the head of its bucket. ForEach walks the buckets in ascending
// index, each chain from its head. Keys compare with strcmp (case-sensitive); a null key text
// counts as "". A copy has the same layout, so it walks in the same order; a move hands the
// buckets and nodes over without copying them.
// Thread safety: none; a map belongs to one thread or its owner's lock.

#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "mem/TLAllocator.h"
#include "util/mfcport/CString.h"

namespace pendrel {

// The smallest prime of the classic hash-table list that is not below n (the largest when none).
unsigned long TL_NextHashPrime(unsigned long n);

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap {
 public:
  static constexpr unsigned long kInitialBuckets = 193;

  CMap() = default;
  CMap(const CMap& other) { CopyFrom(other); }
  // Takes the entries, layout and all; the source is left empty, without buckets.
  CMap(CMap&& other) noexcept { Swap(other); }
  CMap& operator=(const CMap& other) {
    if (this != &other) {
      CMap copy(other);
      Swap(copy);
    }
    return *this;
  }
  CMap& operator=(CMap&& other) noexcept {
    if (this != &other) {
      CMap taken(std::move(other));
      Swap(taken);
    }
    return *this;
  }
  ~CMap() { RemoveAll(); }

  // 1 and the value when the key is present; 0 and value unchanged otherwise.
  int Lookup(ARG_KEY key, VALUE& value) const {
    const Node* node = Find(Text(key));
    if (node == nullptr) return 0;
    value = node->value;
    return 1;
  }

  // The stored value, valid until its entry changes; null when the key is absent.
  const VALUE* LookupRef(ARG_KEY key) const {
    const Node* node = Find(Text(key));
    return node != nullptr ? &node->value : nullptr;
  }

  // Stores the value under the key; a present key's value is replaced.
  void SetAt(ARG_KEY key, ARG_VALUE value) {
    const char* text = Text(key);
    if (Node* node = Find(text)) {
      node->value = value;
      return;
    }
    GrowFor(m_nCount + 1);
    Node*& head = m_buckets[BucketOf(text, m_buckets.size())];
    head = NewNode(head, KEY(text), VALUE(value));
    ++m_nCount;
  }

  // 1 when the key was removed, 0 when it was absent.
  int RemoveKey(ARG_KEY key) {
    if (m_buckets.empty()) return 0;
    const char* text = Text(key);
    for (Node** link = &m_buckets[BucketOf(text, m_buckets.size())]; *link != nullptr;
         link = &(*link)->next) {
      if (std::strcmp(Text((*link)->key), text) == 0) {
        Node* node = *link;
        *link = node->next;
        DeleteNode(node);
        --m_nCount;
        return 1;
      }
    }
    return 0;
  }

  // Frees every entry; the bucket count stays.
  void RemoveAll() {
    for (Node*& head : m_buckets) {
      while (head != nullptr) {
        Node* node = head;
        head = node->next;
        DeleteNode(node);
      }
    }
    m_nCount = 0;
  }

  int GetCount() const { return m_nCount; }
  unsigned long GetHashTableSize() const {
    return m_buckets.empty() ? kInitialBuckets : m_buckets.size();
  }

  // visit(const KEY&, const VALUE&) for every entry in walk order; visit must not change the map.
  template <class Visitor>
  void ForEach(Visitor&& visit) const {
    for (const Node* head : m_buckets)
      for (const Node* node = head; node != nullptr; node = node->next)
        visit(node->key, node->value);
  }

 private:
  struct Node {
    Node* next;
    KEY key;
    VALUE value;
  };
  using Buckets = std::vector<Node*, tlallocator<Node*>>;

  static const char* Text(const char* key) { return key != nullptr ? key : ""; }
  static std::size_t BucketOf(const char* text, std::size_t buckets) {
    return static_cast<std::size_t>(HashKey(text) % buckets);
  }

  static Node* NewNode(Node* next, KEY&& key, VALUE&& value) {
    tlallocator<Node> allocator;
    Node* node = allocator.allocate(1);
    try {
      ::new (static_cast<void*>(node)) Node{next, std::move(key), std::move(value)};
    } catch (...) {
      allocator.deallocate(node, 1);
      throw;
    }
    return node;
  }
  static void DeleteNode(Node* node) {
    node->~Node();
    tlallocator<Node>().deallocate(node, 1);
  }

  Node* Find(const char* text) const {
    if (m_buckets.empty()) return nullptr;
    for (Node* node = m_buckets[BucketOf(text, m_buckets.size())]; node != nullptr;
         node = node->next)
      if (std::strcmp(Text(node->key), text) == 0) return node;
    return nullptr;
  }

  // Makes the buckets exist and number at least count (along the prime list).
  void GrowFor(unsigned long count) {
    if (m_buckets.empty()) {
      m_buckets.assign(count > kInitialBuckets ? TL_NextHashPrime(count) : kInitialBuckets,
                       nullptr);
      return;
    }
    if (count <= m_buckets.size()) return;
    Buckets grown(TL_NextHashPrime(count), nullptr);
    for (Node*& head : m_buckets) {
      while (head != nullptr) {
        Node* node = head;
        head = node->next;
        Node*& target = grown[BucketOf(Text(node->key), grown.size())];
        node->next = target;
        target = node;
      }
    }
    m_buckets.swap(grown);
  }

  // Into an empty map; on failure the partial copy is freed and the exception passed on.
  void CopyFrom(const CMap& other) {
    if (other.m_buckets.empty()) return;
    m_buckets.assign(other.m_buckets.size(), nullptr);
    try {
      for (std::size_t i = 0; i < other.m_buckets.size(); ++i) {
        Node** tail = &m_buckets[i];
        for (const Node* node = other.m_buckets[i]; node != nullptr; node = node->next) {
          *tail = NewNode(nullptr, KEY(node->key), VALUE(node->value));
          tail = &(*tail)->next;
          ++m_nCount;
        }
      }
    } catch (...) {
      RemoveAll();
      throw;
    }
  }

  void Swap(CMap& other) noexcept {
    m_buckets.swap(other.m_buckets);
    std::swap(m_nCount, other.m_nCount);
  }

  Buckets m_buckets;
  int m_nCount = 0;
};

}  // namespace pendrel
