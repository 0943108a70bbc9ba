#include "FuzzTarget.h"

#include "Trade/GUI_Layer/WindowController/RiskTest/Base64_FXCP.h"
#include "Trade/tools.h"

#include <QString>
#include <string>

// Broker texts through the trade tools: the risk-assessment codec in both alphabets, the byte
// repair and GB18030 reading of C texts, the three key-value splitters with the separator pairs
// in use, and the hexadecimal reading of digit texts.
QOVAN_FUZZ_TARGET(trade_text_tools)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Base64_FXCP::decodeBytes(bytes.data(), qsizetype(bytes.size()));
    Base64_FXCP::webSafeDecodeBytes(bytes.data(), qsizetype(bytes.size()));
    tools::_fixCString(bytes.c_str());
    const QString text = tools::CString2NSstring(bytes.c_str());
    static const QString pairs[][2] = {{"\n", "="}, {"&", "="}, {"|", "-"}, {";", "-"}};
    for (const auto& [separator, subSeparator] : pairs) {
        tools::splitString(text, separator, subSeparator);
        tools::splitOppositeString(text, separator, subSeparator);
        tools::splitString2(text, separator, subSeparator);
    }
    tools::getStringHex(text);
}
