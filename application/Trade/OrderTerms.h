#pragma once

#include <QString>

class CTradeDataTable;
struct TradeRequestTerms;

// What tells one order from another among the day's orders: its code, side, price and amount.
// An order and a row of the day's orders are the same order only when all four agree; a side
// that cannot be read agrees with nothing.
struct OrderTerms
{
    enum class Side { Unknown, Buy, Sell };

    QString code;
    Side side = Side::Unknown;
    double price = 0;
    double amount = 0;
    bool readable = false;  // the price and the amount were numbers

    static OrderTerms ofOrder(int reqType, const TradeRequestTerms& terms);
    static OrderTerms ofRow(const CTradeDataTable& table, int row);

    bool sameOrder(const OrderTerms& other) const;
};
