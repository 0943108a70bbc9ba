#include "FuzzTarget.h"

#include "util/CTLKey2Value.h"

#include <string>

using namespace pendrel;

// The key-value text of requests and replies, as lines, as URL form and behind a language head.
QOVAN_FUZZ_TARGET(key_value_map)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    const int length = int(text.size());
    CTLKey2Value lines;
    lines.ParseTextLine(text.c_str(), length);
    CTLKey2Value form;
    form.ParseTextURL(text.c_str(), length);
    CTLKey2Value converted;
    converted.ParseFromBuffer(text.data(), length);
}
