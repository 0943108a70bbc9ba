#include "Deep_Layer/DataService.h"
#include "Deep_Layer/QVSocketProcessor.h"
#include "Deep_Layer/StuffLoginModel.h"
#include "Deep_Layer/StuffTableModel.h"
#include "Deep_Layer/StuffTextModel.h"
#include "Deep_Layer/StuffXmlModel.h"

#include "RecordingRequester.h"
#include "mobile/MobileDbFileBuilder.h"
#include "mobile/MobilePacketBuilder.h"
#include "quote/QuoteFrameBuilder.h"
#include "quote/ReplyBuilder.h"

#include <gtest/gtest.h>
#include <typeinfo>

namespace {
using B = MobileDbFileBuilder;

constexpr quint16 kPage = 321;

QByteArray textReply(const QString& title, quint16 pageid = kPage)
{
    return MobilePacketBuilder{1, pageid, "skipped-text", B::counted(title) + B::counted(QStringLiteral("c"))}.build();
}

// A service with one requester under the page id; nothing is connected.
struct Processing
{
    Processing() { service.writeTextData(QStringLiteral("id=1"), 1, 0, 10, &requester, kPage); }

    QStringList titles() const
    {
        QStringList list;
        for (const auto& model : requester.models) {
            const auto* text = dynamic_cast<const StuffTextModel*>(model.get());
            list.append(text ? text->title() : QStringLiteral("?"));
        }
        return list;
    }

    DataService service;
    RecordingRequester requester;
    QVSocketProcessor processor{&service};
};
}

TEST(QVSocketProcessor, ChunkWithTwoCompleteFramesDeliversBoth)
{
    Processing p;
    p.processor.process(QuoteFrameBuilder::frames({textReply(QStringLiteral("one")), textReply(QStringLiteral("two"))}), false);
    EXPECT_EQ(p.titles(), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_EQ(p.processor.pendingBytes(), 0);
}

TEST(QVSocketProcessor, FramesAreDeliveredOnceWhateverTheChunking)
{
    const QByteArray stream = QuoteFrameBuilder::frames({textReply(QStringLiteral("one")), textReply(QStringLiteral("two"))});
    const qsizetype firstEnd = QuoteFrameBuilder::frame(textReply(QStringLiteral("one"))).size();
    struct Case
    {
        const char* name;
        QList<qsizetype> cuts;
    };
    const QList<Case> cases{
        {"a 10-byte first chunk", {10}},
        {"a 13-byte first chunk", {13}},
        {"split inside the first payload", {40}},
        {"split inside the marker and the length", {2, 7, 12}},
        {"split right after the first frame", {firstEnd}},
        {"byte by byte", {}},
    };
    for (const Case& c : cases) {
        Processing p;
        QList<qsizetype> cuts = c.cuts;
        if (cuts.isEmpty()) {
            for (qsizetype at = 1; at < stream.size(); ++at)
                cuts.append(at);
        }
        qsizetype from = 0;
        for (qsizetype cut : cuts) {
            p.processor.process(stream.mid(from, cut - from), false);
            from = cut;
        }
        EXPECT_LE(p.requester.models.size(), 2u) << c.name;
        p.processor.process(stream.mid(from), false);
        EXPECT_EQ(p.titles(), (QStringList{QStringLiteral("one"), QStringLiteral("two")})) << c.name;
    }
}

TEST(QVSocketProcessor, FrameSplitOverTwoChunksIsDeliveredOnceWhenComplete)
{
    Processing p;
    const QByteArray frame = QuoteFrameBuilder::frame(textReply(QStringLiteral("late")));
    p.processor.process(frame.left(20), false);
    EXPECT_TRUE(p.requester.models.empty());
    EXPECT_EQ(p.processor.pendingBytes(), 20);
    p.processor.process(frame.mid(20), false);
    EXPECT_EQ(p.titles(), QStringList{QStringLiteral("late")});
}

TEST(QVSocketProcessor, ReplyKindChoosesTheModel)
{
    const QByteArray table = B("tb1.0").field(4, 0, 2).headArea(B::counted(QStringLiteral("表"))).record(B::units("A") + B::u8(0)).build();
    struct Case
    {
        int kind;
        QByteArray data;
        const char* model;
    };
    const QList<Case> cases{
        {0, table, "StuffTableModel"}, {0, "not a db file at all, long enough", nullptr},
        {1, QByteArray(), "StuffTextModel"}, {2, "x", nullptr}, {3, QByteArray(), "StuffCtrlModel"},
        {4, "des", "StuffDesModel"}, {5, "x", nullptr}, {6, QByteArray(), "StuffLoginModel"},
        {9, QByteArray(), "StuffXmlModel"}, {14, QByteArray(), "StuffNewStockListModel"}, {15, "x", nullptr},
    };
    for (const Case& c : cases) {
        const auto model = QVSocketProcessor::doParseAndProcessData(c.data, c.kind);
        if (!c.model) {
            EXPECT_EQ(model, nullptr) << c.kind;
            continue;
        }
        ASSERT_NE(model, nullptr) << c.kind;
        const auto& parsed = *model;
        const std::string modelClass = typeid(parsed).name();
        EXPECT_NE(modelClass.find(c.model), std::string::npos) << c.kind << " " << modelClass;
    }
}

TEST(QVSocketProcessor, DeliversUnderThePageIdAndDropsKindTwo)
{
    Processing p;
    const QByteArray table = B("tb1.0").field(4, 0, 2).headArea(B::counted(QStringLiteral("表"))).record(B::units("A") + B::u8(0)).build();
    p.processor.process(QuoteFrameBuilder::frames({MobilePacketBuilder{2, kPage, {}, "dropped"}.build(),
                                                   MobilePacketBuilder{0x70000, kPage, "text", table}.build(),
                                                   textReply(QStringLiteral("elsewhere"), kPage + 1)}),
                        false);
    ASSERT_EQ(p.requester.models.size(), 1u);
    const auto* model = dynamic_cast<const StuffTableModel*>(p.requester.models[0].get());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->instanceId(), kPage);
    EXPECT_EQ(model->strTableTitle(), QStringLiteral("表"));
    EXPECT_EQ(model->bodyTextArray().value(0).value(4).string(), QStringLiteral("A"));
}

TEST(QVSocketProcessor, ShortHeadPutsTheDataRightAfterTheText)
{
    Processing p;
    MobilePacketBuilder reply = {1, kPage, "0123456789", B::counted(QStringLiteral("short")) + B::counted(QString())};
    reply.headLength = 24;
    p.processor.process(QuoteFrameBuilder::frame(reply.build()), false);
    EXPECT_EQ(p.titles(), QStringList{QStringLiteral("short")});
}

TEST(QVSocketProcessor, SnappyAndInvertedDataAreUndone)
{
    const QByteArray xml = B::units(QStringLiteral("<q>行情</q>"));
    QByteArray inverted = xml;
    for (char& byte : inverted)
        byte = char(~byte);
    struct Case
    {
        const char* name;
        quint32 type;
        QByteArray data;
        QString content;
    };
    const QList<Case> cases{
        {"snappy", 0x1009, ReplyBuilder::snappy(xml), QStringLiteral("<q>行情</q>")},
        {"snappy that does not decode stays as received", 0x1009, xml, QStringLiteral("<q>行情</q>")},
        {"inverted", 0x30000009, inverted, QStringLiteral("<q>行情</q>")},
        {"inverted after snappy", 0x30001009, ReplyBuilder::snappy(inverted), QStringLiteral("<q>行情</q>")},
        {"bits 28-31 other than 3", 0x20000009, inverted, QString()},
    };
    for (const Case& c : cases) {
        Processing p;
        p.processor.process(QuoteFrameBuilder::frame(MobilePacketBuilder{c.type, kPage, {}, c.data}.build()), false);
        ASSERT_EQ(p.requester.models.size(), 1u) << c.name;
        const auto* model = dynamic_cast<const StuffXmlModel*>(p.requester.models[0].get());
        ASSERT_NE(model, nullptr) << c.name;
        if (c.content.isNull())
            EXPECT_NE(model->content(), QStringLiteral("<q>行情</q>")) << c.name;
        else
            EXPECT_EQ(model->content(), c.content) << c.name;
    }
}

TEST(QVSocketProcessor, MalformedPayloadsAreDroppedAndLaterFramesStillArrive)
{
    MobilePacketBuilder claimsTooMuch = {1, kPage, {}, B::counted(QStringLiteral("x"))};
    claimsTooMuch.dataLength = 0xFFFFFFF0;
    MobilePacketBuilder headTooShort = {1, kPage, {}, B::counted(QStringLiteral("x"))};
    headTooShort.headLength = 10;
    const QList<QByteArray> bad{QByteArray(23, '\0'), claimsTooMuch.build(), headTooShort.build(), QByteArray(),
                                textReply(QStringLiteral("x")).left(27)};
    for (const QByteArray& payload : bad) {
        Processing p;
        p.processor.process(QuoteFrameBuilder::frames({payload, textReply(QStringLiteral("after"))}), false);
        EXPECT_EQ(p.titles(), QStringList{QStringLiteral("after")}) << payload.size();
    }
}
