#include "Deep_Layer/QuoteText.h"

#include <gtest/gtest.h>

TEST(QuoteText, Utf8DecodesStrictlyAndAFailureLeavesNothingForTheNext)
{
    EXPECT_TRUE(QuoteText::decodeUtf8(QByteArray("ab\xC3", 3)).isNull());  // cut inside a character
    EXPECT_EQ(QuoteText::decodeUtf8(QByteArray("\xC3\xA9t", 3)), QString::fromUtf8("\xC3\xA9t"));
    EXPECT_TRUE(QuoteText::decodeUtf8(QByteArray("\xFF", 1)).isNull());
    EXPECT_EQ(QuoteText::decodeUtf8(QByteArray("a\0b", 3)), QString::fromLatin1("a\0b", 3));
    EXPECT_EQ(QuoteText::decode(QByteArray("\xC3\xA9", 2), QuoteText::kUtf8), QString::fromUtf8("\xC3\xA9"));
}
