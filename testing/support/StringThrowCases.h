#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// A string operation that must throw the standard exception with the standard text and leave
// the string as it was.
template <class Str>
struct StringThrowCase {
  const char* name;
  std::function<void(Str&)> action;
  bool outOfRange;  // std::out_of_range, else std::length_error
  const char* what;
};

// Runs each case on a fresh "hello": checks the exception and its text, and that the string
// still reads "hello".
template <class Str, class TextOf>
void ExpectEachThrowsAndKeepsText(const std::vector<StringThrowCase<Str>>& cases, TextOf textOf) {
  for (const StringThrowCase<Str>& c : cases) {
    Str s("hello");
    try {
      c.action(s);
      ADD_FAILURE() << c.name << ": nothing thrown";
    } catch (const std::out_of_range& e) {
      EXPECT_TRUE(c.outOfRange) << c.name;
      EXPECT_STREQ(e.what(), c.what) << c.name;
    } catch (const std::length_error& e) {
      EXPECT_FALSE(c.outOfRange) << c.name;
      EXPECT_STREQ(e.what(), c.what) << c.name;
    }
    EXPECT_EQ(textOf(s), "hello") << c.name;
  }
}
