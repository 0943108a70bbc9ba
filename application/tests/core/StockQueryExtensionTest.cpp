/*
 * Tests StockQueryExtension::read, which takes two '&'-joined key=value texts. The first becomes
 * extendData. From the second come the name from zqmc, the type name from s_typename, and markets
 * from entries s1 onward up to the count in dup. Each entry is a comma-separated value whose first
 * field is the market and fourth the name. The tests pin down entry ordering, empty or "NULL"
 * input, and malformed counts, fields and keys.
 */
#include "Trade/GUI_Layer/View/PTWT/StockQueryExtension.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Named: the core tests build in batches of several files.
namespace stockqueryextensiontest {

using Market = StockQueryExtension::Market;

// Lets gtest print a Market as market/name when an expectation fails.
void PrintTo(const Market& market, std::ostream* out)
{
    *out << market.market.toStdString() << '/' << market.name.toStdString();
}

TEST(StockQueryExtension, TheServerTextGivesTheNameTheTypeNameAndTheMarketsInOrder)
{
    const StockQueryExtension::Reading reading = StockQueryExtension::read(
        u"prompt_content=买入前请确认风险&prompt_flag=7"_s,
        u"zqmc=浦发银行&dup=2&s2=12,A2,1,浦发银行(深)&s1=11,A1,1,浦发银行&s_typename=股票"_s);

    ASSERT_TRUE(reading.extendData);
    EXPECT_EQ(reading.extendData->value(u"prompt_content"_s), u"买入前请确认风险"_s);
    EXPECT_EQ(reading.extendData->value(u"prompt_flag"_s), u"7"_s);
    EXPECT_EQ(reading.name, std::optional<QString>(u"浦发银行"_s));
    EXPECT_EQ(reading.typeName, std::optional<QString>(u"股票"_s));
    // s2 stands before s1 in the text, yet the markets come s1 first.
    EXPECT_EQ(reading.markets, (QList<Market>{{u"11"_s, u"浦发银行"_s}, {u"12"_s, u"浦发银行(深)"_s}}))
        << "s1 before s2, whatever their place in the text";
}

TEST(StockQueryExtension, EmptyTextsGiveNothing)
{
    // An empty first text gives no extendData, and a second text of "NULL" yields no name, type
    // name or markets.
    const StockQueryExtension::Reading reading = StockQueryExtension::read(QString(), u"NULL"_s);
    EXPECT_EQ(reading.extendData, std::nullopt);
    EXPECT_EQ(reading.name, std::nullopt);
    EXPECT_EQ(reading.typeName, std::nullopt);
    EXPECT_TRUE(reading.markets.isEmpty());
}

// The markets are those the count's loop would read, but only what the text holds is looked at.
TEST(StockQueryExtension, TheMarketsAreTheEntriesTheTextHoldsUpToTheCount)
{
    // A huge count still reads only the entries present. A negative, non-numeric or missing count
    // gives none, and an entry with three fields is skipped. Entries past the count are dropped,
    // and a gap leaves the missing number out. Of "s01", "s+2", "s0" and "s10", only "s10" matches
    // the loop's names s1 to s12, and an index too large for 64 bits matches none.
    const struct
    {
        const char* label;
        QString text;
        QStringList markets;
    } cases[] = {
        {"a huge count", u"dup=2000000000&s1=11,a,b,甲&s2=12,a,b,乙"_s, {u"11"_s, u"12"_s}},
        {"a negative count", u"dup=-1&s1=11,a,b,甲"_s, {}},
        {"a count that is no number", u"dup=two&s1=11,a,b,甲"_s, {}},
        {"no count", u"s1=11,a,b,甲"_s, {}},
        {"fewer than four fields", u"dup=2&s1=11,a,b&s2=12,a,b,乙"_s, {u"12"_s}},
        {"an entry past the count", u"dup=2&s1=11,a,b,甲&s2=12,a,b,乙&s3=13,a,b,丙"_s, {u"11"_s, u"12"_s}},
        {"a gap", u"dup=3&s1=11,a,b,甲&s3=13,a,b,丙"_s, {u"11"_s, u"13"_s}},
        {"keys the loop never writes", u"dup=12&s01=11,a,b,甲&s+2=12,a,b,乙&s0=10,a,b,丁&s10=13,a,b,丙"_s, {u"13"_s}},
        {"an index past 64 bits", u"dup=2000000000&s99999999999999999999=11,a,b,甲"_s, {}},
    };
    for (const auto& c : cases) {
        QStringList markets;
        for (const Market& market : StockQueryExtension::read(QString(), c.text).markets)
            markets << market.market;
        EXPECT_EQ(markets, c.markets) << c.label;
    }
}

// The items come sorted by key as text ("s10" before "s2"); the markets by number.
TEST(StockQueryExtension, ManyEntriesComeInTheOrderOfTheirNumbers)
{
    QString entries;
    // Entry i has market "1" followed by i % 10 and name 名i, so the first and last names show the
    // order.
    for (int i = 1; i <= 1000; ++i)
        entries += u"&s%1=1%2,a,b,名%1"_s.arg(i).arg(i % 10);
    // The count is the largest 64-bit value; only the 1000 entries present are read, in numeric
    // order, although s10 would sort before s2 as text.
    const QList<Market> markets = StockQueryExtension::read(QString(), u"dup=9223372036854775807"_s + entries).markets;
    ASSERT_EQ(markets.size(), 1000);
    EXPECT_EQ(markets.front().name, u"名1"_s);
    EXPECT_EQ(markets.back().name, u"名1000"_s);
}

} // namespace stockqueryextensiontest
