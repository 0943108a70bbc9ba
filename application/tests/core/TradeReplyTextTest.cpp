/*
 * Checks replyText: a key's value is read as GB18030 into a QString, a key is found whatever its
 * case (HTBH finds htbh), an empty value or a missing key gives an empty but non-null string, and
 * a null key gives an empty one.
 */
#include "Trade/TradeReplyText.h"

#include "trade_client/CTradeReplyData.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

TEST(TradeReplyText, ReadsTheKeysGb18030TextAndAMissingKeyAsEmpty)
{
    CTradeReplyData reply;
    reply.SetValue("gpmc", "\xC6\xBD\xB0\xB2\xD2\xF8\xD0\xD0");
    reply.SetValue("htbh", "20261215");
    reply.SetValue("errormsg", "");

    EXPECT_EQ(replyText(reply, "gpmc"), QStringLiteral("平安银行"));
    EXPECT_EQ(replyText(reply, "HTBH"), QStringLiteral("20261215"));
    for (const char* key : {"errormsg", "missing"}) {
        const QString text = replyText(reply, key);
        EXPECT_TRUE(text.isEmpty() && !text.isNull()) << key;
    }
    EXPECT_EQ(replyText(reply, nullptr), QStringLiteral(""));
}
