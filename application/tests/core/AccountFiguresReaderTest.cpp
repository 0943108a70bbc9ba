/*
 * Tests the reader that turns the account data of a funds or holdings reply into labelled figures,
 * and that takes the broker's message out of a failed reply. The helper builds one data model with
 * fixed strings and the two need-calc flags. The table test then shows which figures each reply
 * type brings, and how the flags move the total and the market value from the funds reply to the
 * holdings reply.
 */
#include "Trade/AccountFiguresReader.h"

#include "Trade/TradeReqType.h"
#include "Trade/ZichanDataModel.h"
#include "Trade/tools.h"

#include "FakeEngineSink.h"
#include "QStringPrinting.h"

#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeResponse.h"

#include <gtest/gtest.h>

namespace {

using Figure = AccountFiguresReader::Figure;
using Figures = QList<Figure>;

// Replies name their request type as text, so the enum values are compared as their decimal
// strings.
const QString Funds = QString::number(TradeReqType::Funds);
const QString Holdings = QString::number(TradeReqType::Holdings);

// Each field gets a distinct value so every figure can be traced to its field: total 100, market
// value 60, profit -5, today 2, balance 40, withdrawable 30, available 35.
ZichanDataModel figures(bool calcTotal, bool calcMarketValue)
{
    ZichanDataModel model;
    model.setStrZzc("100");
    model.setStrZsz("60");
    model.setStrZyk("-5");
    model.setStrDryk("2");
    model.setStrZjye("40");
    model.setStrKqje("30");
    model.setStrKyje("35");
    model.setNeedCalcZzc(calcTotal);
    model.setNeedCalcZsz(calcMarketValue);
    return model;
}

} // namespace


TEST(AccountFiguresReader, OnlyTheFundsAndHoldingsRepliesBringFigures)
{
    EXPECT_TRUE(AccountFiguresReader::bringsFigures(Funds));
    EXPECT_TRUE(AccountFiguresReader::bringsFigures(Holdings));
    // Other numbers, an empty type and the leading-zero form 05 all bring no figures.
    for (const QString& other : {QString("1538"), QString("1539"), QString("2304"), QString(), QString("05")})
        EXPECT_FALSE(AccountFiguresReader::bringsFigures(other)) << other.toStdString();
}

// The totals follow the funds where the broker gives them, else the holdings' computed values.
TEST(AccountFiguresReader, EachReplyBringsItsFiguresAndTheTotalsOfItsKind)
{
    const Figures fundsOwn{{AccountFiguresReader::FundBalance, "40"},
                           {AccountFiguresReader::TodayProfit, "2"},
                           {AccountFiguresReader::Withdrawable, "30"},
                           {AccountFiguresReader::Available, "35"}};
    const Figure total{AccountFiguresReader::TotalAssets, "100"};
    const Figure marketValue{AccountFiguresReader::MarketValue, "60"};
    const Figure profit{AccountFiguresReader::TotalProfit, "-5"};
    struct Case
    {
        QString reqType;
        bool calcTotal, calcMarketValue;
        Figures expected;
    };
    // A set flag moves that figure from the funds reply to the holdings reply: with calcTotal
    // alone, funds lose the total 100 and holdings add it after the profit -5.
    const std::vector<Case> cases = {
        {Funds, false, false, fundsOwn + Figures{total, marketValue}},
        {Funds, true, false, fundsOwn + Figures{marketValue}},
        {Funds, true, true, fundsOwn},
        {Holdings, false, false, {profit}},
        {Holdings, true, false, {profit, total}},
        {Holdings, true, true, {profit, total, marketValue}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reqType.toStdString() + (c.calcTotal ? " computed total" : "") +
                     (c.calcMarketValue ? " computed market value" : ""));
        // The lists are compared with == inside EXPECT_TRUE, so on a mismatch the report only says
        // the lists differ, with the trace naming the case.
        EXPECT_TRUE(AccountFiguresReader::figuresOf(c.reqType, figures(c.calcTotal, c.calcMarketValue)) == c.expected);
    }
}

TEST(AccountFiguresReader, AFailedReplyGivesTheBrokersMessage)
{
    // The message passes through tools::NSString2CString before it is packed, and failureOf gives
    // back the original text.
    const auto refused = FakeEngineSink::reply(TradeReqType::Funds, 1,
                                               {{"errorcode", "-1"},
                                                {"errormsg", tools::NSString2CString("资金查询失败").toStdString()}});
    EXPECT_EQ(AccountFiguresReader::failureOf(*refused->GetTradeReplyPacket()), std::optional<QString>("资金查询失败"));
    // A reply with no error code counts as good, and its errormsg is ignored.
    const auto good = FakeEngineSink::reply(TradeReqType::Funds, 1, {{"errormsg", "ignored"}});
    EXPECT_EQ(AccountFiguresReader::failureOf(*good->GetTradeReplyPacket()), std::nullopt);
}
