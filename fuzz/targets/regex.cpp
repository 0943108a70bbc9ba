#include "FuzzTarget.h"

#include "clientinterface/CTLRegExp.h"
#include "util/xml/qv_regex.h"

#include <string>

using namespace pendrel;

// The first byte picks the compile flags, the text up to the first line feed is the pattern and
// the rest the subject: compiled by the library engine and searched, then by CTLRegExp.
QOVAN_FUZZ_TARGET(regex)
{
    if (size == 0) return;
    const int flags = data[0] & (QV_REG_EXTENDED | QV_REG_ICASE | QV_REG_NOSUB | QV_REG_NEWLINE);
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t split = rest.find('\n');
    const std::string pattern = rest.substr(0, split);
    const std::string subject = split == std::string::npos ? std::string() : rest.substr(split + 1);
    qv_regex_t re{};
    if (qv_regcomp(&re, pattern.c_str(), flags) == 0) {
        qv_regmatch_t match[10];
        qv_regexec(&re, subject.c_str(), 10, match, 0);
        qv_regfree(&re);
    }
    CTLRegExp regexp(pattern.c_str());
    for (int found = regexp.Exec(subject.c_str()), walks = 0; found && walks < 16; ++walks) found = regexp.Exec();
}
