#include "GUI_Layer/ViewController/模型/NewsColumnReply.h"

#include "NewsColumnBuilder.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

TEST(NewsColumnReply, MakesOneItemPerNewsTextInReplyOrder)
{
    const NewsColumnReply reply = NewsColumnReply::parse(NewsColumnBuilder()
                                                              .setInfoId(14340)
                                                              .setStock(QStringLiteral("600000"))
                                                              .addItem(1735520000, QStringLiteral("银行板块走强"), "901")
                                                              .addItem(1735510000, QStringLiteral("第二条"), "902")
                                                              .build());
    EXPECT_EQ(reply.infoId, 14340);
    ASSERT_EQ(reply.items.size(), 2);
    EXPECT_EQ(reply.items[0], (NewsItem{14340, "1735520000", QStringLiteral("银行板块走强"), "901", "600000", {}, false}));
    EXPECT_EQ(reply.items[1].title, QStringLiteral("第二条"));
    EXPECT_EQ(reply.items[1].newsItemId, "902");
}

TEST(NewsColumnReply, AMissingInfoIdIsTheStockNewsColumn)
{
    const NewsColumnReply reply =
        NewsColumnReply::parse(NewsColumnBuilder().setInfoId(std::nullopt).addItem(1, "t", "9").build());
    EXPECT_EQ(reply.infoId, 14339);
    ASSERT_EQ(reply.items.size(), 1);
    EXPECT_EQ(reply.items[0].infoId, 14339);
}

TEST(NewsColumnReply, MakesNothingUnlessTimesTitlesAndIdsPairUp)
{
    NewsColumnBuilder twoIds;
    twoIds.addTime(1).addTime(2).addTime(3).addTitle("a").addTitle("b").addTitle("c").addId("1").addId("2");
    EXPECT_TRUE(NewsColumnReply::parse(twoIds.build()).items.isEmpty());

    // A title element too short for its wrapping ends the title search.
    NewsColumnBuilder shortTitle;
    shortTitle.addItem(1, "a", "1").addTime(2).addRawTitle("<title>short</title>").addId("2").addItem(3, "c", "3");
    EXPECT_TRUE(NewsColumnReply::parse(shortTitle.build()).items.isEmpty());

    EXPECT_TRUE(NewsColumnReply::parse(NewsColumnBuilder().build()).items.isEmpty());
    EXPECT_TRUE(NewsColumnReply::parse(QByteArray()).items.isEmpty());
}

TEST(NewsColumnReply, DropsControlCharacterOneBeforeParsing)
{
    QString text = NewsColumnBuilder().setInfoId(14340).addItem(17, QStringLiteral("标题"), "5").text();
    text.replace(QStringLiteral("<time>"), QStringLiteral("<ti\u0001me>")).replace(QStringLiteral("标题"), QStringLiteral("标\u0001题"));
    const NewsColumnReply reply = NewsColumnReply::parse(QStringEncoder("GB18030").encode(text));
    ASSERT_EQ(reply.items.size(), 1);
    EXPECT_EQ(reply.items[0].time, "17");
    EXPECT_EQ(reply.items[0].title, QStringLiteral("标题"));
}

TEST(NewsColumnReply, TakesTheStockCodeFromTheStockElement)
{
    const QList<std::pair<std::optional<QString>, QString>> cases = {
        {QStringLiteral("600000"), QStringLiteral("600000")},
        {QStringLiteral("00700"), QStringLiteral("00700")},
        {QString(), QString()},
        {std::nullopt, QString()},
    };
    for (const auto& [element, code] : cases) {
        const NewsColumnReply reply = NewsColumnReply::parse(NewsColumnBuilder().setStock(element).addItem(1, "t", "1").build());
        EXPECT_EQ(reply.stockCode, code) << element.value_or("none").toStdString();
        ASSERT_EQ(reply.items.size(), 1);
        EXPECT_EQ(reply.items[0].stockCode, code);
    }
}
