/*
 * Turns a TickTrade into a QuoteRecord keyed by the header's field ids, and converts Shanghai wall
 * times on a fixed day to epoch seconds.
 */
#include "TickTrade.h"

#include <QDateTime>
#include <QTimeZone>

QuoteRecord TickTrade::record() const
{
    QuoteRecord row;
    row.set(1, QuoteValue(seconds));
    row.set(10, QuoteValue(price));
    row.set(12, QuoteValue(direction));
    row.set(18, QuoteValue(dealCount));
    row.set(49, QuoteValue(shares));
    // The stock key and the open-interest change are set only when given, so records without them
    // lack those ids entirely.
    if (!stockKey.isEmpty())
        row.set(5, QuoteValue(stockKey));
    if (openInterestChange)
        row.set(71, QuoteValue(*openInterestChange));
    return row;
}

double TickTrade::shanghaiSeconds(int hour, int minute, int second)
{
    // The date is fixed. For example, shanghaiSeconds(10, 0) is 02:00 UTC, which gives 1717380000,
    // the default seconds.
    const QDateTime time(QDate(2024, 6, 3), QTime(hour, minute, second), QTimeZone("Asia/Shanghai"));
    return double(time.toSecsSinceEpoch());
}
