#include "Deep_Layer/PCAuthDataModel.h"
#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/PCTXTDataModel.h"
#include "Deep_Layer/PCXMLDataModel.h"
#include "Deep_Layer/QVMacSocketProcessor.h"
#include "Deep_Layer/QuoteReplySink.h"

#include "quote/QuoteFrameBuilder.h"
#include "quote/RecordTableBuilder.h"
#include "quote/ReplyBuilder.h"

#include <gtest/gtest.h>

namespace {
using Table = RecordTableBuilder;
using Reply = ReplyBuilder;

struct Delivery
{
    long id;
    std::shared_ptr<QVPCBaseDataModel> model;  // null: a failure
};

class RecordingSink : public QuoteReplySink
{
public:
    void deliverData(const std::shared_ptr<QVPCBaseDataModel>& model, long deliveryId) override { deliveries.append({deliveryId, model}); }
    void deliverFailure(long deliveryId) override { deliveries.append({deliveryId, nullptr}); }

    QList<Delivery> deliveries;
};

template <typename Model>
std::shared_ptr<Model> as(const Delivery& delivery)
{
    return std::dynamic_pointer_cast<Model>(delivery.model);
}

Table priceTable()
{
    Table table;
    table.field(5, Table::Text, 10).field(10, Table::Packed, 4);
    table.record({"USHA600000", Table::packed(0xA0000401)}).record({"USZA000001", Table::packed(0xA00004B0)});
    return table;
}

QByteArray loginPayload() { return QByteArray("A\x00\x00\x00\x0C\x00VerifyCode=0", 18); }

// A processor whose deliveries are recorded.
struct Decoding
{
    bool feed(const QByteArray& bytes, bool isFirst = false) { return processor.process(bytes, isFirst); }
    void feedReply(const Reply& reply) { feed(reply.frame()); }

    Delivery only() const
    {
        EXPECT_EQ(sink.deliveries.size(), 1);
        return sink.deliveries.value(0, Delivery{-1, nullptr});
    }

    RecordingSink sink;
    QVMacSocketProcessor processor{&sink};
};
}

TEST(QVMacSocketProcessor, LoginReplySplitOverTwoReadsThenANormalReply)
{
    Decoding d;
    const QByteArray login = QuoteFrameBuilder::frame(loginPayload());
    const QByteArray reply = Reply().setInstanceId(57).setBody(priceTable().build()).frame();
    d.feed(login.left(15), true);
    EXPECT_TRUE(d.sink.deliveries.isEmpty());
    d.feed(login.mid(15) + reply);
    ASSERT_EQ(d.sink.deliveries.size(), 2);
    EXPECT_EQ(d.sink.deliveries[0].id, 0);
    ASSERT_TRUE(as<PCAuthDataModel>(d.sink.deliveries[0]));
    EXPECT_EQ(as<PCAuthDataModel>(d.sink.deliveries[0])->authInfo(), QStringLiteral("VerifyCode=0"));
    EXPECT_EQ(d.sink.deliveries[1].id, 57);
    EXPECT_TRUE(as<PCDBFileDataModel>(d.sink.deliveries[1]));
}

TEST(QVMacSocketProcessor, SecondFrameOfTheFirstReadIsANormalReply)
{
    Decoding d;
    const QByteArray reply = Reply().setInstanceId(57).setBody(priceTable().build()).frame();
    d.feed(QuoteFrameBuilder::frame(loginPayload()) + reply, true);
    ASSERT_EQ(d.sink.deliveries.size(), 2);
    EXPECT_TRUE(as<PCAuthDataModel>(d.sink.deliveries[0]));
    EXPECT_EQ(as<PCDBFileDataModel>(d.sink.deliveries[1])->arrBody().size(), 2);
}

TEST(QVMacSocketProcessor, EachConnectStartsAFreshStreamWithItsLoginReply)
{
    Decoding d;
    const QByteArray reply = Reply().setInstanceId(57).setBody(priceTable().build()).frame();
    d.feed(reply.left(30));  // the old connection broke inside a frame
    d.feed(QuoteFrameBuilder::frame(loginPayload()), true);
    ASSERT_EQ(d.sink.deliveries.size(), 1);
    EXPECT_TRUE(as<PCAuthDataModel>(d.sink.deliveries[0]));
}

TEST(QVMacSocketProcessor, ThreeBytePayloadIsIgnored)
{
    Decoding d;
    d.feed(QuoteFrameBuilder::frame("Axy"), true);
    d.feed(QuoteFrameBuilder::frame("xyz"));
    EXPECT_TRUE(d.sink.deliveries.isEmpty());
}

TEST(QVMacSocketProcessor, FiveByteFirstPayloadIsALoginReply)
{
    Decoding d;
    d.feed(QuoteFrameBuilder::frame(QByteArray("A\x00\x00\x00\x00", 5)), true);
    const auto login = as<PCAuthDataModel>(d.only());
    ASSERT_TRUE(login);
    EXPECT_EQ(login->type(), 'A');
    EXPECT_EQ(login->instanceId(), 0);
    EXPECT_TRUE(login->authInfo().isNull());
}

TEST(QVMacSocketProcessor, TaggedReplyCarriesInstanceAndHead)
{
    Decoding d;
    d.feedReply(Reply().setInstanceId(57).setPacketType(3).setBody(priceTable().build()));
    const Delivery delivery = d.only();
    EXPECT_EQ(delivery.id, 57);
    const auto table = as<PCDBFileDataModel>(delivery);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->instanceId(), 57);
    ASSERT_TRUE(table->head());
    EXPECT_EQ(table->head()->packetType(), 3u);
    EXPECT_DOUBLE_EQ(table->arrBody().at(1).get(10)->toDouble(), 12.0);
}

TEST(QVMacSocketProcessor, BodyStartsAfterALongerHead)
{
    Decoding d;
    d.feedReply(Reply().setInstanceId(57).setHeadLength(20).setBody(priceTable().build()));
    const auto table = as<PCDBFileDataModel>(d.only());
    ASSERT_TRUE(table);
    EXPECT_EQ(table->arrBody().size(), 2);
    EXPECT_EQ(table->head()->headLength(), 20);
}

TEST(QVMacSocketProcessor, PushGoesToItsPacketType)
{
    Decoding d;
    d.feedReply(Reply().setInstanceId(0).setPacketType(10001).setBody(priceTable().build()));
    const Delivery delivery = d.only();
    EXPECT_EQ(delivery.id, 10001);
    ASSERT_TRUE(delivery.model);
    EXPECT_EQ(delivery.model->instanceId(), 0);
}

TEST(QVMacSocketProcessor, NoBodyIsAFailureForTheInstance)
{
    Decoding d;
    d.feedReply(Reply().setInstanceId(57).setDataLength(0));
    const Delivery delivery = d.only();
    EXPECT_EQ(delivery.id, 57);
    EXPECT_FALSE(delivery.model);
}

TEST(QVMacSocketProcessor, PayloadShorterThanAHeadIsAFailureForZero)
{
    Decoding d;
    d.feed(QuoteFrameBuilder::frame("0123456789"));
    const Delivery delivery = d.only();
    EXPECT_EQ(delivery.id, 0);
    EXPECT_FALSE(delivery.model);
}

TEST(QVMacSocketProcessor, SnappyTaggedReplyRewritesDataLength)
{
    Decoding d;
    const QByteArray table = priceTable().build();
    const QByteArray body = Reply::tagged("qv1.2", Reply::snappy(table.mid(6)));
    d.feedReply(Reply().setInstanceId(8).setBody(body));
    const auto model = as<PCDBFileDataModel>(d.only());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->head()->dataLength(), quint32(table.size()));  // Snappy output + 6
    EXPECT_NE(model->head()->dataLength(), quint32(body.size() + 4));
    EXPECT_EQ(model->description(), PCDBFileDataModel(table).description());
}

TEST(QVMacSocketProcessor, SnappyThenRecordCompressedReply)
{
    Decoding d;
    Table table = priceTable();
    table.extension(34056, Table::Integer, Table::integer(2));
    const QByteArray compressed = table.buildRecordCompressed("qv1.3");
    d.feedReply(Reply().setInstanceId(8).setBody(Reply::tagged("qv1.3", Reply::snappy(compressed.mid(6)))));
    const auto model = as<PCDBFileDataModel>(d.only());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->description(), PCDBFileDataModel(table.build()).description());
    EXPECT_EQ(*model->dicExt().get(34056), QuoteValue(2));
}

TEST(QVMacSocketProcessor, RecordCompressedReply)
{
    Decoding d;
    const Table table = priceTable();
    d.feedReply(Reply().setInstanceId(8).setBody(table.buildRecordCompressed()));
    const auto model = as<PCDBFileDataModel>(d.only());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->arrBody(), PCDBFileDataModel(table.build()).arrBody());
}

TEST(QVMacSocketProcessor, UntaggedZlibItemsGiveOneModelEach)
{
    Decoding d;
    const QByteArray items = Reply::items({QByteArray(100, 'a'), QByteArray(80, 'b'), QByteArray(60, 'c')});
    d.feedReply(Reply().setInstanceId(9).setDataFormat(Reply::Zlib | Reply::Text).setBody(Reply::zlib(items)));
    ASSERT_EQ(d.sink.deliveries.size(), 3);
    QList<qsizetype> sizes;
    for (const Delivery& delivery : d.sink.deliveries) {
        EXPECT_EQ(delivery.id, 9);
        ASSERT_TRUE(as<PCTXTDataModel>(delivery));
        EXPECT_EQ(delivery.model->instanceId(), 9);
        sizes.append(as<PCTXTDataModel>(delivery)->txtData().size());
    }
    EXPECT_EQ(sizes, (QList<qsizetype>{100, 80, 60}));
}

TEST(QVMacSocketProcessor, UntaggedSnappyItemsAndATaggedOutput)
{
    Decoding d;
    d.feedReply(Reply().setInstanceId(9).setDataFormat(Reply::Snappy | Reply::Xml).setBody(Reply::snappy(Reply::items({"<a/>", "<b/>"}))));
    d.feedReply(Reply().setInstanceId(10).setDataFormat(Reply::Zlib | Reply::RecordTable).setBody(Reply::zlib(priceTable().build())));
    ASSERT_EQ(d.sink.deliveries.size(), 3);
    EXPECT_EQ(as<PCXMLDataModel>(d.sink.deliveries[1])->xmlData(), QByteArray("<b/>"));
    EXPECT_EQ(d.sink.deliveries[2].id, 10);
    EXPECT_EQ(as<PCDBFileDataModel>(d.sink.deliveries[2])->arrBody().size(), 2);
}

TEST(QVMacSocketProcessor, UncompressedBodyIsDeliveredAsItStands)
{
    Decoding d;
    d.feedReply(Reply().setInstanceId(10100).setPacketType(1).setDataFormat(Reply::Text).setBody("plain text"));
    const Delivery delivery = d.only();
    EXPECT_EQ(delivery.id, 10100);
    const auto text = as<PCTXTDataModel>(delivery);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->txtData(), QByteArray("plain text"));
    EXPECT_EQ(text->instanceId(), 0);
    EXPECT_FALSE(text->head());
}

namespace {
struct FailureCase
{
    const char* name;
    QByteArray payload;
    long expectedId;
};

QByteArray zlibTable() { return Reply::zlib(priceTable().build()); }

QByteArray corrupted(QByteArray bytes)
{
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x55);
    return bytes;
}

QList<FailureCase> failureCases()
{
    const QByteArray table = priceTable().build();
    const QByteArray recordCompressed = priceTable().buildRecordCompressed();
    const auto zlibReply = [](quint32 instance, const QByteArray& body) {
        return Reply().setInstanceId(instance).setPacketType(10001).setDataFormat(Reply::Zlib | Reply::RecordTable).setBody(body).payload();
    };
    QByteArray headPastPayload = Reply().setInstanceId(28).setBody(table).payload();
    headPastPayload.replace(0, 2, "\xFF\xFF");
    return {
        {"TruncatedZlib", zlibReply(21, zlibTable().left(zlibTable().size() - 6)), 21},
        {"CorruptZlib", zlibReply(22, corrupted(zlibTable())), 22},
        {"ZlibOfAPush", zlibReply(0, zlibTable().left(10)), 10001},
        {"SnappyThatCannotDecode", Reply().setInstanceId(23).setDataFormat(Reply::Snappy | Reply::Text).setBody("\xFF\xFF\xFF\xFF garbage").payload(), 23},
        {"TaggedSnappyThatCannotDecode", Reply().setInstanceId(24).setBody(Reply::tagged("qv1.2", "\xFF\xFF\xFF\xFF garbage")).payload(), 24},
        {"RecordStreamThatFails", Reply().setInstanceId(25).setBody(recordCompressed.left(recordCompressed.size() - 3)).payload(), 25},
        {"TaggedBodyOfUnknownKind", Reply().setInstanceId(0).setPacketType(10001).setDataFormat(7).setBody(table).payload(), 10001},
        {"DataLengthOne", Reply().setInstanceId(26).setBody(table).setDataLength(1).payload(), 26},
        {"DataLengthThree", Reply().setInstanceId(0).setPacketType(10001).setBody(table).setDataLength(3).payload(), 10001},
        {"DataLengthZeroOfAPush", Reply().setInstanceId(0).setPacketType(10001).setBody(table).setDataLength(0).payload(), 10001},
        {"BodyPastThePayload", Reply().setInstanceId(27).setBody(table).setDataLength(quint32(table.size() + 5)).payload(), 27},
        {"HeadLengthPastThePayload", headPastPayload, 28},
        {"EmptyZlibBody", zlibReply(29, {}), 29},
        {"ZlibTableOfAMillionRecordsOfNoWidth", zlibReply(30, Reply::zlib(Table::hollow(20, 1'000'000, 1024 * 1024), 9)), 30},
    };
}

}

TEST(QVMacSocketProcessor, FailuresGoToTheDeliveryIdNeverAsData)
{
    for (const FailureCase& c : failureCases()) {
        SCOPED_TRACE(c.name);
        Decoding d;
        d.feed(QuoteFrameBuilder::frame(c.payload));
        const Delivery delivery = d.only();
        EXPECT_EQ(delivery.id, c.expectedId);
        EXPECT_FALSE(delivery.model);
    }
}

TEST(QVMacSocketProcessor, ItemOfUnknownKindIsAFailureForTheDeliveryId)
{
    Decoding d;
    d.feedReply(Reply().setInstanceId(0).setPacketType(10001).setDataFormat(Reply::Snappy | 9).setBody(Reply::snappy(Reply::items({"one", "two"}))));
    ASSERT_EQ(d.sink.deliveries.size(), 2);
    for (const Delivery& delivery : d.sink.deliveries) {
        EXPECT_EQ(delivery.id, 10001);
        EXPECT_FALSE(delivery.model);
    }
}

TEST(QVMacSocketProcessor, OversizedHeadEndsTheStreamUntilTheNextConnect)
{
    Decoding d;
    const QByteArray reply = Reply().setInstanceId(57).setBody(priceTable().build()).frame();
    QByteArray oversized = QByteArray(4, char(0xFD)) + "FFFFFFF0" + QByteArray(1, '\0');
    EXPECT_FALSE(d.feed(QuoteFrameBuilder::frame(loginPayload()) + oversized + reply, true));
    ASSERT_EQ(d.sink.deliveries.size(), 1) << "the login reply before the bad head still counts";
    EXPECT_FALSE(d.feed(reply));
    EXPECT_EQ(d.sink.deliveries.size(), 1);

    EXPECT_TRUE(d.feed(QuoteFrameBuilder::frame(loginPayload()) + reply, true));
    ASSERT_EQ(d.sink.deliveries.size(), 3);
    EXPECT_EQ(d.sink.deliveries[2].id, 57);
}
