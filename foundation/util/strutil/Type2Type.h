#pragma once
// Tag that selects the char or the unsigned short (UTF-16) form of a function when no other
// argument carries the character type.

namespace pendrel::__private {

template <class T>
struct Type2Type {
  using OriginalType = T;
};

}  // namespace pendrel::__private
