#include "FuzzTarget.h"

#include "Trade/JYHTTPRequestManage.h"
#include "Trade/JYXMLParser.h"

#include <QByteArray>

// A reply of the trade side's web services as the wrapper takes it: re-encoded from a Chinese
// code page and read into attribute dictionaries, and taken as JSON.
QOVAN_FUZZ_TARGET(trade_xml_reply)
{
    const QByteArray reply(reinterpret_cast<const char*>(data), qsizetype(size));
    JYXMLParser(nullptr).xmlParserWithData(reply);
    JYHTTPRequestManage::acceptedJson(reply, "text/html; charset=utf-8");
}
