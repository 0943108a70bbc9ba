/*
 * Tests the amount helpers in tools. Order money and the buyable quantity are computed from a
 * quote map through a configmanager built over the public module with default masks. Separate
 * tests cover buy-unit fixing, lot display, fixed-decimal sums, rounding to text and the zero
 * test. countCanBuy is checked against countMoney: the quantity it returns must be affordable, and
 * one step more must not be.
 */
#include "Trade/tools.h"

#include "TradeEngineHome.h"

#include "Trade/configmanager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The order-quote fields of a Shanghai A share at 10.00 with the usual fees, and the funds.
QVariantMap shareOrder(const char* funds = "0")
{
    // Funds travel as "kyje" text, so callers can pass hostile values such as "1e400" or "-100".
    return {{"stockcode", "600000"}, {"st_type", "10"}, {"s_typename", "A股"}, {"price", "10.00"},
            {"st_mrdw", "1"},        {"st_sfare", "0.003"}, {"st_mfare", "5"}, {"st_afare", "0.0006"},
            {"kyje", funds}};
}

// Later fields replace earlier ones with the same key, so each test changes only the fields it
// names.
QVariantMap orderWith(QVariantMap order, std::initializer_list<std::pair<const char*, QVariant>> fields)
{
    for (const auto& [key, value] : fields)
        order.insert(QString::fromLatin1(key), value);
    return order;
}

// Masks at their defaults, read through the trade configuration.
struct AmountConfig
{
    AmountConfig()
        : home(QStringLiteral("Amounts"))
        , config({nullptr, nullptr, nullptr, TradeEngineHome::publicModule()})
    {
    }

    double money(const QVariantMap& order, double quantity, bool buy, bool raw = false) const
    {
        return tools::countMoney(order, quantity, buy, raw, &config);
    }
    double canBuy(const QVariantMap& order) const { return tools::countCanBuy(order, &config); }

    TradeEngineHome home;
    configmanager config;
};

} // namespace

TEST(tools, OrderMoneyAddsTheFeesToABuyAndTakesThemFromASell)
{
    const AmountConfig amounts;
    // Commission 3 raised to the minimum 4 (5 less the unit fee's 1), unit fee 0.6 raised to 1.
    EXPECT_DOUBLE_EQ(amounts.money(shareOrder(), 1000, true), 10005.000);
    // A sell takes the same 5 in fees off the 10000 principal.
    EXPECT_DOUBLE_EQ(amounts.money(shareOrder(), 1000, false), 9995.000);

    const QVariantMap bare = orderWith(shareOrder(), {{"price", "9995.0005"}, {"st_sfare", "0"}, {"st_mfare", "0"},
                                                 {"st_afare", "0"}});
    // With no fees, 9995.0005 becomes 9995.001 on a buy and 9995.000 on a sell, so the half at the
    // third decimal goes up for a buy and down for a sell.
    EXPECT_DOUBLE_EQ(amounts.money(bare, 1, true), 9995.001);
    EXPECT_DOUBLE_EQ(amounts.money(bare, 1, false), 9995.000);
}

TEST(tools, OrderMoneyCountsBuyUnitsAndBondInterest)
{
    const AmountConfig amounts;
    const QVariantMap lots = orderWith(shareOrder(), {{"st_mrdw", "100"}, {"st_afare", "0"}});
    EXPECT_DOUBLE_EQ(amounts.money(lots, 10, true), 10005.000) << "10 units of 100 shares; the minimum 5 applies";
    // With raw set, the quantity is not multiplied by the buy unit: 1000 single shares give the
    // same 10005.
    EXPECT_DOUBLE_EQ(amounts.money(lots, 1000, true, true), 10005.000) << "raw: single shares";

    // 010107 is counted in 张 on Shanghai: the accrued interest goes on the price.
    const QVariantMap bond = orderWith(shareOrder(), {{"stockcode", "010107"}, {"price", "99.5"}, {"gzlx", "0.5"},
                                                 {"st_sfare", "0"}, {"st_mfare", "0"}, {"st_afare", "0"}});
    // 99.5 plus 0.5 of interest makes 100, and 10 of them cost 1000.
    EXPECT_DOUBLE_EQ(amounts.money(bond, 10, true), 1000.0);
    // Under another code the interest is ignored: 10 at 99.5 is 995.
    EXPECT_DOUBLE_EQ(amounts.money(orderWith(bond, {{"stockcode", "600000"}}), 10, true), 995.0);
}

TEST(tools, ARepoCostsItsUnitsWhateverThePrice)
{
    const AmountConfig amounts;
    const QVariantMap repo = orderWith(shareOrder(), {{"s_typename", "国债回购"}, {"price", "2.735"}});
    // 10 units cost 1000 whether the price is 2.735 or 123, and on a buy or a sell alike.
    EXPECT_DOUBLE_EQ(amounts.money(repo, 10, true), 1000.0);
    EXPECT_DOUBLE_EQ(amounts.money(orderWith(repo, {{"price", "123"}}), 10, false), 1000.0);
    // A zero price still costs nothing, even for a repo.
    EXPECT_DOUBLE_EQ(amounts.money(orderWith(repo, {{"price", "0"}}), 10, true), 0.0);
}

TEST(tools, NoMoneyWithoutAnOrderOrAPrice)
{
    const AmountConfig amounts;
    EXPECT_EQ(amounts.money(QVariantMap(), 1000, true), 0.0);
    // A price of 0.000001 lies within isZero's bound and counts as no price. Unparseable text is
    // treated the same way.
    EXPECT_EQ(amounts.money(orderWith(shareOrder(), {{"price", "0.000001"}}), 1000, true), 0.0);
    EXPECT_EQ(amounts.money(orderWith(shareOrder(), {{"price", "abc"}}), 1000, true), 0.0);
    EXPECT_LE(amounts.money(shareOrder(), -100, true), 0.0) << "a negative quantity never costs";
}

TEST(tools, FundsOfTheMinimumCommissionOrLessBuyNothing)
{
    const AmountConfig amounts;
    // Funds of exactly the minimum commission buy nothing, since the commission alone uses them
    // up.
    EXPECT_EQ(amounts.canBuy(shareOrder("5")), 0);
    EXPECT_EQ(amounts.canBuy(shareOrder("4.99")), 0);
    EXPECT_EQ(amounts.canBuy(shareOrder("-100")), 0);
    EXPECT_EQ(amounts.canBuy(QVariantMap()), 0);
    EXPECT_EQ(amounts.canBuy(orderWith(shareOrder("100000"), {{"price", ""}})), 0);
    EXPECT_EQ(amounts.canBuy(orderWith(shareOrder("100000"), {{"price", "0"}})), 0);
    EXPECT_EQ(amounts.canBuy(orderWith(shareOrder("100000"), {{"price", "-10"}})), 0);
}

TEST(tools, TheBuyableQuantityIsTheLargestTheFundsPayFor)
{
    const AmountConfig amounts;
    struct Case
    {
        QVariantMap order;
        double quantity;
        double step;  // the next quantity up, which the funds must not pay for
    };
    const Case cases[] = {
        {shareOrder("10000"), 900, 100},
        {shareOrder("10005"), 1000, 100},
        // A commission of a tenth of the principal: the first guess is lowered by the excess.
        {orderWith(shareOrder("10000"), {{"st_sfare", "1"}, {"st_mfare", "0"}, {"st_afare", "0"}}), 900, 100},
        // In 张, with the interest on the price: steps of 10.
        {orderWith(shareOrder("9990"), {{"stockcode", "010107"}, {"price", "99.5"}, {"gzlx", "0.5"}, {"st_sfare", "0"},
                                   {"st_mfare", "0"}, {"st_afare", "0"}}),
         90, 10},
        // Buy units of 100 shares: the quantity counts units.
        {orderWith(shareOrder("10000"), {{"st_mrdw", "100"}, {"st_afare", "0"}}), 9.99, 0.01},
    };
    for (const Case& c : cases) {
        const double quantity = amounts.canBuy(c.order);
        EXPECT_NEAR(quantity, c.quantity, 1e-9) << c.order.value("kyje").toString().toStdString();
        const double funds = c.order.value("kyje").toDouble();
        EXPECT_LE(amounts.money(c.order, quantity, true), funds);
        // The step up must cost more than the funds, so the result is the largest affordable
        // quantity and not merely one that fits.
        EXPECT_GT(amounts.money(c.order, quantity + c.step, true), funds);
    }
}

TEST(tools, ARepoBuysWholeUnitsOfItsDivisorAndNothingWithoutOne)
{
    const AmountConfig amounts;
    const QVariantMap repo = orderWith(shareOrder("1050"), {{"s_typename", "回购"}, {"st_xsdw", "1"}});
    // 1050 funds buy 10 units with divisor 1 and 1 with divisor 10. A zero, empty, negative or
    // absent divisor buys nothing.
    EXPECT_EQ(amounts.canBuy(repo), 10);
    EXPECT_EQ(amounts.canBuy(orderWith(repo, {{"st_xsdw", "10"}})), 1);
    EXPECT_EQ(amounts.canBuy(orderWith(repo, {{"st_xsdw", "0"}})), 0);
    EXPECT_EQ(amounts.canBuy(orderWith(repo, {{"st_xsdw", ""}})), 0);
    EXPECT_EQ(amounts.canBuy(orderWith(repo, {{"st_xsdw", "-1"}})), 0);
    QVariantMap withoutDivisor = repo;
    withoutDivisor.remove("st_xsdw");
    EXPECT_EQ(amounts.canBuy(withoutDivisor), 0);
}

TEST(tools, HostileFeesEndTheBuyableSearch)
{
    const AmountConfig amounts;
    const QVariantMap cases[] = {
        orderWith(shareOrder("1e18"), {{"st_mrdw", "1000"}, {"price", "1"}, {"st_afare", "1e-16"}, {"st_mfare", "0"}}),
        orderWith(shareOrder("1e300"), {{"price", "0.5"}}),
        orderWith(shareOrder("100000"), {{"st_sfare", "-10"}}),
        orderWith(shareOrder("100000"), {{"st_sfare", "-1"}, {"st_afare", "0"}}),
        orderWith(shareOrder("100000"), {{"st_mrdw", "-3"}}),
        orderWith(shareOrder("100000"), {{"st_mrdw", "99999999999999999999"}}),
        orderWith(shareOrder("1e400"), {}),
    };
    for (const QVariantMap& order : cases) {
        const double quantity = amounts.canBuy(order);
        // Extreme funds, vanishing or negative fees, and negative or huge buy units must still
        // give a finite, non-negative quantity.
        EXPECT_TRUE(std::isfinite(quantity));
        EXPECT_GE(quantity, 0);
    }
}

TEST(tools, AmountsAreFixedToTheBuyUnit)
{
    // With unit 1, a sell rounds down to hundreds and a buy to tens. Unit 100 divides instead, and
    // a zero or negative unit leaves the amount as it was.
    EXPECT_EQ(tools::fixAmount(1234, false, 1), 1200);
    EXPECT_EQ(tools::fixAmount(1234, true, 1), 1230);
    EXPECT_DOUBLE_EQ(tools::fixAmount(1234, false, 100), 12.34);
    EXPECT_EQ(tools::fixAmount(1234, true, 0), 1234);
    EXPECT_EQ(tools::fixAmount(1234, false, -5), 1234);
    EXPECT_EQ(tools::fixAmount(99, false, 1), 0);
}

TEST(tools, QuantitiesShowInLotsHalfALotRoundingUp)
{
    struct Case
    {
        QString count;
        QString lotSize;
        const char* lots;
    };
    const Case cases[] = {
        {"250", "100", "3"}, {"249", "100", "2"}, {"7", "3", "3"},  {"6", "4", "2"},
        {"NULL", "100", "0"}, {"", "100", "0"},  {"250", QString(), "250"}, {"250", "0", "250"},
        {"250", "-100", "250"}, {"1200.9", "100", "12"}, {"99999999999", "100", "21474836"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tools::getShowValueWithCount(c.count, c.lotSize), QLatin1String(c.lots))
            << c.count.toStdString() << " / " << c.lotSize.toStdString();
}

TEST(tools, FixedDecimalSumsTruncateEachOperand)
{
    // Each operand is truncated before adding: 1.00 plus 2.00 gives 3.00.
    EXPECT_DOUBLE_EQ(tools::addForFrontNumber(1.005, 2, 2), 3.00);
    EXPECT_DOUBLE_EQ(tools::addForFrontNumber(0.1, 0.2, 9), 0.3);
    EXPECT_DOUBLE_EQ(tools::subForFrontNumber(10.129, 0.005, 2), 10.12);
    // Truncation goes toward zero: -1.23 minus 1.00 is -2.23.
    EXPECT_DOUBLE_EQ(tools::subForFrontNumber(-1.239, 1.001, 2), -2.23);
    EXPECT_DOUBLE_EQ(tools::addForFrontNumber(7.9, 1.9, 0), 8.0);
    // Negative decimals, and decimals as large as 400, give 0.
    EXPECT_EQ(tools::addForFrontNumber(1, 2, -1), 0.0);
    EXPECT_EQ(tools::subForFrontNumber(1, 2, -3), 0.0);
    EXPECT_EQ(tools::addForFrontNumber(1, 2, 400), 0.0) << "out of range";
}

TEST(tools, RoundingToTextGoesHalfAwayFromZeroInSinglePrecision)
{
    struct Case
    {
        double number;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {2.5, 0, "3"},     {-2.5, 0, "-3"},     {0.125, 2, "0.13"},   {1.005, 2, "1"},  // 1.00499995 as a float
        {9.995, 2, "9.99"}, {9.9951, 2, "10"},  {0.1, 2, "0.1"},      {123.456, -1, "120"},
        {650, -3, "1000"},  {-0.0001, 2, "0"},  {0, 3, "0"},          {1.5, 10, "1.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tools::roundingForFloatNumber(c.number, c.decimals), QLatin1String(c.text))
            << c.number << " at " << c.decimals;
    EXPECT_EQ(tools::roundingForFloatNumber(std::nan(""), 2), QStringLiteral("NaN"));
    // A value beyond float range shows as NaN, as a NaN input does.
    EXPECT_EQ(tools::roundingForFloatNumber(1e300, 2), QStringLiteral("NaN"));
}

TEST(tools, ZeroIsWithinAHundredThousandth)
{
    // The bound 0.00001 is inclusive on both signs.
    EXPECT_TRUE(tools::isZero(0.00001));
    EXPECT_TRUE(tools::isZero(-0.00001));
    EXPECT_TRUE(tools::isZero(0));
    EXPECT_FALSE(tools::isZero(0.000011));
    EXPECT_FALSE(tools::isZero(-0.000011));
}
