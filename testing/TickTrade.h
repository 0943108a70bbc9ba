#pragma once

#include "Deep_Layer/QuoteRecord.h"

#include <QString>

#include <optional>

// One trade as tick lists receive it: time (1), price (10), direction (12: 5 up, 1 down),
// cumulative deal count (18), volume in shares (49) and, when given, the stock key (5) and a
// futures trade's change of open interest (71).
struct TickTrade
{
    double dealCount = 1;
    double shares = 12345;
    int direction = 5;
    double price = 10.5;
    double seconds = 1717380000;  // 10:00 Shanghai time on 3 June 2024
    QString stockKey = QString();
    std::optional<double> openInterestChange = std::nullopt;

    QuoteRecord record() const;

    // Seconds since 1970 of a Shanghai wall time on 3 June 2024.
    static double shanghaiSeconds(int hour, int minute, int second = 0);
};
