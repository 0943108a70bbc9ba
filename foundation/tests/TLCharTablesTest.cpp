#include "util/strutil/TLCharTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pendrel::__private;

namespace {

std::string Narrow(const unsigned short* wide) {
  std::string result;
  for (; *wide != 0; ++wide) result.push_back(static_cast<char>(*wide));
  return result;
}

std::vector<unsigned short> Wide(const char* ascii) {
  std::vector<unsigned short> result;
  for (; *ascii != '\0'; ++ascii) result.push_back(static_cast<unsigned char>(*ascii));
  result.push_back(0);
  return result;
}

}  // namespace

TEST(TLCharTables, KeyAndLetterStringsInBothWidths) {
  EXPECT_STREQ(__get_key_string(Type2Type<char>()), "^=,\r\n-~()[];");
  EXPECT_STREQ(__get_esc_string(Type2Type<char>()), "^ecrnstpPbBa");
  EXPECT_STREQ(__get_crlf_string(Type2Type<char>()), "\r\n");
  EXPECT_STREQ(__get_html_sep_tok(Type2Type<char>()), "&;");
  EXPECT_EQ(Narrow(__get_key_string(Type2Type<unsigned short>())), "^=,\r\n-~()[];");
  EXPECT_EQ(Narrow(__get_esc_string(Type2Type<unsigned short>())), "^ecrnstpPbBa");
  EXPECT_EQ(Narrow(__get_crlf_string(Type2Type<unsigned short>())), "\r\n");
  EXPECT_EQ(Narrow(__get_html_sep_tok(Type2Type<unsigned short>())), "&;");
}

TEST(TLCharTables, EntityForACharacterDependsOnTheFlags) {
  struct Case {
    char ch;
    int flags;
    const char* entity;
  } cases[] = {
      {'&', 0, "&amp;"},   {'<', 0, "&lt;"},      {'>', 0, "&gt;"},      {' ', 0, "&#032;"},
      {'"', 0, nullptr},   {'"', 1, "&quot;"},    {'"', 2, nullptr},     {'\'', 0, nullptr},
      {'\'', 2, "&#039;"}, {'\'', 3, "&#039;"},   {'a', 3, nullptr},     {'\0', 3, nullptr},
  };
  for (const Case& c : cases) {
    const char* got = __get_html_spec_string(c.ch, c.flags);
    const unsigned short* wide =
        __get_html_spec_string(static_cast<unsigned short>(c.ch), c.flags);
    if (c.entity == nullptr) {
      EXPECT_EQ(got, nullptr) << c.ch << " " << c.flags;
      EXPECT_EQ(wide, nullptr) << c.ch << " " << c.flags;
    } else {
      EXPECT_STREQ(got, c.entity) << c.ch << " " << c.flags;
      ASSERT_NE(wide, nullptr);
      EXPECT_EQ(Narrow(wide), c.entity);
    }
  }
}

TEST(TLCharTables, EntityNamesGiveTheirCharacterExactly) {
  struct Case {
    const char* name;
    const char* text;
  } cases[] = {
      {"amp", "&"}, {"quot", "\""}, {"#039", "'"}, {"lt", "<"},   {"gt", ">"},
      {"#032", " "}, {"AMP", nullptr}, {"am", nullptr}, {"ampx", nullptr}, {"", nullptr},
  };
  for (const Case& c : cases) {
    const char* got = __get_html_spec_char(c.name);
    const unsigned short* wide = __get_html_spec_char(Wide(c.name).data());
    if (c.text == nullptr) {
      EXPECT_EQ(got, nullptr) << c.name;
      EXPECT_EQ(wide, nullptr) << c.name;
    } else {
      EXPECT_STREQ(got, c.text) << c.name;
      ASSERT_NE(wide, nullptr) << c.name;
      EXPECT_EQ(Narrow(wide), c.text) << c.name;
    }
  }
  EXPECT_EQ(g_c_html_specialchars[6].entity, nullptr);
  EXPECT_EQ(g_w_html_specialchars[6].name, nullptr);
}
