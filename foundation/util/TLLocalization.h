#pragma once
// Text conversion at the edges of the libraries. Incoming text: from UTF-8 to the language's code
// page and, with flags bit 0, from the sender's script to the local one. Outgoing text the other
// way. Lengths are bytes, -1 meaning up to the NUL; on return they hold the returned text's
// length. The returned pointer is the output's text or the caller's input.

#include "util/mfcport/TLBasicString.h"

namespace pendrel {

class CTLLangEncode;
class CTLSmartBuffer;

const char* TL_L10N_InputString(const char* text, int& length, tlstring& output,
                                CTLLangEncode& descriptor, unsigned int flags);
// descriptor null: the local descriptor.
const char* TL_L10N_OutputString(const char* text, int& length, tlstring& output,
                                 CTLLangEncode* descriptor, unsigned int flags);
// A list of fixed items (itemLength > 0, count items stride bytes apart) or of NUL-terminated
// items (count > 0: within count bytes; count < 0: up to two NULs in a row), each converted as
// TL_L10N_InputString does and appended with a NUL; the list ends with one more NUL. Returns the
// largest converted length, 0 (nothing written) when nothing is due, -1 for bad arguments.
int TL_L10N_InputMultiString(const char* items, int count, int itemLength, int stride,
                             CTLSmartBuffer& output, CTLLangEncode& descriptor,
                             unsigned int flags);

}  // namespace pendrel
