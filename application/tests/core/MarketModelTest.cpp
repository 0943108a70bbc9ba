#include "Trade/MarketModel.h"

#include "Trade/AccountModel.h"

#include "support/BrokerSecurities.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<AccountModel> holderAccount(const char* number, bool isDefault)
{
    auto account = std::make_shared<AccountModel>();
    account->setStrAccount(QString::fromLatin1(number));
    account->setBDefAccount(isDefault);
    return account;
}

bool rulesAccept(const char* rules, const char* code)
{
    MarketModel market;
    market.setStrKeyCode(QString::fromLatin1(rules));
    return market.hasKeyCode(QString::fromLatin1(code));
}

} // namespace

TEST(MarketModel, CodeRulesIncludeThenExclude)
{
    struct Case
    {
        const char* rules;
        const char* code;
        bool accepted;
    };
    const Case cases[] = {
        {"60*|601*", "600000", true},
        {"60*|601*", "000001", false},
        {"60*|601*", "601318", false},
        {"60*;68*|601*;688*", "688001", false},
        {"60*;68*|601*;688*", "689009", true},
        // An empty exclusion part excludes nothing; its inclusion part still rules.
        {"60*|", "600000", true},
        {"60*|", "000001", false},
        {"60*|;;", "600000", true},
        // An empty inclusion part admits every code that is not excluded.
        {"|X*", "000001", true},
        {"|X*", "X00001", false},
        // Without the bar there are no rules.
        {"60*", "600000", false},
        {"", "600000", false},
        // Parts after the second are ignored.
        {"60*|601*|600*", "600000", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rulesAccept(c.rules, c.code), c.accepted) << c.rules << " " << c.code;
}

TEST(MarketModel, TheFakeBrokersMarketsAcceptTheirOwnSecuritiesOnly)
{
    for (const testsupport::BrokerMarket& market : testsupport::BrokerMarkets()) {
        for (const testsupport::BrokerSecurity& security : testsupport::BrokerSecurities()) {
            EXPECT_EQ(rulesAccept(market.codeRules, security.code), std::string(security.market) == market.code)
                << market.code << " " << security.code;
        }
    }
}

TEST(MarketModel, OneAccountIsTheDefaultElseTheFirst)
{
    MarketModel market;
    EXPECT_TRUE(market.getOneAccount().isNull());

    market.addAccount(holderAccount("A100000001", false));
    market.addAccount(holderAccount("A100000002", false));
    EXPECT_EQ(market.getOneAccount(), QStringLiteral("A100000001"));

    market.addAccount(holderAccount("A100000003", true));
    EXPECT_EQ(market.getOneAccount(), QStringLiteral("A100000003"));

    EXPECT_EQ(market.findAccount(QStringLiteral("A100000002")), market.accArray().at(1));
    EXPECT_EQ(market.findAccount(QStringLiteral("A1")), nullptr);
}
