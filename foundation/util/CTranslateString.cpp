#include "util/CTranslateString.h"

#include "util/CTLSingleton.h"
#include "util/TLCodePage.h"

namespace pendrel {

CTranslateString::CTranslateString() {
  Register(CPS_GBK, CPS_BIG5, TranslateFunc(&Translate_GbToBig5));
  Register(CPS_BIG5, CPS_GBK, TranslateFunc(&Translate_Big5ToGb));
}

void CTranslateString::Register(unsigned int from, unsigned int to, TranslateFunc translator) {
  Bucket& bucket = m_buckets[(from + to) % kBuckets];
  for (Entry& entry : bucket) {
    if (entry.key.nFrom == from && entry.key.nTo == to) {
      entry.translator = translator;
      return;
    }
  }
  bucket.push_back(Entry{{from, to}, translator});
}

const TranslateFunc* CTranslateString::Find(unsigned int from, unsigned int to) const {
  for (const Entry& entry : m_buckets[(from + to) % kBuckets])
    if (entry.key.nFrom == from && entry.key.nTo == to) return &entry.translator;
  return nullptr;
}

const char* CTranslateString::TranslateString(unsigned int from, unsigned int to,
                                              const char* text, int& length,
                                              tlstring& output) const {
  const TranslateFunc* translator = Find(from, to);
  if (translator == nullptr || translator->empty()) return text;
  // The translator may overwrite the output while it still reads the text.
  const tlstring hold = text == output.c_str() ? output : tlstring();
  return (*translator)(text, length, output);
}

CTranslateString& TL_GetTranslateString() { return *CTLSingleton<CTranslateString>::Instance(); }

int RegisterTranslateFunc(unsigned int from, unsigned int to, TranslateFunc translator) {
  TL_GetTranslateString().Register(from, to, translator);
  return 0;
}

const char* Translate_GbToBig5(const char* text, int& length, tlstring& output) {
  TL_GbToBig5(text, length, output);
  length = static_cast<int>(output.size());
  return output.c_str();
}

const char* Translate_Big5ToGb(const char* text, int& length, tlstring& output) {
  TL_Big5ToGb(text, length, output);
  length = static_cast<int>(output.size());
  return output.c_str();
}

}  // namespace pendrel
