#include "Gb18030Text.h"

#include <iconv.h>

#include <stdexcept>

namespace testsupport {

std::string Gb18030(const std::string& utf8) {
  iconv_t converter = iconv_open("GB18030", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("Gb18030: no converter");
  // GB18030 needs at most four bytes for each UTF-8 character, which takes at least one.
  std::string out(utf8.size() * 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* to = out.data();
  std::size_t outLeft = out.size();
  const std::size_t result = iconv(converter, &in, &inLeft, &to, &outLeft);
  iconv_close(converter);
  if (result == static_cast<std::size_t>(-1)) throw std::invalid_argument("Gb18030: not UTF-8");
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace testsupport
