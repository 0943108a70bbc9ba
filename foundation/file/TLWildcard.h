#pragma once
// The wildcard matchers of the libraries (file searches, bulk file operations, directory
// watches, zip listings, code tables).
//
// A pattern matches the whole name: '*' stands for any run of characters (none included), '?' for
// any one character, every other character for itself; there is no escape character.
// PathMatchSpec and TL_PathMatchSpec compare without regard to ASCII case, TL_StringMatchSpec
// exactly. Thread safety: pure functions.

namespace pendrel {

// True when text matches spec as a whole; equal(specChar, textChar) compares the plain
// characters. Backtracks only to the latest '*', so the cost stays within length(text) x
// length(spec).
template <class Char, class Equal>
bool TL_WildcardMatch(const Char* text, const Char* spec, Equal equal) {
  const Char* star = nullptr;
  const Char* resume = nullptr;
  while (*text != 0) {
    if (*spec == '*') {
      star = spec++;
      resume = text;
    } else if (*spec != 0 && (*spec == '?' || equal(*spec, *text))) {
      ++spec;
      ++text;
    } else if (star != nullptr) {
      spec = star + 1;
      text = ++resume;
    } else {
      return false;
    }
  }
  while (*spec == '*') ++spec;
  return *spec == 0;
}

// 1 when text matches spec, byte by byte and case-sensitive; 0 otherwise and for null arguments.
template <class Char>
long TL_StringMatchSpec(const Char* text, const Char* spec) {
  if (text == nullptr || spec == nullptr) return 0;
  return TL_WildcardMatch(text, spec, [](Char a, Char b) { return a == b; }) ? 1 : 0;
}

// Non-zero when name matches pattern without regard to ASCII case; 0 for null arguments and for
// patterns of 256 characters or more.
int PathMatchSpec(const char* name, const char* pattern);
int TL_PathMatchSpec(const char* name, const char* pattern);

}  // namespace pendrel
