#include "FuzzTarget.h"

#include "Trade/JYHTTPRequestManage.h"
#include "Trade/JYTradeDateManage.h"

#include <QByteArray>
#include <QStringList>

// A reply of the trading-day calendar service as the calendar takes it: JSON served as
// text/plain, made the year's days ("MMdd" entries after the year), and the previous trading day
// of a few dates and of the first entries.
QOVAN_FUZZ_TARGET(trade_calendar)
{
    const QByteArray reply(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QVariant> json = JYHTTPRequestManage::acceptedJson(reply, "text/plain; charset=utf-8");
    if (!json)
        return;
    const std::optional<QStringList> days = JYTradeDateManage::tradeDatesOfReply(*json, QStringLiteral("2024"));
    QStringList dates{QStringLiteral("20240101"), QStringLiteral("20241231"), QString()};
    if (days)
        dates += days->mid(0, 8);
    for (const QString& date : dates)
        JYTradeDateManage::previousTradeDate(days, date);
}
