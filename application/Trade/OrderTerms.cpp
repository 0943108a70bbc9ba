#include "Trade/OrderTerms.h"

#include "Trade/CTradeDataTableNew.h"
#include "Trade/TradeColumnId.h"
#include "Trade/TradeReqType.h"
#include "Trade/TradeRequestTerms.h"

#include <cmath>

namespace {

constexpr double PriceTolerance = 0.0005;
constexpr double AmountTolerance = 0.5;

// A purchase's row says "买", or "申购" for a new share's subscription; a sale's says "卖".
OrderTerms::Side sideOfRow(const QString& text)
{
    if (text.contains(QStringLiteral("卖")))
        return OrderTerms::Side::Sell;
    if (text.contains(QStringLiteral("买")) || text.contains(QStringLiteral("申购")))
        return OrderTerms::Side::Buy;
    return OrderTerms::Side::Unknown;
}

OrderTerms make(const QString& code, OrderTerms::Side side, const QString& price, const QString& amount)
{
    bool priceOk = false;
    bool amountOk = false;
    OrderTerms terms{code.trimmed(), side, price.toDouble(&priceOk), amount.toDouble(&amountOk), false};
    terms.readable = priceOk && amountOk && std::isfinite(terms.price) && std::isfinite(terms.amount);
    return terms;
}

} // namespace

OrderTerms OrderTerms::ofOrder(int reqType, const TradeRequestTerms& terms)
{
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
    return readable && other.readable && side != Side::Unknown && side == other.side && !code.isEmpty()
           && code == other.code && std::fabs(price - other.price) <= PriceTolerance
           && std::fabs(amount - other.amount) <= AmountTolerance;
}
