#include "Deep_Layer/PCDBFileDataModel.h"

#include "quote/RecordTableBuilder.h"

#include <gtest/gtest.h>
#include <QtEndian>

using Table = RecordTableBuilder;

namespace {
const QuoteValue& valueOf(const PCDBFileDataModel& model, int record, std::uint32_t id)
{
    const QuoteValue* value = model.arrBody().at(record).get(id);
    EXPECT_NE(value, nullptr) << "field " << id;
    static const QuoteValue missing(QStringLiteral("missing"));
    return value ? *value : missing;
}

// A head that claims 5 records, cut to the given length.
QByteArray truncatedHead(qsizetype length)
{
    QByteArray bytes = Table().field(10, Table::Packed, 4).setRecordCount(5).build();
    return bytes.leftJustified(40, '\0').left(length);
}
}

TEST(PCDBFileDataModel, ShortTablesParseNothing)
{
    for (qsizetype length : {0, 21, 22, 33}) {
        const PCDBFileDataModel model(truncatedHead(length));
        EXPECT_EQ(model.recordSum(), 0) << length;
        EXPECT_EQ(model.fieldSum(), 0) << length;
        EXPECT_TRUE(model.arrBody().isEmpty()) << length;
        EXPECT_TRUE(model.dicExt().isEmpty()) << length;
    }
}

TEST(PCDBFileDataModel, ConvertsEachFieldType)
{
    const QByteArray table = Table()
                                 .field(5, Table::Text, 8)
                                 .field(10, Table::Packed, 4)
                                 .field(6, Table::Packed, 4)
                                 .field(19, Table::Double, 8)
                                 .field(18, Table::Integer, 4)
                                 .field(900, Table::Bytes, 3)
                                 .field(901, 9, 2)
                                 .field(55, Table::Text, 8, Table::Gb18030)
                                 .field(902, Table::Packed, 2)
                                 .record({QByteArray("600000\0\0", 8), Table::packed(0xA0000401), Table::packed(0x80000000),
                                          Table::real(1.5e9), Table::integer(-7), QByteArray("abc"), QByteArray("zz"),
                                          QByteArray("\0\xC6\xD6\xB7\xA2\0\0", 7), QByteArray("\x01\x02")})
                                 .build();
    const PCDBFileDataModel model(table);
    ASSERT_EQ(model.arrBody().size(), 1);
    EXPECT_EQ(model.recordSum(), 1);
    EXPECT_EQ(model.fieldSum(), 9);
    EXPECT_EQ(valueOf(model, 0, 5).toText(), QStringLiteral("600000"));
    EXPECT_DOUBLE_EQ(valueOf(model, 0, 10).toDouble(), 10.25);
    EXPECT_DOUBLE_EQ(valueOf(model, 0, 6).toDouble(), 4294967295.0);
    EXPECT_DOUBLE_EQ(valueOf(model, 0, 19).toDouble(), 1.5e9);
    EXPECT_EQ(valueOf(model, 0, 18), QuoteValue(-7));
    EXPECT_EQ(valueOf(model, 0, 900).toBytes(), QByteArray("abc"));
    EXPECT_FALSE(model.arrBody().at(0).contains(901));  // unknown type, skipped by its width
    EXPECT_FALSE(model.arrBody().at(0).contains(902));  // too narrow for its number
    EXPECT_EQ(valueOf(model, 0, 55).toText(), QString::fromUtf8("\xE6\xB5\xA6\xE5\x8F\x91"));
}

TEST(PCDBFileDataModel, AFieldRepeatedLaterInTheTableReplacesTheEarlierOne)
{
    const QByteArray table = Table()
                                 .field(10, Table::Packed, 4)
                                 .field(7, Table::Integer, 4)
                                 .field(10, Table::Integer, 4)
                                 .field(7, Table::Packed, 2)
                                 .record({Table::packed(0xA0000401), Table::integer(3), Table::integer(12), QByteArray("\x01\x02")})
                                 .build();
    const PCDBFileDataModel model(table);
    ASSERT_EQ(model.arrBody().size(), 1);
    EXPECT_EQ(valueOf(model, 0, 10), QuoteValue(12));
    // The later field is too narrow for its number, so the earlier value stays.
    EXPECT_EQ(valueOf(model, 0, 7), QuoteValue(3));
    EXPECT_EQ(model.arrBody().at(0).size(), 2);
}

TEST(PCDBFileDataModel, TextFieldsDecodeByTheirEncoding)
{
    const QByteArray table = Table()
                                 .field(1, Table::Text, 4, Table::Utf8)
                                 .field(2, Table::Text, 4, Table::Utf8)
                                 .field(3, Table::Text, 4, Table::Ascii)
                                 .field(4, Table::Text, 4, Table::Gb18030)
                                 .record({QByteArray("\xC3\xA9t\0", 4), QByteArray("\xC3", 1), QByteArray("\xC3\xA9", 2),
                                          QByteArray("\xFF\xFF", 2)})
                                 .build();
    const PCDBFileDataModel model(table);
    ASSERT_EQ(model.arrBody().size(), 1);
    EXPECT_EQ(valueOf(model, 0, 1).toText(), QString::fromUtf8("\xC3\xA9t"));
    EXPECT_EQ(valueOf(model, 0, 2).toText(), QString());  // cut inside a character
    EXPECT_EQ(valueOf(model, 0, 3).toText(), QString());  // not ASCII
    EXPECT_EQ(valueOf(model, 0, 4).toText(), QString());
}

TEST(PCDBFileDataModel, ReadsTheExtensionItems)
{
    const QByteArray table = Table()
                                 .field(10, Table::Packed, 4)
                                 .record({Table::packed(0xA0000401)})
                                 .extension(32770, Table::IntegerList, Table::integers({930, 1130}) + "xy")
                                 .extension(34056, Table::Integer, Table::integer(4200))
                                 .extension(7, Table::Bytes, "skipped")
                                 .extension(6, Table::Packed, Table::packed(0xA0000401))
                                 .build();
    const PCDBFileDataModel model(table);
    EXPECT_EQ(model.dicExt().get(32770)->toIntegerList(), (QList<int>{930, 1130}));
    EXPECT_EQ(*model.dicExt().get(34056), QuoteValue(4200));
    EXPECT_FALSE(model.dicExt().contains(7));
    EXPECT_DOUBLE_EQ(model.dicExt().get(6)->toDouble(), 10.25);
}

TEST(PCDBFileDataModel, AnExtensionOfEightBytesIsEmpty)
{
    const QByteArray table = Table().field(10, Table::Packed, 4).record({Table::packed(1)}).extension(34056, Table::Integer, {}).build();
    ASSERT_EQ(table.size(), 22 + 8 + 4 + 8);
    EXPECT_TRUE(PCDBFileDataModel(table).dicExt().isEmpty());
}

TEST(PCDBFileDataModel, RecordLengthOnlyLocatesTheExtension)
{
    // Records are read by their field widths; the head's record length says where they end.
    QByteArray table = Table()
                           .field(10, Table::Packed, 4)
                           .record({Table::packed(0xA0000401)})
                           .record({Table::packed(0xA0000402)})
                           .setRecordLength(6)
                           .extension(34056, Table::Integer, Table::integer(2))
                           .build();
    table.insert(22 + 8 + 8, QByteArray(4, '\xEE'));
    const PCDBFileDataModel model(table);
    EXPECT_EQ(model.dataArrayFromBodyWithId(10), (QList<QuoteValue>{10.25, 10.26}));
    EXPECT_EQ(*model.dicExt().get(34056), QuoteValue(2));
}

TEST(PCDBFileDataModel, KeepsWhatWasReadBeforeTheBufferEnds)
{
    Table builder;
    builder.field(10, Table::Packed, 4).field(5, Table::Text, 6);
    for (quint32 word : {1u, 2u, 3u})
        builder.record({Table::packed(word), QByteArray("code")});
    builder.extension(34056, Table::Integer, Table::integer(3)).extension(34057, Table::Integer, Table::integer(4));
    const QByteArray table = builder.build();
    const qsizetype recordsStart = 22 + 16;

    const PCDBFileDataModel cutInThirdRecord(table.left(recordsStart + 25));
    EXPECT_EQ(cutInThirdRecord.recordSum(), 3);
    EXPECT_FALSE(cutInThirdRecord.refused());
    EXPECT_EQ(cutInThirdRecord.arrBody().size(), 2);
    EXPECT_TRUE(cutInThirdRecord.dicExt().isEmpty());

    const PCDBFileDataModel cutInSecondItem(table.left(table.size() - 2));
    EXPECT_EQ(cutInSecondItem.arrBody().size(), 3);
    EXPECT_EQ(cutInSecondItem.dicExt().size(), 1);
    EXPECT_TRUE(cutInSecondItem.dicExt().contains(34056));
}

TEST(PCDBFileDataModel, DescriptorsCutShortKeepTheHead)
{
    QByteArray table = Table().field(10, Table::Packed, 4).field(11, Table::Packed, 4).setFieldCount(9).setRecordCount(4).build();
    const PCDBFileDataModel model(table.leftJustified(40, '\0'));
    EXPECT_EQ(model.recordSum(), 4);
    EXPECT_EQ(model.fieldSum(), 9);
    EXPECT_TRUE(model.arrBody().isEmpty());
}

TEST(PCDBFileDataModel, RefusesRecordCountsItsBytesCannotHold)
{
    struct Case
    {
        const char* name;
        QByteArray table;
    };
    const QList<Case> cases = {
        // Records of no width, more than the bytes after the data offset.
        {"MillionRecordsOfNoWidth", Table::hollow(20, 1'000'000, 16 * 1024)},
        {"FourBillionRecordsWithoutFields", Table::hollow(0, 0xFFFFFFFF, 40)},
        {"NoWidthPastTheEnd", Table().field(1, Table::Text, 0).setRecordCount(1).setDataOffset(0xFFFFFFF0).build().leftJustified(40, '\0')},
        // As many records as its bytes, but a thousand values each.
        {"SixteenKilobytesOfNoWidthFields", Table::hollow(1000, 8000, 16 * 1024)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PCDBFileDataModel model(c.table);
        EXPECT_TRUE(model.refused());
        EXPECT_TRUE(model.arrBody().isEmpty());
        EXPECT_TRUE(model.dicExt().isEmpty());
    }
}

TEST(PCDBFileDataModel, ReadsRecordsOfNoWidthUpToItsBytes)
{
    const PCDBFileDataModel model(Table::hollow(2, 18, 22 + 16 + 18));
    EXPECT_FALSE(model.refused());
    ASSERT_EQ(model.arrBody().size(), 18);
    EXPECT_EQ(model.arrBody().at(17).get(2)->toText(), QString());
    const PCDBFileDataModel farOffset(Table().field(10, Table::Packed, 4).record({Table::packed(1)}).setDataOffset(0xFFFFFFF0).build());
    EXPECT_FALSE(farOffset.refused());
    EXPECT_TRUE(farOffset.arrBody().isEmpty());
}

TEST(PCDBFileDataModel, DataArrayLeavesOutRecordsWithoutTheField)
{
    PCDBFileDataModel model;
    QuoteRecord withPrice;
    withPrice.set(10, 10.25);
    QuoteRecord withoutPrice;
    withoutPrice.set(5, QStringLiteral("USHA600000"));
    QuoteRecord otherPrice;
    otherPrice.set(10, 11.0);
    model.setArrBody({withPrice, withoutPrice, otherPrice});
    EXPECT_EQ(model.dataArrayFromBodyWithId(10), (QList<QuoteValue>{10.25, 11.0}));
}

TEST(PCDBFileDataModel, DescribesItsFourKeys)
{
    const QByteArray table = Table()
                                 .field(5, Table::Text, 6)
                                 .field(10, Table::Packed, 4)
                                 .record({QByteArray("600000"), Table::packed(0xA0000401)})
                                 .extension(32770, Table::IntegerList, Table::integers({930}))
                                 .build();
    const QString expected = QStringLiteral(
        "{\n"
        "    arrBody = (\n"
        "        {\n"
        "            5 = \"600000\";\n"
        "            10 = 10.25;\n"
        "        }\n"
        "    );\n"
        "    dicExt = {\n"
        "        32770 = (930);\n"
        "    };\n"
        "    fieldSum = 2;\n"
        "    recordSum = 1;\n"
        "}");
    EXPECT_EQ(PCDBFileDataModel(table).description(), expected);
}

namespace {
// Each value with its kind, as listed, and whether a text is null: what a parse must keep exactly.
std::string pcdbFingerprint(const QuoteRecord& record)
{
    QStringList items;
    for (const auto& [id, value] : record) {
        QString item = QString::number(id) + u':' + QString::number(int(value.kind())) + u':' + value.description();
        if (value.kind() == QuoteValue::Kind::Text && value.toText().isNull())
            item += QStringLiteral(":null");
        items.append(item);
    }
    return items.join(u' ').toStdString();
}
}

TEST(PCDBFileDataModel, EveryFieldTypeParsesToItsPinnedValue)
{
    using namespace std::string_literals;
    const QByteArray longName = QByteArray("\xC6\xD6\xB7\xA2").repeated(6);
    const QByteArray table = Table()
                                 .field(1, Table::Text, 12)
                                 .field(2, Table::Text, 16, Table::Gb18030)
                                 .field(3, Table::Text, 8, Table::Gb18030)
                                 .field(4, Table::Text, 4, Table::Gb18030)
                                 .field(5, Table::Text, 6, Table::Utf8)
                                 .field(6, Table::Text, 6)
                                 .field(7, Table::Text, 0)
                                 .field(8, Table::Text, 4)
                                 .field(9, Table::Text, 30, Table::Gb18030)
                                 .field(10, Table::Packed, 4)
                                 .field(11, Table::Packed, 4)
                                 .field(12, Table::Packed, 4)
                                 .field(13, Table::Packed, 4)
                                 .field(14, Table::Double, 8)
                                 .field(15, Table::Integer, 4)
                                 .field(16, Table::Bytes, 3)
                                 .field(17, Table::Packed, 2)
                                 .field(18, 9, 2)
                                 .field(19, Table::Double, 4)
                                 .field(20, Table::Text, 6, Table::Gb18030)
                                 .field(21, Table::Text, 5, Table::Utf8)
                                 .record({QByteArray("USHA600000"), QByteArray("\xC6\xD6\xB7\xA2"), QByteArray("ST"),
                                          QByteArray("\xFF\xFF"), QByteArray("\xC3\xA9t"), QByteArray(), QByteArray(),
                                          QByteArray("\xC3\xA9"), longName, Table::packed(0xA0000401),
                                          Table::packed(0x80000000), Table::packed(0xFFFFFFFF),
                                          Table::packed(0x08000000 | 0x20000000 | 123), Table::real(1.5e9),
                                          Table::integer(-7), QByteArray("a\0c", 3), QByteArray("\x01\x02"),
                                          QByteArray("zz"), QByteArray("abcd"), QByteArray("\0\xC6\xD6", 3),
                                          QByteArray("a\0b", 3)})
                                 .record(QList<QByteArray>(21))
                                 .extension(32770, Table::IntegerList, Table::integers({930, 1130}) + "xy")
                                 .extension(32771, Table::IntegerList, {})
                                 .extension(34056, Table::Integer, Table::integer(4200))
                                 .extension(7, Table::Bytes, "skipped")
                                 .extension(6, Table::Packed, Table::packed(0xA0000401))
                                 .extension(8, Table::Text, "\xC6\xD6\0", Table::Gb18030)
                                 .extension(9, Table::Double, Table::real(-0.5))
                                 .build();
    const PCDBFileDataModel model(table);
    ASSERT_EQ(model.arrBody().size(), 2);
    const std::string longText = QString::fromUtf8("\xE6\xB5\xA6\xE5\x8F\x91").repeated(6).toStdString();
    EXPECT_EQ(pcdbFingerprint(model.arrBody().at(0)),
              "1:2:\"USHA600000\" 2:2:\"\xE6\xB5\xA6\xE5\x8F\x91\" 3:2:\"ST\" 4:2:\"\":null 5:2:\"\xC3\xA9t\" 6:2:\"\" "
              "7:2:\"\" 8:2:\"\":null 9:2:\""s + longText + "\" 10:1:10.25 11:1:4294967295 12:1:4294967295 "
              "13:1:-12300 14:1:1500000000 15:0:-7 16:4:<610063> 20:2:\"\xE6\xB5\xA6\" 21:2:\"a\0b\""s);
    EXPECT_EQ(pcdbFingerprint(model.arrBody().at(1)),
              "1:2:\"\" 2:2:\"\" 3:2:\"\" 4:2:\"\" 5:2:\"\" 6:2:\"\" 7:2:\"\" 8:2:\"\" 9:2:\"\" 10:1:0 11:1:0 12:1:0 13:1:0 "
              "14:1:0 15:0:0 16:4:<000000> 20:2:\"\" 21:2:\"\"");
    EXPECT_EQ(pcdbFingerprint(model.dicExt()),
              "6:1:10.25 8:2:\"\xE6\xB5\xA6\" 9:1:-0.5 32770:3:(930, 1130) 32771:3:() 34056:0:4200");
}
