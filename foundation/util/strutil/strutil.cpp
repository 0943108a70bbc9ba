/*
 * The blank set of the trims, space, TAB, CR and LF, with a 0-terminated 16-bit copy for unsigned
 * short text.
 */
#include "util/strutil/strutil.h"

namespace pendrel::strutil {
namespace {

constexpr char kBlanks[] = " \t\r\n";
constexpr unsigned short kWideBlanks[] = {' ', '\t', '\r', '\n', 0};

}  // namespace

const char* __get_blank_string(__private::Type2Type<char>) { return kBlanks; }
const unsigned short* __get_blank_string(__private::Type2Type<unsigned short>) {
  return kWideBlanks;
}

}  // namespace pendrel::strutil
