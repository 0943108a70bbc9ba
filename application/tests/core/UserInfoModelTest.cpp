/*
 * Tests UserInfoModel's market lookups, its reset and its debug output, and also ZichanDataModel's
 * reset. Each test builds a fresh model and fills it through setters or through addAccountMarkets,
 * then checks the public getters. Expectations such as marketArray().at(1) depend on the row order
 * in that helper. A market can be found by its code, its name, its stock-code rules or its code
 * type. The reset tests fix which fields survive a reset: the broker's name and id, the login
 * account and the cash amount that enters the total assets.
 */
#include "Trade/UserInfoModel.h"

#include "Trade/AccountModel.h"
#include "Trade/MarketModel.h"

#include "QStringPrinting.h"

#include <QDebug>

#include <gtest/gtest.h>

namespace {

// Markets of one account in holder-table order: Shanghai A ("1", type 0x10, the default),
// Shenzhen A ("2", 0x20) and Shenzhen B ("3", 0x22, Hong Kong dollars), each with rules that
// reject the codes the type lookups use.
void addAccountMarkets(UserInfoModel& info)
{
    // Each row is one market: its code, display name, code type, stock-code rules, currency, and
    // the holder account that is added to it as its only account.
    struct Row
    {
        const char* code;
        const char* name;
        quint8 codeType;
        const char* rules;
        const char* currency;
        const char* holder;
    };
    // Row order matters. The first row becomes the default market and supplies the default
    // currency, and the lookup tests index marketArray() in this same order.
    const Row rows[] = {
        {"1", "上海A股", 0x10, "60*;68*|X*", "0", "A100000001"},
        {"2", "深圳A股", 0x20, "00*;30*|X*", "0", "0100000002"},
        {"3", "深圳B股", 0x22, "20*|X*", "1", "2100000003"},
    };
    // The default currency is the first row's "0". Markets 1 and 2 share it, while market 3's "1"
    // does not, which is what the getMaketCodeOfDefHblx check relies on.
    info.setStrDefHblx(QString::fromLatin1(rows[0].currency));
    for (const Row& row : rows) {
        auto market = std::make_shared<MarketModel>();
        market->setStrMarketCode(QString::fromLatin1(row.code));
        market->setStrMarketName(QString::fromUtf8(row.name));
        market->setCCodeType(row.codeType);
        market->setStrKeyCode(QString::fromLatin1(row.rules));
        market->setStrHblx(QString::fromLatin1(row.currency));
        // Comparing addresses marks only the first row as default, whatever values the rows hold.
        market->setBdefMarket(&row == &rows[0]);
        auto account = std::make_shared<AccountModel>();
        account->setStrAccount(QString::fromLatin1(row.holder));
        market->addAccount(account);
        info.addMarket(market);
    }
}

// Streams the model through its QDebug operator into a string, so a test can search the printed
// text.
QString debugText(const UserInfoModel& info)
{
    QString text;
    QDebug(&text) << info;
    return text;
}

} // namespace

TEST(UserInfoModel, FindsMarketsByCodeNameAndDefault)
{
    UserInfoModel info;
    addAccountMarkets(info);

    EXPECT_EQ(info.findMarket(QStringLiteral("2")), info.marketArray().at(1));
    // An unknown code gives nullptr, not the default market.
    EXPECT_EQ(info.findMarket(QStringLiteral("9")), nullptr);
    EXPECT_EQ(info.getSetCodeByScmc(QStringLiteral("深圳B股")), QStringLiteral("3"));
    EXPECT_TRUE(info.getSetCodeByScmc(QStringLiteral("香港")).isNull());
    EXPECT_EQ(info.getDefaultMarket(), info.marketArray().at(0));
    // Market 3 is left out because its currency "1" differs from the default "0".
    EXPECT_EQ(info.getMaketCodeOfDefHblx(), QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(info.getGdzhBySetCode(QStringLiteral("2")), QStringLiteral("0100000002"));
    EXPECT_TRUE(info.getGdzhBySetCode(QStringLiteral("9")).isNull());
}

TEST(UserInfoModel, MarketOfAStockByItsRulesOrItsNormalisedType)
{
    UserInfoModel info;
    addAccountMarkets(info);

    // By the rules where no market has the type; the first market of either wins.
    EXPECT_EQ(info.getSetCodeByStockCode(QStringLiteral("000001"), 0x50), QStringLiteral("2"));
    // Market 1 has type 0x10, and market 2's "00*" rule matches "000001". Market 1 comes first in
    // the list, so "1" is returned.
    EXPECT_EQ(info.getSetCodeByStockCode(QStringLiteral("000001"), 0x10), QStringLiteral("1"));
    // By the type where every market's rules reject the code.
    EXPECT_EQ(info.findMarketByKeyCode(QStringLiteral("X99999"), 0x20), info.marketArray().at(1));

    struct Case
    {
        quint8 codeType;
        const char* marketCode; // null: none
    };
    // Every rule set ends in "|X*", so "X99999" matches no market by its rules and only the type
    // decides. 0x13 and 0x10 give market 1, 0x21 gives 2, 0x22 gives 3, and 0x26, 0x12 and 0xE8
    // give no market.
    const Case cases[] = {
        {0x13, "1"}, {0x10, "1"}, {0x21, "2"}, {0x22, "3"}, {0x26, nullptr}, {0x12, nullptr}, {0xE8, nullptr},
    };
    for (const Case& c : cases) {
        const QString marketCode = info.getSetCodeByStockCode(QStringLiteral("X99999"), c.codeType);
        if (c.marketCode)
            EXPECT_EQ(marketCode, QString::fromLatin1(c.marketCode)) << int(c.codeType);
        else
            EXPECT_TRUE(marketCode.isNull()) << int(c.codeType);
    }
    // An empty stock code gives a null result, even with a type that market 1 has.
    EXPECT_TRUE(info.getSetCodeByStockCode(QString(), 0x10).isNull());
}

TEST(UserInfoModel, ResetKeepsTheBrokerAndLoginAccountOnly)
{
    UserInfoModel info;
    info.setStrQsName(QStringLiteral("演示证券"));
    info.setStrUniqueQsid(QStringLiteral("9188"));
    info.setStrLoginAccount(QStringLiteral("12345678"));
    info.setStrGdxm(QStringLiteral("张三"));
    info.setStrJymm(QStringLiteral("135790"));
    info.setStrTxmm(QStringLiteral("778899"));
    info.setStrZjzh(QStringLiteral("880001"));
    addAccountMarkets(info);
    info.zichanData().setStrZzc(QStringLiteral("1000.00"));
    info.zichanData().setStrSjje(QStringLiteral("200.00"));
    info.zichanData().setNeedCalcZzc(true);

    // The reset runs after details, markets and figures have all been filled, so every field
    // checked below had a value to lose or keep.
    info.resetUserInfoModel();

    EXPECT_EQ(info.strQsName(), QStringLiteral("演示证券"));
    EXPECT_EQ(info.strUniqueQsid(), QStringLiteral("9188"));
    EXPECT_EQ(info.strLoginAccount(), QStringLiteral("12345678"));
    // Each field is streamed on failure, so the message shows which one was not cleared.
    for (const QString& cleared : {info.strGdxm(), info.strJymm(), info.strTxmm(), info.strZjzh(), info.strDefHblx()})
        EXPECT_TRUE(cleared.isEmpty()) << cleared.toStdString();
    EXPECT_TRUE(info.marketArray().isEmpty());
    EXPECT_TRUE(info.zichanData().strZzc().isEmpty());
    EXPECT_FALSE(info.zichanData().needCalcZzc());
    // The cash that enters the total assets outlives a reset of the figures.
    EXPECT_EQ(info.zichanData().strSjje(), QStringLiteral("200.00"));
}

TEST(UserInfoModel, DebugOutputNeverShowsThePasswords)
{
    UserInfoModel info;
    info.setStrLoginAccount(QStringLiteral("12345678"));
    info.setStrJymm(QStringLiteral("135790"));
    info.setStrTxmm(QStringLiteral("778899"));
    addAccountMarkets(info);

    // The login account must appear in the printed text, while neither password does.
    const QString text = debugText(info);
    EXPECT_TRUE(text.contains(QStringLiteral("12345678"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("135790"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("778899"))) << text.toStdString();
}

TEST(ZichanDataModel, ResetClearsTheFiguresAndFlagsButNotCashOrFundValue)
{
    ZichanDataModel figures;
    figures.setStrKyje(QStringLiteral("10.00"));
    figures.setStrJjsz(QStringLiteral("5.00"));
    figures.setNeedAddJjsz(true);
    figures.setNeedCalcZsz(true);
    figures.setNeedCalcZzc(true);

    figures.resetZichanDataModel();

    EXPECT_TRUE(figures.strKyje().isEmpty());
    // strJjsz keeps "5.00" like strSjje in the test above, while the flags and strKyje are
    // cleared.
    EXPECT_EQ(figures.strJjsz(), QStringLiteral("5.00"));
    EXPECT_FALSE(figures.needAddJjsz());
    EXPECT_FALSE(figures.needCalcZsz());
    EXPECT_FALSE(figures.needCalcZzc());
}
