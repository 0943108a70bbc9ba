/*
 * Builds the escape and entity tables as constants, each 16-bit string a compile-time copy of its
 * ASCII literal, so both forms hold the same characters. The getters only hand out these tables.
 * The entity lookups scan the 7-row tables up to their null row, and the character lookup returns
 * the text at the matching row's index, so kCharTexts and kWideCharTexts must keep the rows'
 * order.
 */
#include "util/strutil/TLCharTables.h"

#include <cstddef>

namespace pendrel::__private {
namespace {

// A 16-bit copy of an ASCII literal, made at compile time.
template <std::size_t N>
struct Wide {
  unsigned short text[N];
  // N counts the literal's NUL, so the copy is terminated; bytes pass through unsigned char, so
  // values above 0x7F stay in 0..255.
  constexpr Wide(const char (&narrow)[N]) : text() {
    for (std::size_t i = 0; i < N; ++i) text[i] = static_cast<unsigned char>(narrow[i]);
  }
};

// Aligned with kLetters position by position; kLetters[0] is both the escape marker and the letter
// for '^' itself.
constexpr char kKeys[] = "^=,\r\n-~()[];";
constexpr char kLetters[] = "^ecrnstpPbBa";
constexpr char kCrlf[] = "\r\n";
constexpr char kHtmlSeparators[] = "&;";
constexpr Wide kWideKeys(kKeys);
constexpr Wide kWideLetters(kLetters);
constexpr Wide kWideCrlf(kCrlf);
constexpr Wide kWideHtmlSeparators(kHtmlSeparators);

constexpr Wide kAmp("&amp;");
constexpr Wide kAmpName("amp");
constexpr Wide kAmpText("&");
constexpr Wide kQuot("&quot;");
constexpr Wide kQuotName("quot");
constexpr Wide kQuotText("\"");
constexpr Wide kApos("&#039;");
constexpr Wide kAposName("#039");
constexpr Wide kAposText("'");
constexpr Wide kLt("&lt;");
constexpr Wide kLtName("lt");
constexpr Wide kLtText("<");
constexpr Wide kGt("&gt;");
constexpr Wide kGtName("gt");
constexpr Wide kGtText(">");
constexpr Wide kBlank("&#032;");
constexpr Wide kBlankName("#032");
constexpr Wide kBlankText(" ");

// The one-character texts of the entity table's rows, in its order.
constexpr const char* kCharTexts[] = {"&", "\"", "'", "<", ">", " "};
constexpr const unsigned short* kWideCharTexts[] = {kAmpText.text, kQuotText.text,
                                                    kAposText.text, kLtText.text,
                                                    kGtText.text, kBlankText.text};

// True only when both texts end at the same point with all units equal.
template <class CharT>
bool Same(const CharT* a, const CharT* b) {
  while (*a != 0 && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

template <class CharT>
const CharT* SpecString(const TLHtmlSpecialChar<CharT>* table, CharT ch, int flags) {
  // The quote checks come before the scan, so a clear flag turns a row off. The scan stops at the
  // null entity of the last row, so ch 0 finds nothing.
  if (ch == '"' && (flags & 1) == 0) return nullptr;
  if (ch == '\'' && (flags & 2) == 0) return nullptr;
  for (; table->entity != nullptr; ++table) {
    if (table->character == ch) return table->entity;
  }
  return nullptr;
}

template <class CharT>
const CharT* SpecChar(const TLHtmlSpecialChar<CharT>* table, const CharT* const* texts,
                      const CharT* name) {
  for (int row = 0; table[row].name != nullptr; ++row) {
    // The name is matched against the row's name and the answer is taken from texts at the same
    // row: "lt" at row 3 gives "<".
    if (Same(table[row].name, name)) return texts[row];
  }
  return nullptr;
}

}  // namespace

// The terminating row carries null pointers, which end every scan.
const TLHtmlSpecialChar<char> g_c_html_specialchars[7] = {
    {'&', "&amp;", "amp"},   {'"', "&quot;", "quot"}, {'\'', "&#039;", "#039"},
    {'<', "&lt;", "lt"},     {'>', "&gt;", "gt"},     {' ', "&#032;", "#032"},
    {'\0', nullptr, nullptr}};

const TLHtmlSpecialChar<unsigned short> g_w_html_specialchars[7] = {
    {'&', kAmp.text, kAmpName.text},     {'"', kQuot.text, kQuotName.text},
    {'\'', kApos.text, kAposName.text},  {'<', kLt.text, kLtName.text},
    {'>', kGt.text, kGtName.text},       {' ', kBlank.text, kBlankName.text},
    {0, nullptr, nullptr}};

const char* __get_key_string(Type2Type<char>) { return kKeys; }
const unsigned short* __get_key_string(Type2Type<unsigned short>) { return kWideKeys.text; }
const char* __get_esc_string(Type2Type<char>) { return kLetters; }
const unsigned short* __get_esc_string(Type2Type<unsigned short>) { return kWideLetters.text; }
const char* __get_crlf_string(Type2Type<char>) { return kCrlf; }
const unsigned short* __get_crlf_string(Type2Type<unsigned short>) { return kWideCrlf.text; }
const char* __get_html_sep_tok(Type2Type<char>) { return kHtmlSeparators; }
const unsigned short* __get_html_sep_tok(Type2Type<unsigned short>) {
  return kWideHtmlSeparators.text;
}

const char* __get_html_spec_string(char ch, int flags) {
  return SpecString(g_c_html_specialchars, ch, flags);
}

const unsigned short* __get_html_spec_string(unsigned short ch, int flags) {
  return SpecString(g_w_html_specialchars, ch, flags);
}

const char* __get_html_spec_char(const char* name) {
  return SpecChar(g_c_html_specialchars, kCharTexts, name);
}

const unsigned short* __get_html_spec_char(const unsigned short* name) {
  return SpecChar(g_w_html_specialchars, kWideCharTexts, name);
}

}  // namespace pendrel::__private
