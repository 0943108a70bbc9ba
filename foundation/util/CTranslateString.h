#pragma once
// The registry of script translators keyed by (from language, to language). It starts with GB to
// Big5 (936 -> 950) and Big5 to GB (950 -> 936). Lookups and registrations take no lock:
// register before other threads translate.

#include <vector>

#include "mem/TLAllocator.h"
#include "util/FastDelegate.h"
#include "util/mfcport/TLBasicString.h"

namespace pendrel {

// (text, length, output) -> translated text; length in: bytes or -1, out: the result's length.
using TranslateFunc = fastdelegate::FastDelegate3<const char*, int&, tlstring&, const char*>;

struct CTranslateKey {
  unsigned int nFrom;
  unsigned int nTo;
};

class CTranslateString {
 public:
  static constexpr unsigned int kBuckets = 17;

  CTranslateString();

  void Register(unsigned int from, unsigned int to, TranslateFunc translator);
  // The pair's translation, or the text unchanged (length untouched) when it has no translator.
  const char* TranslateString(unsigned int from, unsigned int to, const char* text, int& length,
                              tlstring& output) const;

 private:
  struct Entry {
    CTranslateKey key;
    TranslateFunc translator;
  };
  using Bucket = std::vector<Entry, tlallocator<Entry>>;

  const TranslateFunc* Find(unsigned int from, unsigned int to) const;

  Bucket m_buckets[kBuckets];
};

// The registry of the process, made on first use.
CTranslateString& TL_GetTranslateString();
// Sets or replaces the pair's translator; 0.
int RegisterTranslateFunc(unsigned int from, unsigned int to, TranslateFunc translator);
const char* Translate_GbToBig5(const char* text, int& length, tlstring& output);
const char* Translate_Big5ToGb(const char* text, int& length, tlstring& output);

}  // namespace pendrel
