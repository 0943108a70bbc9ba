#pragma once

#include <QString>

// What tells an order among the day's orders when its own answer was lost: the code, the price
// and the amount it was sent with, as text.
struct TradeRequestTerms
{
    QString code;
    QString price;
    QString amount;
};
