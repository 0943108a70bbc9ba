#include "Platform/Gb18030Codec.h"

#include <QStringDecoder>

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

// Two-byte characters are read through a table made once from the library's decoder: every one
// of them, and texts mixing them with ASCII and four-byte characters, must read as the library
// reads them.
TEST(Gb18030Codec, EveryTwoByteCharacterReadsAsTheLibraryReadsIt)
{
    QStringDecoder library("GB18030", QStringConverter::Flag::Stateless);
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F)
                continue;
            const QByteArray bytes = QByteArray("a") + char(lead) + char(trail) + 'z';
            ASSERT_EQ(Gb18030Codec::decode(bytes), library.decode(bytes)) << lead << ' ' << trail;
        }
}

TEST(Gb18030Codec, TextsBeyondTwoByteCharactersReadAsBefore)
{
    const QByteArray fourByte("\x81\x30\x81\x30", 4);  // U+0080
    EXPECT_EQ(Gb18030Codec::decode(fourByte), QString(QChar(0x80)));
    EXPECT_EQ(Gb18030Codec::decode(QByteArray("\xC6\xD6") + fourByte + "x"),
              QString::fromUtf8("\xE6\xB5\xA6") + QChar(0x80) + QLatin1Char('x'));
    for (const QByteArray& broken : {QByteArray("\xC6\x7F", 2), QByteArray("\xC6\xD6\xC6", 3), QByteArray("\xC6\x20", 2)})
        EXPECT_TRUE(Gb18030Codec::decode(broken).isNull()) << broken.toHex().constData();
    EXPECT_TRUE(Gb18030Codec::decode(QByteArray()).isEmpty());
}
