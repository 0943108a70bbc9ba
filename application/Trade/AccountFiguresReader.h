#pragma once

#include <QList>
#include <QString>

#include <optional>

class CTradeReplyData;
class ZichanDataModel;

// What the account panel reads of the account's replies: which "data_ready" notices bring its
// asset figures, the figures each brings, and the broker's message of a failed reply.
class AccountFiguresReader
{
public:
    // The panel's rows of figures, in order.
    enum Row { TotalAssets, MarketValue, TotalProfit, TodayProfit, FundBalance, Withdrawable, Available };
    static constexpr int RowCount = 7;

    struct Figure
    {
        Row row;
        QString value;
        friend bool operator==(const Figure&, const Figure&) = default;
    };

    // The notice's "reqType": the funds' or the holdings' reply.
    static bool bringsFigures(const QString& reqType);
    // The funds bring the balances and today's profit, the holdings the total profit; each brings
    // the totals the broker gives with it (needCalc false after the funds) or that are computed
    // (needCalc true after the holdings).
    static QList<Figure> figuresOf(const QString& reqType, const ZichanDataModel& figures);
    // The message of a failed reply, traced; none for a good one.
    static std::optional<QString> failureOf(const CTradeReplyData& reply);
};
