#include "FuzzTarget.h"

#include "config/CIniFileEx.h"

#include <string>
#include <utility>
#include <vector>

using namespace pendrel;

namespace {

// The first keys of the text, as (section, key).
struct KeyCollector {
    std::vector<std::pair<CString, CString>> keys;
    bool Collect(int kind, const CString& section, const char* text, int a, int b, int, int)
    {
        if (kind == INI_PARSE_KEY) keys.emplace_back(section, CString(text + a, b - a));
        return keys.size() < 16;
    }
};

}

// INI text whose values hold macros ($(key), $(section|key), ${file|section|key}): every one of
// its first keys read with the macros expanded.
QOVAN_FUZZ_TARGET(ini_macros)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CIniFileEx ini;
    ini.init_dic(text.c_str(), int(text.size()));
    KeyCollector collector;
    CTLIniFile::ParseIni(text.c_str(), int(text.size()), IniParseFunc(&collector, &KeyCollector::Collect), 0);
    for (auto& [section, key] : collector.keys) {
        section.TrimLeft();
        section.TrimRight();
        key.TrimLeft();
        key.TrimRight();
        ini.get_data(section, key, "");
    }
}
