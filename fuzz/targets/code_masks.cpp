#include "FuzzTarget.h"

#include "Trade/MarketModel.h"
#include "Trade/tools.h"

#include <string>

// The code rules of a broker's login reply against a code: the input up to its first line feed
// is the mask list (or, for a market, its "inclusion|exclusion" rules), the rest the code.
QOVAN_FUZZ_TARGET(code_masks)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const size_t cut = bytes.find('\n');
    const std::string maskList = bytes.substr(0, cut);
    const std::string code = cut == std::string::npos ? std::string() : bytes.substr(cut + 1);
    tools::_mwstrcmp_mask(maskList.c_str(), code.c_str(), ';');
    tools::_mwstrcmp_mask(code.c_str(), maskList.c_str(), ';');

    MarketModel market;
    market.setStrKeyCode(tools::CString2NSstring(maskList.c_str()));
    market.hasKeyCode(tools::CString2NSstring(code.c_str()));
}
