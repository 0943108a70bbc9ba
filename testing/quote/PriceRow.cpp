/*
 * Builds a QuoteRecord holding just the stock key and the latest price.
 */
#include "quote/PriceRow.h"

QuoteRecord priceRow(const QString& stockKey, double latest)
{
    QuoteRecord record;
    record.set(5, QuoteValue(stockKey));
    record.set(10, QuoteValue(latest));
    return record;
}
