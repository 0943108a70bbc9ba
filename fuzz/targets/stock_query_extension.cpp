#include "FuzzTarget.h"

#include "Trade/GUI_Layer/View/PTWT/StockQueryExtension.h"

#include <cstdlib>

// The extension texts of a stock query's reply (UTF-8): bytes up to the first line feed are its
// "extend_data", the rest its "svr_extend_data". Every market comes from a distinct "s<i>" item of
// the text with at least four fields, so a huge "dup" never makes more markets than the text has
// items.
QOVAN_FUZZ_TARGET(stock_query_extension)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = text.indexOf(u'\n');
    const QString extendData = cut < 0 ? QString() : text.left(cut);
    const QString serverData = cut < 0 ? text : text.mid(cut + 1);
    const StockQueryExtension::Reading reading = StockQueryExtension::read(extendData, serverData);
    if (reading.markets.size() > serverData.count(u'&') + 1)
        std::abort();
    // Values come with their carriage returns as line feeds.
    const QString values = QString(serverData).replace(u'\r', u'\n');
    for (const StockQueryExtension::Market& market : reading.markets) {
        if (!values.contains(market.market) || !values.contains(market.name))
            std::abort();
    }
}
