/*
 * Reduces an order to its code, side, price and amount, read from the terms of a request being
 * sent or from a row of the broker's order table, and compares two such readings. sameOrder
 * demands every part read and equal within small tolerances. couldBe lets any part that did not
 * read match anything, accepts prices written to different decimals, and accepts amounts written
 * in lots against shares.
 */
#include "Trade/OrderTerms.h"

#include "Trade/CTradeDataTableNew.h"
#include "Trade/TradeColumnId.h"
#include "Trade/TradeReqType.h"
#include "Trade/TradeRequestTerms.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double PriceTolerance = 0.0005;
constexpr double AmountTolerance = 0.5;
constexpr double SharesPerLot = 100;
// Beyond any price a broker writes; keeps the scaled prices within range.
constexpr int MostPriceDecimals = 6;

// A purchase's row says "买", or "申购" for a new share's subscription; a sale's says "卖".
OrderTerms::Side sideOfRow(const QString& text)
{
    if (text.contains(QStringLiteral("卖")))
        return OrderTerms::Side::Sell;
    if (text.contains(QStringLiteral("买")) || text.contains(QStringLiteral("申购")))
        return OrderTerms::Side::Buy;
    return OrderTerms::Side::Unknown;
}

bool isDigits(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

int decimalsOf(const QString& number)
{
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    // Example: "10.5" gives 1, "10" gives 0, and "3.1234567" is capped at 6.
    return point < 0 ? 0 : int(std::min<qsizetype>(number.size() - point - 1, MostPriceDecimals));
}

qint64 scaled(double price, int decimals)
{
    return std::llround(price * std::pow(10.0, decimals));
}

// The finer price, rounded or cut to the coarser one's decimals, is the coarser one.
bool samePriceAsWritten(const OrderTerms& a, const OrderTerms& b)
{
    if (std::fabs(a.price - b.price) <= PriceTolerance)
        return true;
    const bool aCoarser = a.priceDecimals <= b.priceDecimals;
    const OrderTerms& coarse = aCoarser ? a : b;
    const OrderTerms& fine = aCoarser ? b : a;
    // Example: 10.5 (one decimal) against 10.46 (two): step 10, fine 1046, coarse 105. Rounding
    // gives (1046 + 5) / 10 = 105, a match, while cutting gives 104.
    const qint64 step = scaled(1, fine.priceDecimals - coarse.priceDecimals);
    const qint64 fineUnits = scaled(fine.price, fine.priceDecimals);
    const qint64 coarseUnits = scaled(coarse.price, coarse.priceDecimals);
    return (fineUnits + step / 2) / step == coarseUnits || fineUnits / step == coarseUnits;
}

bool sameAmountAsWritten(double a, double b)
{
    // The lot case: 5 against 500 matches, since 5 × 100 = 500, so one side written in lots and
    // the other in shares agree.
    return std::fabs(a - b) <= AmountTolerance || std::fabs(a * SharesPerLot - b) <= AmountTolerance
           || std::fabs(b * SharesPerLot - a) <= AmountTolerance;
}

OrderTerms make(const QString& code, OrderTerms::Side side, const QString& price, const QString& amount)
{
    OrderTerms terms;
    terms.code = code.trimmed();
    terms.side = side;
    // A code counts as read only when its trimmed text is all digits, so an empty code is not
    // read.
    terms.codeRead = isDigits(terms.code);
    terms.price = price.toDouble(&terms.priceRead);
    terms.priceDecimals = decimalsOf(price.trimmed());
    terms.amount = amount.toDouble(&terms.amountRead);
    // A non-finite result counts as not read, just like text that failed to convert.
    terms.priceRead = terms.priceRead && std::isfinite(terms.price);
    terms.amountRead = terms.amountRead && std::isfinite(terms.amount);
    return terms;
}

} // namespace

OrderTerms OrderTerms::ofOrder(int reqType, const TradeRequestTerms& terms)
{
    // Every request type other than SellOrder is taken as a purchase.
    const Side side = reqType == TradeReqType::SellOrder ? Side::Sell : Side::Buy;
    return make(terms.code, side, terms.price, terms.amount);
}

OrderTerms OrderTerms::ofRow(const CTradeDataTable& table, int row)
{
    const auto cell = [&](long column) { return CTradeDataTableNew::GetValueByWtId(table, row, column); };
    return make(cell(TradeColumnId::StockCode), sideOfRow(cell(TradeColumnId::SideText)),
                cell(TradeColumnId::OrderPrice), cell(TradeColumnId::OrderAmount));
}

bool OrderTerms::sameOrder(const OrderTerms& other) const
{
    // Prices and amounts are compared only within the fixed tolerances, with no allowance for
    // decimals or lots.
    return readInFull() && other.readInFull() && side == other.side && code == other.code
           && std::fabs(price - other.price) <= PriceTolerance && std::fabs(amount - other.amount) <= AmountTolerance;
}

bool OrderTerms::couldBe(const OrderTerms& other) const
{
    const bool sides = side == Side::Unknown || other.side == Side::Unknown || side == other.side;
    const bool codes = !codeRead || !other.codeRead || code == other.code;
    const bool prices = !priceRead || !other.priceRead || samePriceAsWritten(*this, other);
    const bool amounts = !amountRead || !other.amountRead || sameAmountAsWritten(amount, other.amount);
    return sides && codes && prices && amounts;
}
