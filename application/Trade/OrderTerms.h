#pragma once

#include <QString>

class CTradeDataTable;
struct TradeRequestTerms;

// What tells one order from another among the day's orders: its code, side, price and amount.
// An order and a row of the day's orders are the same order only when all four agree, each read
// in full; a row could still be any order whose terms it does not contradict: a term it cannot
// read, a price written to fewer decimals (rounded or cut), an amount written in lots of 100.
struct OrderTerms
{
    enum class Side { Unknown, Buy, Sell };

    QString code;
    Side side = Side::Unknown;
    double price = 0;
    int priceDecimals = 0;  // as written
    double amount = 0;
    bool codeRead = false;    // digits alone
    bool priceRead = false;   // a number
    bool amountRead = false;  // a number

    static OrderTerms ofOrder(int reqType, const TradeRequestTerms& terms);
    static OrderTerms ofRow(const CTradeDataTable& table, int row);

    bool readInFull() const { return codeRead && side != Side::Unknown && priceRead && amountRead; }
    bool sameOrder(const OrderTerms& other) const;
    // No term read in full on both sides differs, written as either writes it.
    bool couldBe(const OrderTerms& other) const;
};
