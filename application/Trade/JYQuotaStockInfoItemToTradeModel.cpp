/*
 * Holds the setters of the three texts that keep "" for an empty value, and the index mapping of
 * the five-level books.
 */
#include "Trade/JYQuotaStockInfoItemToTradeModel.h"

#include "Trade/tools.h"

namespace {

QString emptyWhenUnusable(const QString& text)
{
    return tools::isNilOrEmpty(text) ? QStringLiteral("") : text;
}

bool isBookLevel(int level)
{
    return level >= 1 && level <= JYQuotaStockInfoItemToTradeModel::BookLevels;
}

} // namespace

void JYQuotaStockInfoItemToTradeModel::setStrStockMarket(const QString& market)
{
    m_strStockMarket = emptyWhenUnusable(market);
}

void JYQuotaStockInfoItemToTradeModel::setStrXinjia(const QString& price)
{
    m_strXinjia = emptyWhenUnusable(price);
}

void JYQuotaStockInfoItemToTradeModel::setStrZuoshou(const QString& price)
{
    m_strZuoshou = emptyWhenUnusable(price);
}

QString JYQuotaStockInfoItemToTradeModel::levelOf(const Book& book, int level)
{
    // Level 1 is index 0 and level 5 is index 4; level 0 or 6 reads a null text and is never
    // written.
    return isBookLevel(level) ? book[std::size_t(level - 1)] : QString();
}

void JYQuotaStockInfoItemToTradeModel::setLevel(Book& book, int level, const QString& text)
{
    if (isBookLevel(level))
        book[std::size_t(level - 1)] = text;
}
