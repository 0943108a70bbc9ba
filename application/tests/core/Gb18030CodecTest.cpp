#include "Platform/Gb18030Codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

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

// ASCII skips the converter and other text shares the thread's: each text, in any order and
// after a failure, gives the library's own bytes.
TEST(Gb18030Codec, EveryTextEncodesAsTheLibraryEncodesItWhateverCameBefore)
{
    const QString texts[] = {
        QStringLiteral("600000"),
        QString::fromUtf8("\xE6\xB5\xA6\xE5\x8F\x91\xE9\x93\xB6\xE8\xA1\x8C"),  // 浦发银行
        QString(QChar(0xD800)),                                                        // fails
        QStringLiteral("A123456789"),
        QString::fromUtf8("\xE4\xB8\x87\xE7\xA7\x91""A"),  // 万科A
        QString(QChar(0x80)) + QStringLiteral("x"),            // a four-byte character
        QStringLiteral("7.19\n\x7F"),
        QString(),
    };
    for (int pass = 0; pass < 2; ++pass)
        for (const QString& text : texts) {
            QStringEncoder library("GB18030", QStringConverter::Flag::Stateless);
            QByteArray expected = library.encode(text);
            if (library.hasError())
                expected.clear();
            EXPECT_EQ(Gb18030Codec::encode(text), expected) << text.toStdString();
        }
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
