#pragma once
// Thrown by a parse handler to end a key-value parse early; the parser catches it.

#include <exception>

namespace pendrel {

class break_exception : public std::exception {
 public:
  const char* what() const noexcept override { return "break"; }
};

}  // namespace pendrel
