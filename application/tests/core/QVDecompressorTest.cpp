#include "Deep_Layer/QVDecompressor.h"

#include "quote/ReplyBuilder.h"

#include <gtest/gtest.h>

TEST(QVDecompressor, DecodesSnappyAndZlib)
{
    const QByteArray data = QByteArray("quote ").repeated(1000);
    EXPECT_EQ(QVDecompressor::snappy(ReplyBuilder::snappy(data)), data);
    EXPECT_EQ(QVDecompressor::zlib(ReplyBuilder::zlib(data)), data);
}

TEST(QVDecompressor, SnappyOutputFollowsItsPrefix)
{
    const QByteArray data = QByteArray("quote ").repeated(1000);
    EXPECT_EQ(QVDecompressor::snappy(ReplyBuilder::snappy(data), "qv1.2"), QByteArray("qv1.2") + data);
    EXPECT_FALSE(QVDecompressor::snappy(ReplyBuilder::snappy({}), "qv1.2"));
    EXPECT_FALSE(QVDecompressor::snappy(ReplyBuilder::snappy(data).chopped(3), "qv1.2"));
    EXPECT_FALSE(QVDecompressor::snappy(QByteArray("\x81\x80\x80\x20garbage"), "qv1.2"));
}

TEST(QVDecompressor, NothingDecodedIsNothing)
{
    EXPECT_FALSE(QVDecompressor::snappy(ReplyBuilder::snappy({})));
    EXPECT_FALSE(QVDecompressor::zlib(ReplyBuilder::zlib({})));
    EXPECT_FALSE(QVDecompressor::zlib({}));
}

TEST(QVDecompressor, RefusesOutputPastTheCap)
{
    // A Snappy preamble claiming 64 MiB + 1 is refused before any allocation.
    EXPECT_FALSE(QVDecompressor::snappy(QByteArray("\x81\x80\x80\x20garbage")));
    const QByteArray bomb = ReplyBuilder::zlib(QByteArray(QVDecompressor::kMaxOutput + 1, '\0'));
    EXPECT_LT(bomb.size(), 100 * 1024);
    EXPECT_FALSE(QVDecompressor::zlib(bomb));
}
