#include "FuzzTarget.h"

#include "util/xml/CIniData.h"
#include "util/xml/inifile.h"

#include <string>

using namespace pendrel;

// INI text, loaded by the file object and by the section index, then read back.
QOVAN_FUZZ_TARGET(ini_file)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int length = int(text.size());
    CTLIniFile file;
    file.init_dic(text.c_str(), length);
    file.get_data("main", "key", "");
    CIniData sections;
    sections.ParseFromText(text.c_str(), length);
    sections.GetString("main", "key");
}
