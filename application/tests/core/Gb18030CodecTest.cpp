#include "Platform/Gb18030Codec.h"

#include <gtest/gtest.h>

TEST(Gb18030Codec, DecodesAndEncodesBothWays)
{
    const QByteArray bytes("\xC6\xD6\xB7\xA2\xD2\xF8\xD0\xD0", 8);  // 浦发银行
    const QString text = QString::fromUtf8("\xE6\xB5\xA6\xE5\x8F\x91\xE9\x93\xB6\xE8\xA1\x8C");
    EXPECT_EQ(Gb18030Codec::decode(bytes), text);
    EXPECT_EQ(Gb18030Codec::encode(text), bytes);
    EXPECT_EQ(Gb18030Codec::decode("USHA600000"), QStringLiteral("USHA600000"));
}

TEST(Gb18030Codec, UndecodableBytesGiveTheNullText)
{
    EXPECT_TRUE(Gb18030Codec::decode(QByteArray("\xFF\xFF", 2)).isNull());
    EXPECT_TRUE(Gb18030Codec::decode(QByteArray("ab\xC6", 3)).isNull());  // cut inside a character
    // A failed decode leaves nothing behind for the next one on the thread.
    EXPECT_EQ(Gb18030Codec::decode(QByteArray("\xC6\xD6", 2)), QString::fromUtf8("\xE6\xB5\xA6"));
    EXPECT_EQ(Gb18030Codec::decode(QByteArray("a\0b", 3)), QString::fromLatin1("a\0b", 3));
}

TEST(Gb18030Codec, UnencodableTextGivesNoBytes)
{
    const QChar loneSurrogate(0xD800);
    EXPECT_TRUE(Gb18030Codec::encode(QString(loneSurrogate)).isEmpty());
}
