#include "GUI_Layer/ViewController/模型/NewsTreeItem.h"
#include "GUI_Layer/ViewController/模型/UltiTextData.h"

#include "NewsTreeBuilder.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

TEST(NewsTreeItem, BothCodecsOfTheNewsAreInTheBuild)
{
    EXPECT_TRUE(QStringDecoder("GB18030").isValid());
    EXPECT_TRUE(QStringDecoder("GBK").isValid());
}

TEST(NewsTreeItem, ABodyNoLongerThanTheHeadIsAnEmptyTree)
{
    const QByteArray head = NewsTreeBuilder().build();
    ASSERT_EQ(head.size(), UltiTextData::HeadSize);
    EXPECT_TRUE(NewsTreeItem::listFromTree(head).isEmpty());
    EXPECT_TRUE(NewsTreeItem::listFromTree(head.first(20)).isEmpty());
    EXPECT_TRUE(NewsTreeItem::listFromTree(QByteArray()).isEmpty());
}

TEST(NewsTreeItem, ReadsTheHeadOfTheTree)
{
    UltiTextData head;
    ASSERT_TRUE(head.initWithBuffer(NewsTreeBuilder().setItemCount(7).build()));
    EXPECT_TRUE(head.sourceName().startsWith(QStringLiteral("资讯")));
    EXPECT_EQ(head.langID(), 1);
    EXPECT_EQ(head.itemCount(), 7);
    EXPECT_EQ(head.itemSize(), 0);
}

TEST(NewsTreeItem, SplitsANodeIntoNameAndAddress)
{
    struct Case
    {
        QString text;
        QString name;
        QString url;
    };
    const QList<Case> cases = {
        {QStringLiteral("个股资讯http://n.example/%3/{guid}.html?x=1"), QStringLiteral("个股资讯"),
         QStringLiteral("http://n.example/%3/{guid}.html")},
        {QStringLiteral("个股资讯http://n.example/a.html"), QStringLiteral("个股资讯"), QStringLiteral("http://n.example/a.html")},
        // A match later in the text: the match may carry Latin letters and one character.
        {QStringLiteral("http://n.example/a.html?q=1 ab:个股"), QStringLiteral("ab:个股"),
         QStringLiteral("http://n.example/a.html?q=1 ab:个股")},
        {QStringLiteral("http://n.example/a.html?x=1"), QStringLiteral("http://n.example/a.html?x=1"),
         QStringLiteral("http://n.example/a.html?x=1")},
    };
    for (const Case& c : cases) {
        const QList<NewsTreeItem> items =
            NewsTreeItem::listFromTree(NewsTreeBuilder().addNode(14339, c.text).build());
        ASSERT_EQ(items.size(), 1) << c.text.toStdString();
        EXPECT_EQ(items[0], (NewsTreeItem{c.name, 14339, c.url})) << c.text.toStdString();
    }
}

TEST(NewsTreeItem, WalksEveryNodeToTheLastByteWhateverTheCountSays)
{
    const QByteArray body = NewsTreeBuilder()
                                .setItemCount(1)
                                .addNode(14339, QStringLiteral("个股资讯http://a/"))
                                .addNode(14340, QStringLiteral("行业资讯http://b/"))
                                .addNode(14341, QStringLiteral("公司公告http://c/"))
                                .build();
    const QList<NewsTreeItem> items = NewsTreeItem::listFromTree(body);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].ID, 14339);
    EXPECT_EQ(items[1].ID, 14340);
    EXPECT_EQ(items[2], (NewsTreeItem{QStringLiteral("公司公告"), 14341, QStringLiteral("http://c/")}));
}

TEST(NewsTreeItem, ABadNodeSizeEndsTheWalkKeepingTheNodesBefore)
{
    const QString text = QStringLiteral("行业资讯http://b/");
    for (quint16 badSize : {quint16(0), quint16(17), quint16(400)}) {
        const QByteArray body = NewsTreeBuilder()
                                    .addNode(14339, QStringLiteral("个股资讯http://a/"))
                                    .addNode(14340, text, badSize)
                                    .addNode(14341, QStringLiteral("公司公告http://c/"))
                                    .build();
        const QList<NewsTreeItem> items = NewsTreeItem::listFromTree(body);
        ASSERT_EQ(items.size(), 1) << badSize;
        EXPECT_EQ(items[0].ID, 14339);
    }
    // A node cut short by the end of the body.
    const QByteArray whole = NewsTreeBuilder().addNode(14339, text).build();
    for (qsizetype cut : {qsizetype(1), qsizetype(10), qsizetype(20)})
        EXPECT_TRUE(NewsTreeItem::listFromTree(whole.chopped(cut)).isEmpty()) << cut;
}
