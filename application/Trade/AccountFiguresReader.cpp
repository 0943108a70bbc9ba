/*
 * Turns an account reply notice into the panel's figures. The notice's request type picks the
 * funds' set or the holdings' set, and the model's needCalc flags decide which totals come with
 * it. A failed reply is traced, and its broker message is returned.
 */
#include "Trade/AccountFiguresReader.h"

#include "Trade/CResponceHandle.h"
#include "Trade/TradeFieldKey.h"
#include "Trade/TradeReplyText.h"
#include "Trade/TradeReqType.h"
#include "Trade/ZichanDataModel.h"

#include "trade_client/CTradeReplyData.h"

namespace {

bool isFunds(const QString& reqType)
{
    return reqType == QString::number(TradeReqType::Funds);
}

} // namespace

bool AccountFiguresReader::bringsFigures(const QString& reqType)
{
    return isFunds(reqType) || reqType == QString::number(TradeReqType::Holdings);
}

QList<AccountFiguresReader::Figure> AccountFiguresReader::figuresOf(const QString& reqType,
                                                                    const ZichanDataModel& figures)
{
    QList<Figure> read;
    const bool funds = isFunds(reqType);
    if (funds) {
        read = {{FundBalance, figures.strZjye()},
                {TodayProfit, figures.strDryk()},
                {Withdrawable, figures.strKqje()},
                {Available, figures.strKyje()}};
    } else {
        read = {{TotalProfit, figures.strZyk()}};
    }
    // A total comes from the funds when the broker gave it (needCalc false) and from the holdings
    // when it is computed (needCalc true), so each total comes from only one of the two replies.
    if (figures.needCalcZzc() != funds)
        read.append({TotalAssets, figures.strZzc()});
    if (figures.needCalcZsz() != funds)
        read.append({MarketValue, figures.strZsz()});
    return read;
}

std::optional<QString> AccountFiguresReader::failureOf(const CTradeReplyData& reply)
{
    if (!CResponceHandle::hasError(reply))
        return std::nullopt;
    CResponceHandle::traceFailedReply(reply);
    return replyText(reply, TradeFieldKey::ReplyErrorMessage);
}
