#include "file/TLWildcard.h"

#include <cstring>

namespace pendrel {

namespace {

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

int PathMatchSpec(const char* name, const char* pattern) {
  if (name == nullptr || pattern == nullptr || strnlen(pattern, 256) >= 256) return 0;
  return TL_WildcardMatch(name, pattern, [](char a, char b) { return FoldAscii(a) == FoldAscii(b); })
             ? 1
             : 0;
}

int TL_PathMatchSpec(const char* name, const char* pattern) { return PathMatchSpec(name, pattern); }

}  // namespace pendrel
