/*
 * Converts text as it crosses the library edge. Input goes from UTF-8 to the descriptor's language
 * code page, then, when due, is translated to the local language. Output runs the same steps in
 * reverse order. The returned pointer may point into output, so it stays valid only until output
 * changes.
 */
#include "util/TLLocalization.h"

#include <cstring>

#include "util/CTLLangEncode.h"
#include "util/CTLSmartBuffer.h"
#include "util/CTranslateString.h"
#include "util/TLCodePage.h"
#include "util/TLLocalLCE.h"

namespace pendrel {

namespace {

// Translation requires flags bit 0, a non-zero local language and a descriptor language that
// differs from it.
bool TranslationDue(const CTLLangEncode& descriptor, unsigned int flags) {
  const int local = GetLocalCodePage();
  return (flags & 1) != 0 && local != 0 && local != descriptor.m_nLanguage;
}

}  // namespace

const char* TL_L10N_InputString(const char* text, int& length, tlstring& output,
                                CTLLangEncode& descriptor, unsigned int flags) {
  const char* current = text;
  if (descriptor.m_nCodePage == static_cast<int>(CPS_UTF8)) {
    TL_MultiStringToMultiString(text, length, output, CPS_UTF8,
                                static_cast<unsigned int>(descriptor.m_nLanguage));
    current = output.c_str();
    length = static_cast<int>(output.size());
  }
  if (TranslationDue(descriptor, flags))
    current = TL_GetTranslateString().TranslateString(
        static_cast<unsigned int>(descriptor.m_nLanguage),
        static_cast<unsigned int>(GetLocalCodePage()), current, length, output);
  // A length that is still negative means nothing measured the text. It is measured here and
  // returned as is, without a copy.
  if (length < 0) {
    length = static_cast<int>(std::strlen(current));
    return current;
  }
  // When nothing replaced the text, it is copied into output, so for a given length the caller
  // always gets output's text.
  if (current != text) return current;
  output.assign(text, static_cast<std::size_t>(length));
  return output.c_str();
}

const char* TL_L10N_OutputString(const char* text, int& length, tlstring& output,
                                 CTLLangEncode* descriptor, unsigned int flags) {
  CTLLangEncode used;
  if (descriptor != nullptr)
    used = *descriptor;
  else
    GetLocalLCE(used);
  const char* current = text;
  if ((flags & 1) != 0 && used.m_nLanguage != GetLocalCodePage())
    current = TL_GetTranslateString().TranslateString(
        static_cast<unsigned int>(GetLocalCodePage()), static_cast<unsigned int>(used.m_nLanguage),
        current, length, output);
  if (used.m_nCodePage == static_cast<int>(CPS_UTF8)) {
    TL_MultiStringToUTF8(current, length, output, static_cast<unsigned int>(used.m_nLanguage));
    current = output.c_str();
    length = static_cast<int>(output.size());
  }
  if (length < 0) length = static_cast<int>(std::strlen(current));
  return current;
}

int TL_L10N_InputMultiString(const char* items, int count, int itemLength, int stride,
                             CTLSmartBuffer& output, CTLLangEncode& descriptor,
                             unsigned int flags) {
  if (items == nullptr || count == 0 || itemLength == 0) return -1;
  const bool fixed = itemLength > 0;
  // Fixed items need a non-negative count and a stride of at least one item, so items cannot
  // overlap.
  if (fixed && (count < 0 || stride < itemLength)) return -1;
  // When neither step is due, nothing is written, not even the closing NUL.
  if (descriptor.m_nCodePage != static_cast<int>(CPS_UTF8) && !TranslationDue(descriptor, flags))
    return 0;
  int largest = 0;
  tlstring converted;
  long long pos = 0;
  for (int index = 0;; ++index) {
    int length;
    long long next;
    if (fixed) {
      if (index >= count) break;
      length = itemLength;
      next = pos + stride;
    } else if (count > 0) {
      if (pos >= count) break;
      // strnlen keeps the scan within count bytes; an item with no NUL before the end is cut
      // there, and next then reaches count.
      length = static_cast<int>(strnlen(items + pos, static_cast<std::size_t>(count - pos)));
      next = pos + length + 1;
    } else {
      if (items[pos] == 0) break;
      length = static_cast<int>(std::strlen(items + pos));
      next = pos + length + 1;
    }
    // converted is reused for every item; its text is appended before the next call overwrites it.
    const char* text = TL_L10N_InputString(items + pos, length, converted, descriptor, flags);
    output.AppendData(text, length, 0);
    output.AppendData("", 1, 0);
    if (length > largest) largest = length;
    pos = next;
  }
  // This extra NUL leaves two NULs after the last item.
  output.AppendData("", 1, 0);
  return largest;
}

}  // namespace pendrel
