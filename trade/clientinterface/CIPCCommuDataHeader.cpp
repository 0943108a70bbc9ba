#include "clientinterface/CIPCCommuDataHeader.h"

#include <cstring>

#include "file/TLLittleEndian.h"
#include "util/CTLLangEncode.h"
#include "util/TLLocalization.h"

void CIPCCommuDataHeader::Write(char* packet, Word word, unsigned int value) {
  pendrel::TL_PutLE32(packet + 4 * word, value);
}

unsigned int CIPCCommuDataHeader::Get(Word word) const {
  return pendrel::TL_GetLE32(reinterpret_cast<const char*>(this) + 4 * word);
}

void CIPCCommuDataHeader::GetTextData(pendrel::CString& text) const {
  const unsigned int section = Get(kTextLength);
  if (section <= static_cast<unsigned int>(LANGUAGE_BYTES)) {
    text.Empty();
    return;
  }
  char language[LANGUAGE_BYTES + 1] = {};
  std::memcpy(language, TextSection(), LANGUAGE_BYTES);
  const char* raw = TextSection() + LANGUAGE_BYTES;
  int length = static_cast<int>(strnlen(raw, section - LANGUAGE_BYTES));
  pendrel::CTLLangEncode sender;
  if (sender.BuildFromString(language) != 0) {
    text = pendrel::CString(raw, length);
    return;
  }
  pendrel::tlstring converted;
  const char* local = pendrel::TL_L10N_InputString(raw, length, converted, sender, 1);
  text = pendrel::CString(local, length);
}
