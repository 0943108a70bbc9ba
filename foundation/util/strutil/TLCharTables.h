#pragma once
// Character tables of the caret escape and of HTML entity coding, in char and unsigned short
// (UTF-16) forms with the same characters. Every getter returns a NUL-terminated constant.
// Thread safety: constants only.

#include "util/strutil/Type2Type.h"

namespace pendrel::__private {

// "^=,\r\n-~()[];": the 12 characters the caret escape replaces.
const char* __get_key_string(Type2Type<char>);
const unsigned short* __get_key_string(Type2Type<unsigned short>);
// "^ecrnstpPbBa": the letters that stand for them, position by position.
const char* __get_esc_string(Type2Type<char>);
const unsigned short* __get_esc_string(Type2Type<unsigned short>);
const char* __get_crlf_string(Type2Type<char>);
const unsigned short* __get_crlf_string(Type2Type<unsigned short>);
// "&;": the separators that cut entity names out of text.
const char* __get_html_sep_tok(Type2Type<char>);
const unsigned short* __get_html_sep_tok(Type2Type<unsigned short>);

// One row of the entity table: the character, its entity and the entity's name.
template <class CharT>
struct TLHtmlSpecialChar {
  CharT character;
  const CharT* entity;
  const CharT* name;
};

// '&', double quote, apostrophe, '<', '>' and blank, then a row of zeros and nulls.
extern const TLHtmlSpecialChar<char> g_c_html_specialchars[7];
extern const TLHtmlSpecialChar<unsigned short> g_w_html_specialchars[7];

// The entity for ch, or null when it needs none. '&', '<', '>' and blank always have one; the
// double quote only with flag bit 0, the apostrophe only with flag bit 1.
const char* __get_html_spec_string(char ch, int flags);
const unsigned short* __get_html_spec_string(unsigned short ch, int flags);
// The one-character text an entity name (without '&' and ';') stands for, or null for a name not
// in the table; names compare exactly.
const char* __get_html_spec_char(const char* name);
const unsigned short* __get_html_spec_char(const unsigned short* name);

}  // namespace pendrel::__private
