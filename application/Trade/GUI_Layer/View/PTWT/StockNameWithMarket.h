#pragma once

#include <QString>

// One market in which a code is listed, with the stock's name there.
struct StockNameWithMarket
{
    QString stkName;
    // Decimal digits that read as a hexadecimal code type ("11").
    QString market;
};
