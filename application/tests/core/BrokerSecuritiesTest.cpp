#include "support/BrokerSecurities.h"

#include "quote/FakeCodeTable.h"
#include "quote/FakeQuoteServer.h"

#include <gtest/gtest.h>

// Without the simulated market the fake broker trades the listed stocks at the quotes the fake
// quote server lists without it, and its previous closes are the closes that market walks from.
TEST(BrokerSecurities, ListedStocksStandAtTheFakeQuoteServersOpeningQuotes)
{
    const QList<FakeQuoteServer::Row> rows = FakeQuoteServer::rowsOf(FakeCodeTable::entries());
    int listed = 0;
    for (const testsupport::BrokerSecurity& security : testsupport::BrokerSecurities()) {
        if (security.IsNewShare())
            continue;
        ++listed;
        const QString key = (security.market == std::string("1") ? QStringLiteral("USHA") : QStringLiteral("USZA"))
                            + QString::fromUtf8(security.code);
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const FakeQuoteServer::Row& quote) { return quote.value(5) == key; });
        ASSERT_NE(row, rows.end()) << security.code;
        EXPECT_DOUBLE_EQ(row->value(10).toDouble(), security.latest) << security.code;
        EXPECT_DOUBLE_EQ(row->value(6).toDouble(), security.previousClose) << security.code;
        EXPECT_EQ(row->value(55).toString(), QString::fromUtf8(security.name)) << security.code;
    }
    EXPECT_EQ(listed, 4);
}
