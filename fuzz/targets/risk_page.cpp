#include "FuzzTarget.h"

#include "Trade/GUI_Layer/WindowController/RiskTest/RiskPageReader.h"

#include <cstdlib>

// What the broker sends the risk-assessment window. The first byte picks: even, a command reply's
// "l_data" lines (UTF-8) and its "data" as an assessment page and as a page text; odd, an address
// the page navigates to (UTF-8), read as a link, with the script its function would get. A page
// never outgrows its limit and never runs past its first "</html>"; a script is only ever made for
// a callable name.
QOVAN_FUZZ_TARGET(risk_page)
{
    if (size == 0)
        return;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    if (data[0] % 2 == 0) {
        const QVariantMap values = RiskPageReader::replyValues(text);
        const QString pageData = values.value(QStringLiteral("data"), text).toString();
        if (const std::optional<QByteArray> page = RiskPageReader::pageOf(pageData)) {
            const qsizetype end = page->indexOf("</html>");
            if (page->size() > RiskPageReader::MaxPageBytes || (end >= 0 && end + 7 != page->size()))
                std::abort();
        }
        RiskPageReader::decodedText(pageData);
        return;
    }
    const RiskPageReader::Link link = RiskPageReader::readLink(text);
    const QString decoded = RiskPageReader::decodedText(link.text);
    const std::optional<QString> script = RiskPageReader::scriptCall(link.function, RiskPageReader::textArgument(decoded));
    if (script && !RiskPageReader::isCallableName(link.function))
        std::abort();
}
