/*
 * Google Test cases for _mwstrcmp_mask, the semicolon-separated wildcard matcher, and for the
 * helpers that classify codes and market names through a configmanager: isDebt, isHuiGou,
 * isShowZhang, getCodeDecimal, isCodeCalcZdkm and getCodeTypeByScmc. MaskConfig gives each test
 * its own broker level and, when asked, writes [system] keys to its qovan.ini. Without those keys,
 * the helpers fall back to their built-in lists. Tests that write a key show that it replaces the
 * matching default list, while lists for other code types keep their defaults.
 */
#include "Trade/tools.h"

#include "TradeEngineHome.h"

#include "Trade/configmanager.h"

#include <gtest/gtest.h>

namespace {

// The trade configuration over a broker level of the test's own, whose qovan.ini holds the
// [system] lines given (none: the built-in default lists apply).
struct MaskConfig
{
    // Each test passes its own broker name, so the written files of different tests never meet.
    explicit MaskConfig(const char* broker, const QByteArray& systemLines = QByteArray())
        : home(QString::fromLatin1(broker))
        , config({nullptr, nullptr, nullptr, TradeEngineHome::publicModule()})
    {
        if (!systemLines.isEmpty()) {
            // The section header is prepended here, so each given line must end in its own
            // newline.
            EXPECT_TRUE(home.writeBrokerFile(QStringLiteral("qovan.ini"), "[system]\n" + systemLines));
        }
    }

    TradeEngineHome home;
    configmanager config;
};

// Returns 0 on a match and a signed non-zero value otherwise, with ';' separating the tokens.
int maskMatch(const char* list, const char* code)
{
    return tools::_mwstrcmp_mask(list, code, ';');
}

} // namespace

TEST(tools, MaskListsMatchWithTheirWildcardRules)
{
    struct Case
    {
        const char* list;
        const char* code;
        bool matches;
    };
    // Matching is case-insensitive. "?" takes exactly one character, and a code must match a
    // token's full length. An empty list or one made only of separators matches every code, even
    // an empty one, while a real token never matches an empty code.
    const Case cases[] = {
        {"10*", "10", false},  // a trailing "*" needs one more code character
        {"10*", "100000", true},
        {"10*;", "100000", true},
        {"10*", "110000", false},
        {"201*202*", "201202", false},  // the code gives out before the token's last "*"
        {"201*202*", "201000", false},
        {"201*202*", "202202", false},
        {"201*202*", "201*20", false},
        {"a*", "A12345", true},
        {"A*", "a12345", true},
        {"60?000", "600000", true},
        {"60?000", "6000000", false},
        {"600000", "60000", false},
        {"600000", "6*", true},  // a code may hold wildcards too
        {"11*;12*;60*", "600519", true},
        {"11*;12*", "600519", false},
        {"", "600000", true},
        {";;", "600000", true},
        {";;", "", true},
        {"10*", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(maskMatch(c.list, c.code) == 0, c.matches) << c.list << " / " << c.code;
    // A null list or a null code both answer as a match.
    EXPECT_EQ(maskMatch(nullptr, "600000"), 0);
    EXPECT_EQ(maskMatch("10*", nullptr), 0);
}

TEST(tools, AFailedMaskListAnswersItsLastTokensOrder)
{
    // The sign is the token's character compared with the code's: '9' against '1' gives 1, and '0'
    // against '1' gives -1.
    EXPECT_EQ(maskMatch("9*", "100000"), 1);
    EXPECT_EQ(maskMatch("0*", "100000"), -1);
    // Both tokens fail, and the answer is the -1 from "0*", the last token tried, not the 1 from
    // "9*".
    EXPECT_EQ(maskMatch("9*;0*", "100000"), -1);
    EXPECT_EQ(maskMatch("1000000", "100000"), 1) << "the code gave out first";
    EXPECT_EQ(maskMatch("10", "100000"), -1) << "the token gave out first";
    // The code ends while the "*" still needs a character, so this counts as the code giving out
    // first and yields 1.
    EXPECT_EQ(maskMatch("10*", "10"), 1);
}

TEST(tools, BondsFollowTheMarketOfTheCodeType)
{
    // With no system lines, the built-in bond lists apply. Under 0x10, 010107 and 120001 match but
    // 110001 does not. Under 0x20, 100001 matches. 0x02 has no list at all, and empty-like codes
    // never match.
    const MaskConfig masks("MaskDefaults");
    const configmanager* config = &masks.config;
    struct Case
    {
        const char* code;
        int codeType;
        bool bond;
    };
    const Case cases[] = {
        {"010107", 0x10, true},  {"120001", 0x10, true},  {"110001", 0x10, false},
        {"100001", 0x20, true},  {"000001", 0x20, false}, {"120001", 0x20, false},
        {"120001", 0x30, true},  {"100001", 0x30, false},  // 0x30 takes the Shanghai list
        {"100001", 0x02, false}, {"", 0x10, false},       {"NULL", 0x20, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tools::isDebt(QString::fromLatin1(c.code), c.codeType, config), c.bond)
            << c.code << " type " << c.codeType;
}

TEST(tools, TheShanghaiBondListComesFromTheConfiguration)
{
    // WT_DebtSH_Mask replaces the list used for codeType 0x10, while the 0x20 list keeps its
    // default.
    const MaskConfig masks("MaskDebtSH", "WT_DebtSH_Mask=11*;\n");
    const configmanager* config = &masks.config;
    EXPECT_TRUE(tools::isDebt(QStringLiteral("110001"), 0x10, config));
    EXPECT_FALSE(tools::isDebt(QStringLiteral("010107"), 0x10, config)) << "the default list is replaced whole";
    EXPECT_TRUE(tools::isDebt(QStringLiteral("100001"), 0x20, config)) << "Shenzhen stays on 10*;";
    EXPECT_FALSE(tools::isDebt(QStringLiteral("110001"), 0x20, config));
}

TEST(tools, ReposFollowTheirConfiguredLists)
{
    const MaskConfig defaults("MaskRepoDefaults");
    // By default, 0x10 accepts 201 and 202 codes and 0x20 accepts 131 codes. Code type 0 matches
    // neither list.
    EXPECT_TRUE(tools::isHuiGou(QStringLiteral("201001"), 0x10, &defaults.config));
    EXPECT_TRUE(tools::isHuiGou(QStringLiteral("202001"), 0x10, &defaults.config));
    EXPECT_FALSE(tools::isHuiGou(QStringLiteral("131001"), 0x10, &defaults.config));
    EXPECT_TRUE(tools::isHuiGou(QStringLiteral("131001"), 0x20, &defaults.config));
    EXPECT_FALSE(tools::isHuiGou(QStringLiteral("131001"), 0, &defaults.config));

    // WT_HGSZ_Mask replaces the 0x20 list, so 131 codes drop out and 14 codes count.
    const MaskConfig configured("MaskRepo", "WT_HGSZ_Mask=14*;\n");
    EXPECT_FALSE(tools::isHuiGou(QStringLiteral("131001"), 0x20, &configured.config));
    EXPECT_TRUE(tools::isHuiGou(QStringLiteral("141001"), 0x20, &configured.config));
}

TEST(tools, ZhangCodesOfTheMarketsPrefixesNeedNoMask)
{
    const MaskConfig masks("MaskZhang", "WT_ZhangMask=9*;\n");
    const configmanager* config = &masks.config;
    // These codes count even though the configured list holds only 9*;, so each market's own
    // prefixes are checked before the list. The next line shows that not every code starting with
    // 1 qualifies under 0x20.
    EXPECT_TRUE(tools::isShowZhang(QStringLiteral("012345"), 0x10, config));
    EXPECT_TRUE(tools::isShowZhang(QStringLiteral("101234"), 0x20, config));
    EXPECT_FALSE(tools::isShowZhang(QStringLiteral("110001"), 0x20, config));
    // With code type 0, only the configured list decides.
    EXPECT_TRUE(tools::isShowZhang(QStringLiteral("900001"), 0, config));
    EXPECT_FALSE(tools::isShowZhang(QStringLiteral("1"), 0x20, config)) << "too short for the prefix; not in the list";
    EXPECT_FALSE(tools::isShowZhang(QString(), 0x10, config));

    const MaskConfig defaults("MaskZhangDefaults");
    // The default list covers 110001 and 181001 but not 600000.
    EXPECT_TRUE(tools::isShowZhang(QStringLiteral("110001"), 0, &defaults.config));
    EXPECT_TRUE(tools::isShowZhang(QStringLiteral("181001"), 0, &defaults.config));
    EXPECT_FALSE(tools::isShowZhang(QStringLiteral("600000"), 0x10, &defaults.config));
}

TEST(tools, PriceDecimalsAndLocalCalculationFollowTheirLists)
{
    const MaskConfig masks("MaskDecimals");
    const configmanager* config = &masks.config;
    // By default, 500001 and 159001 take three decimals. Any other code, including an empty one,
    // takes two.
    EXPECT_EQ(tools::getCodeDecimal(QStringLiteral("500001"), config), 3);
    EXPECT_EQ(tools::getCodeDecimal(QStringLiteral("159001"), config), 3);
    EXPECT_EQ(tools::getCodeDecimal(QStringLiteral("600000"), config), 2);
    EXPECT_EQ(tools::getCodeDecimal(QString(), config), 2);
    // By default, 131001 and 204001 are excluded from local calculation, and an empty code is
    // never calculated.
    EXPECT_FALSE(tools::isCodeCalcZdkm(QStringLiteral("131001"), config));
    EXPECT_FALSE(tools::isCodeCalcZdkm(QStringLiteral("204001"), config));
    EXPECT_TRUE(tools::isCodeCalcZdkm(QStringLiteral("600000"), config));
    EXPECT_FALSE(tools::isCodeCalcZdkm(QStringLiteral(""), config));
}

TEST(tools, AListOfSeparatorsOnlyMatchesEveryCode)
{
    // Both lists contain only separators, so they match every code. 600000 is then excluded from
    // calculation and given three decimals.
    const MaskConfig masks("MaskSeparators", "WT_NO_Calc=;;\nWT_3Mask=;\n");
    EXPECT_FALSE(tools::isCodeCalcZdkm(QStringLiteral("600000"), &masks.config));
    EXPECT_EQ(tools::getCodeDecimal(QStringLiteral("600000"), &masks.config), 3);
}

TEST(tools, MarketNamesGiveTheirCodeType)
{
    const MaskConfig masks("MaskMarketNames");
    struct Case
    {
        const char* name;
        int type;
    };
    // The full-width letter B is recognised too. 上海期权 returns a negative value whose low byte is
    // 0xE8 (checked below), and unknown names give 0.
    const Case cases[] = {
        {"上海A股", 0x10},    {"沪A", 0x10},         {"深圳A股", 0x20},      {"上海B股", 0x12},
        {"深圳Ｂ股", 0x22},   {"沪深", 0x30},        {"特别转让", 0x23},     {"三板", 0x23},
        {"三板期权", 0x38},   {"上海期权", -24},     {"深圳期权", 0x38},     {"期权", 0},
        {"创业板", 0},        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tools::getCodeTypeByScmc(QString::fromUtf8(c.name), &masks.config), c.type) << c.name;
    EXPECT_EQ(tools::getCodeTypeByScmc(QString(), &masks.config), 0);
    // Worked: -24 taken as an unsigned byte is 256 - 24 = 232, which is 0xE8.
    EXPECT_EQ(quint8(tools::getCodeTypeByScmc(QStringLiteral("上海期权"), &masks.config)), 0xE8);
}

TEST(tools, TheShanghaiNamesComeFromTheConfiguration)
{
    // WT_MASK_SH replaces the Shanghai names with the '|'-separated keys given. "HU A" now maps to
    // 0x10, and the default Shanghai name no longer does.
    const MaskConfig masks("MaskShanghaiNames", "WT_MASK_SH=SH|HU\n");
    EXPECT_EQ(tools::getCodeTypeByScmc(QStringLiteral("HU A"), &masks.config), 0x10);
    EXPECT_EQ(tools::getCodeTypeByScmc(QStringLiteral("上海A股"), &masks.config), 0);
}

TEST(tools, OnlyAShareQuoteMarketsEnterTheAssets)
{
    // A match may appear anywhere in the text, as "xUSZA" shows. The B market and null text do not
    // count.
    EXPECT_TRUE(tools::isStockNeedCaclZichanWithQuotaMarket(QStringLiteral("USHA")));
    EXPECT_TRUE(tools::isStockNeedCaclZichanWithQuotaMarket(QStringLiteral("xUSZA")));
    EXPECT_FALSE(tools::isStockNeedCaclZichanWithQuotaMarket(QStringLiteral("USHB")));
    EXPECT_FALSE(tools::isStockNeedCaclZichanWithQuotaMarket(QString()));
}
