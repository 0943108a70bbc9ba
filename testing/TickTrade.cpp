#include "TickTrade.h"

QuoteRecord TickTrade::record() const
{
    QuoteRecord row;
    row.set(1, QuoteValue(seconds));
    row.set(10, QuoteValue(price));
    row.set(12, QuoteValue(direction));
    row.set(18, QuoteValue(dealCount));
    row.set(49, QuoteValue(shares));
    if (!stockKey.isEmpty())
        row.set(5, QuoteValue(stockKey));
    return row;
}
