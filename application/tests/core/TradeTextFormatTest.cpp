#include "Trade/TradeTextFormat.h"

#include <gtest/gtest.h>

TEST(TradeTextFormat, FillsSpecifiersInOrderAndNeverReadsPastTheArguments)
{
    struct Case
    {
        QString format;
        QStringList arguments;
        QString filled;
    };
    const QString buy = QString::fromUtf8("\xe4\xb9\xb0\xe5\x85\xa5");  // 买入
    const Case cases[] = {
        {QStringLiteral("%@") + buy + QStringLiteral("%@"), {"A", "B"}, QStringLiteral("A") + buy + QStringLiteral("B")},
        {QStringLiteral("%@ and %@"), {"A"}, QStringLiteral("A and %@")},
        {QStringLiteral("%d rows, %s"), {}, QStringLiteral("%d rows, %s")},
        {QStringLiteral("%d orders"), {"50%d"}, QStringLiteral("50%d orders")},
        {QStringLiteral("no %ld"), {"3"}, QStringLiteral("no 3")},
        {QStringLiteral("%lu|%lld|%ld"), {"1", "2", "3"}, QStringLiteral("1|2|3")},
        {QStringLiteral("100%% of %@"), {"x"}, QStringLiteral("100% of x")},
        {QStringLiteral("%x %.2f %"), {"a"}, QStringLiteral("%x %.2f %")},
        {QStringLiteral("a&return&b"), {}, QStringLiteral("a\nb")},
        {QStringLiteral("%@"), {"&return&"}, QStringLiteral("&return&")},
        {QStringLiteral("%@%@"), {"%@", "y"}, QStringLiteral("%@y")},
        {QStringLiteral("%@"), {"a", "surplus"}, QStringLiteral("a")},
        {QString(), {"a"}, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TradeTextFormat::format(c.format, c.arguments), c.filled) << c.format.toStdString();
}
