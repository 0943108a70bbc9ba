#pragma once
// The trade server's texts travel as GB18030. The fakes write them from UTF-8 literals through
// iconv directly, not through the library's converters, so a fault there cannot cancel out.

#include <string>

namespace testsupport {

// The GB18030 bytes of a UTF-8 text; an ASCII text comes back unchanged.
std::string Gb18030(const std::string& utf8);

}  // namespace testsupport
