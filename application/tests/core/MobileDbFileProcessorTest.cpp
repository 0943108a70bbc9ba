#include "Deep_Layer/CUnzip.h"
#include "Deep_Layer/ColorString.h"
#include "Deep_Layer/MobileDbFileFlag.h"
#include "Deep_Layer/MobileDbFileInfoModel.h"
#include "Deep_Layer/MobileDbFileProcessor.h"
#include "Deep_Layer/QVLONG.h"
#include "Deep_Layer/StuffCurveModel.h"
#include "Deep_Layer/StuffTableModel.h"

#include "mobile/MobileDbFileBuilder.h"

#include <gtest/gtest.h>

namespace {
using B = MobileDbFileBuilder;
using P = MobileDbFileProcessor;

QByteArray i16(qint16 value) { return B::u16(quint16(value)); }
QByteArray i32(qint32 value) { return B::u32(quint32(value)); }

QByteArray ext(quint16 id, int kind, const QByteArray& value) { return B::u16(B::word(id, kind)) + value; }

// Five columns: code (text), price (packed), volume (integer), change (short) and a double
// that records do not carry.
B table()
{
    B file("tb1.0");
    file.field(4, P::Text, 8).field(10, P::Packed, 4).field(13, P::Integer, 4).field(14, P::Short, 2).field(20, P::Double, 8);
    file.headArea(B::counted(QStringLiteral("行情")));
    file.headArea(B::counted(QStringLiteral("代码")) + B::u16(0) + B::counted(QStringLiteral("最新")) + B::u16(101)
                  + B::counted(QStringLiteral("量")));
    file.headArea(B::u16(4) + ext(0x8009, P::Text, i16(2) + B::units(QStringLiteral("注释")))
                  + ext(30, P::Integer, B::u32(77)) + ext(0x8008, P::IntegerArray, B::u16(3) + B::u32(5) + B::u32(6) + B::u32(7))
                  + ext(31, P::Double, QByteArray()));
    return file;
}

QByteArray tableRecord(const QString& code, quint32 price, quint8 priceState, qint32 volume, qint16 change)
{
    return B::units(code) + B::u8(0) + B::u32(price) + B::u8(priceState) + i32(volume) + B::u8(0x10) + i16(change)
        + B::u8(0x45);
}

std::shared_ptr<StuffTableModel> parseTable(const QByteArray& bytes)
{
    return std::dynamic_pointer_cast<StuffTableModel>(P().parseBuffer(bytes));
}

std::shared_ptr<StuffCurveModel> parseCurve(const QByteArray& bytes)
{
    return std::dynamic_pointer_cast<StuffCurveModel>(P().parseBuffer(bytes));
}

// Time and price per record (5 bytes: a packed price and a one-byte short).
B curve(const QByteArray& tag, const QByteArray& extension = B::u16(0))
{
    B file(tag);
    file.field(10, P::Packed, 4).field(14, P::Short, 1).headArea(extension);
    return file;
}

constexpr qint64 kPackedTime = (115 << 20) | (12 << 16) | (13 << 11) | (14 << 6) | 30;
}

TEST(MobileDbFileFlag, KnowsItsTagVersionAndHead)
{
    MobileDbFileFlag flag;
    EXPECT_FALSE(flag.CopyFromMem(QByteArray(27, 'x')));
    EXPECT_TRUE(flag.data().isEmpty());
    ASSERT_TRUE(flag.CopyFromMem(curve("cv3.1").setFirstIndex(-2).record("12345").build()));
    EXPECT_EQ(flag.GetDbFileType(), MobileDbFileFlag::Curve);
    EXPECT_EQ(flag.recordCount(), 1u);
    EXPECT_EQ(flag.firstIndex(), -2);
    EXPECT_EQ(flag.headLength(), 24 + 8 + 2);
    EXPECT_EQ(flag.recordLength(), 5);
    EXPECT_EQ(flag.fieldCount(), 2);
    EXPECT_TRUE(flag.IsVer(3, -1));
    EXPECT_TRUE(flag.IsVer(3, 1));
    EXPECT_FALSE(flag.IsVer(3, 0));
    EXPECT_FALSE(flag.IsVer(2, -1));
    EXPECT_FALSE(flag.IsVer(0, -1));
    EXPECT_FALSE(flag.IsVer(3, 10));
    ASSERT_TRUE(flag.CopyFromMem(table().build()));
    EXPECT_EQ(flag.GetDbFileType(), MobileDbFileFlag::Table);
    EXPECT_TRUE(flag.IsVer(1, -1));
    EXPECT_FALSE(flag.IsVer(1, 0)) << "only a curve tag matches with a minor digit";
    ASSERT_TRUE(flag.CopyFromMem(B("xx1.0").field(1, 0, 2).build()));
    EXPECT_EQ(flag.GetDbFileType(), MobileDbFileFlag::Unknown);
    EXPECT_EQ(P().parseBuffer(flag.data()), nullptr);
}

TEST(MobileDbFileProcessor, TableReadsTitlesExtensionAndFormattedCells)
{
    B file = table();
    file.record(tableRecord(QStringLiteral("A B "), QVLONG(12.34, 2).word(), 0x23, 1500, -5));
    file.record(tableRecord(QStringLiteral("CD  "), 0x80000000, 0x10, 7, 3));
    const auto model = parseTable(file.build());
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->mobileInfo(), nullptr);
    EXPECT_EQ(model->strTableTitle(), QStringLiteral("行情"));
    EXPECT_EQ(model->row(), 2);
    EXPECT_EQ(model->col(), 5);
    // Counts 0 and 101 add no title and take only their count word.
    EXPECT_EQ(model->strColTitleArray(), (QList<ColorString>{ColorString(QStringLiteral("代码")),
                                                              ColorString(QStringLiteral("最新")),
                                                              ColorString(QStringLiteral("量"))}));
    EXPECT_EQ(model->extStringDict().value(0x8009).toString(), QStringLiteral("注释"));
    EXPECT_EQ(model->extIntDict().value(30).toLongLong(), 77);
    EXPECT_EQ(model->extStringDict().value(0x8008).toList(), (QVariantList{5, 6, 7}));

    ASSERT_EQ(model->bodyTextArray().size(), 2);
    const StuffTableModel::Row& first = model->bodyTextArray()[0];
    EXPECT_EQ(first.value(4), ColorString(QStringLiteral("AB"), 0));
    EXPECT_EQ(first.value(10), ColorString(QStringLiteral("12.34%"), 3)) << "state 0x23: unit % and colour 3";
    EXPECT_EQ(first.value(13), ColorString(QStringLiteral("1500万手"), 0)) << "state 0x10: unit 万手 and colour 0";
    EXPECT_EQ(first.value(14), ColorString(QStringLiteral("-5万"), 5));
    EXPECT_FALSE(first.contains(20)) << "a field of another kind adds nothing";
    EXPECT_EQ(model->bodyTextArray()[1].value(10), ColorString(QStringLiteral("--万手"), 0)) << "a null value";
    EXPECT_EQ(model->bodyTextArray()[1].value(4).string(), QStringLiteral("CD"));
    EXPECT_TRUE(model->description().contains(QStringLiteral("row = 2")));
}

TEST(MobileDbFileProcessor, StateByteGivesUnitAndColour)
{
    struct Case
    {
        quint8 state;
        QString unit;
        int color;
    };
    const QList<Case> cases{{0x00, QString(), 0}, {0x10, QStringLiteral("万手"), 0}, {0x23, QStringLiteral("%"), 3},
                            {0x3F, QStringLiteral("亿"), 15}, {0x41, QStringLiteral("万"), 1}, {0x52, QString(), 2},
                            {0xF0, QString(), 0}};
    for (const Case& c : cases) {
        std::int32_t color = -1;
        EXPECT_EQ(P::convertFieldString(P::Integer, B::u32(42), c.state, &color), QStringLiteral("42") + c.unit) << int(c.state);
        EXPECT_EQ(color, c.color) << int(c.state);
    }
    EXPECT_EQ(P::convertFieldQVlong(0x80000000), QStringLiteral("--"));
    EXPECT_EQ(P::convertFieldQVlong(QVLONG(1.5, 3).word()), QStringLiteral("1.500"));
    EXPECT_EQ(P::convertFieldQVlong(QVLONG(1200, 0).word()), QStringLiteral("1200"));
}

TEST(MobileDbFileProcessor, EveryTruncationKeepsWhatWasReadBefore)
{
    B file = table();
    file.record(tableRecord(QStringLiteral("A   "), 100, 0, 1, 1)).record(tableRecord(QStringLiteral("B   "), 100, 0, 2, 2));
    const QByteArray whole = file.build();
    constexpr qsizetype recordSize = 22;
    const qsizetype recordAt = whole.size() - 2 * recordSize;
    const qsizetype descriptorsEnd = 24 + 5 * 4;
    for (qsizetype size = 28; size < descriptorsEnd; ++size)
        EXPECT_EQ(parseTable(whole.left(size)), nullptr) << "descriptors past the end: " << size;
    for (qsizetype size = descriptorsEnd; size < whole.size(); ++size) {
        const auto model = parseTable(whole.left(size));
        ASSERT_NE(model, nullptr) << size;
        EXPECT_EQ(model->bodyTextArray().size(), size < recordAt + recordSize ? 0 : 1) << size;
        if (size >= recordAt) {
            EXPECT_EQ(model->extStringDict().value(0x8008).toList().size(), 3) << size;
        }
    }
    EXPECT_EQ(parseTable(whole.left(27)), nullptr);
    EXPECT_EQ(parseTable(whole)->bodyTextArray().size(), 2);
}

// A curve of `fields` packed fields of no width declaring `records` records, padded to `size` bytes.
QByteArray hollowMobileCurve(int fields, quint32 records, qsizetype size)
{
    B file("cv1.0");
    for (int id = 1; id <= fields; ++id)
        file.field(quint16(id), P::Packed, 0);
    return file.headArea(B::u16(0)).setRecordCount(records).build().leftJustified(size, '\0');
}

TEST(MobileDbFileProcessor, RecordsThatTakeNoBytesMustNotOutnumberTheBytesAfterTheHead)
{
    B file("tb1.0");
    file.field(20, P::Double, 8).headArea(B::u16(0));
    EXPECT_EQ(parseTable(B(file).setRecordCount(0xFFFFFFFF).build()), nullptr);
    const auto model = parseTable(B(file).setRecordCount(3).build() + "xyz");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->bodyTextArray().size(), 3);

    EXPECT_EQ(parseCurve(hollowMobileCurve(20, 1'000'000, 16 * 1024)), nullptr);
    // As many records as its bytes, but a thousand values each.
    EXPECT_EQ(parseCurve(hollowMobileCurve(1000, 12'000, 16 * 1024)), nullptr);
    const auto curve = parseCurve(hollowMobileCurve(2, 5, 200));
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->bodyDataArray().size(), 5);
}

TEST(MobileDbFileProcessor, CurveReadsExtensionItemsAndRecords)
{
    const QByteArray extension = B::u16(9) + ext(0x8202, P::Text, i16(2) + B::units(QStringLiteral("MA")))
        + ext(4, P::Text, i16(6) + B::units(QStringLiteral("600000"))) + ext(11, P::Packed, B::u32(QVLONG(2.5, 1).word()))
        + ext(12, P::Packed, B::u32(0xFFFFFFFF)) + ext(0x8306, P::Integer, B::u32(3)) + ext(13, P::Short, i16(-7))
        + ext(15, P::Double, B::f64(0.25)) + ext(16, 4, QByteArray()) + ext(0x8001, P::Integer, B::u32(6));
    B file = curve("cv1.0", extension);
    file.record(B::u32(QVLONG(10.5, 2).word()) + B::u8(9)).record(B::u32(0x80000000) + B::u8(0xFF));
    const auto model = parseCurve(file.build());
    ASSERT_NE(model, nullptr);
    const MobileDbFileInfoModel& info = *model->mobileInfo();
    EXPECT_EQ(info.strTechName(), QStringLiteral("MA"));
    EXPECT_EQ(info.strCode(), QStringLiteral("600000"));
    EXPECT_EQ(info.nHistoryData(), 3);
    EXPECT_EQ(info.nPeriod(), 6);
    EXPECT_EQ(info.nRecordSum(), 2);
    EXPECT_TRUE(info.bSave());
    EXPECT_EQ(info.nDate(), 20100609);
    const auto& values = model->extDataDict();
    EXPECT_DOUBLE_EQ(values.value(11).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(values.value(12).toDouble(), P::NoValue);
    EXPECT_EQ(values.value(13).toInt(), -7);
    EXPECT_DOUBLE_EQ(values.value(15).toDouble(), 0.25);
    EXPECT_FALSE(values.contains(16)) << "an unknown kind takes its word only";
    EXPECT_DOUBLE_EQ(values.value(10002).toDouble(), P::NoValue) << "period 6 or more";
    EXPECT_EQ(model->record(), 2);
    ASSERT_EQ(model->bodyDataArray().size(), 2);
    EXPECT_DOUBLE_EQ(model->bodyDataArray()[0].value(10).toDouble(), 10.5);
    EXPECT_EQ(model->bodyDataArray()[0].value(14).toInt(), 9);
    EXPECT_DOUBLE_EQ(model->bodyDataArray()[1].value(10).toDouble(), P::NoValue);
    EXPECT_EQ(model->bodyDataArray()[1].value(14).toInt(), 0xFF) << "a short one byte wide";
}

TEST(MobileDbFileProcessor, CurveArrayItemsYieldTheirValuesOrConsumeTheirCountOnly)
{
    const QByteArray extension = B::u16(4) + ext(0x8002, P::IntegerArray, i16(3) + B::u32(7) + B::u32(8) + B::u32(9))
        + ext(50, P::IntegerArray, i16(0)) + ext(51, P::IntegerArray, i16(200)) + ext(52, P::Integer, B::u32(99));
    const auto model = parseCurve(curve("cv1.0", extension).record("12345").build());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->extDataDict().value(0x8002).toList(), (QVariantList{7, 8, 9}));
    EXPECT_EQ(model->mobileInfo()->nPeriod(), 14);
    EXPECT_FALSE(model->extDataDict().contains(50));
    EXPECT_FALSE(model->extDataDict().contains(51));
    EXPECT_EQ(model->extDataDict().value(52).toLongLong(), 99) << "counts 0 and 200 took 4 bytes each";
}

TEST(MobileDbFileProcessor, CurveBlockItemReadsTimesAndPricesAndSkipsByItsLength)
{
    // Sub-items: times (kind 2, id 1), prices (kind 1, id 454) and an unknown one.
    const QByteArray subItems = B::u16(B::word(1, P::Integer)) + i32(930) + i32(931) + B::u16(B::word(454, P::Packed))
        + B::u32(QVLONG(1.25, 2).word()) + B::u32(QVLONG(2.5, 2).word()) + B::u16(B::word(77, P::Short));
    const QByteArray block = B::u16(1) + B::u16(0) + i16(3) + i16(2) + subItems;
    // A block of length 0 ends after its length word, which the next item then starts with: here
    // a text item of id 0 and length 0.
    const QByteArray extension = B::u16(3) + ext(60, P::Block, i16(qint16(2 + block.size())) + block)
        + ext(61, P::Block, i16(0)) + i16(0);
    const auto model = parseCurve(curve("cv1.0", extension).record("12345").build());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->extDataDict().value(1).toList(), (QVariantList{930, 931}));
    const QVariantList prices = model->extDataDict().value(454).toList();
    ASSERT_EQ(prices.size(), 2);
    EXPECT_DOUBLE_EQ(prices[1].toDouble(), 2.5);
    EXPECT_FALSE(model->extDataDict().contains(60));
    EXPECT_FALSE(model->extDataDict().contains(77));
    ASSERT_TRUE(model->extDataDict().contains(0));
    EXPECT_EQ(model->extDataDict().value(0).toString(), QString());
}

TEST(MobileDbFileProcessor, CurveWithoutRecordsFieldsOrWithANegativeFirstIndexGivesNoModel)
{
    EXPECT_EQ(parseCurve(curve("cv1.0").setFirstIndex(-1).record("12345").build()), nullptr);
    EXPECT_EQ(parseCurve(curve("cv1.0").build()), nullptr);
    EXPECT_EQ(parseCurve(B("cv1.0").headArea(B::u16(0) + QByteArray(4, 0)).setRecordCount(1).build()), nullptr);
    const auto later = parseCurve(curve("cv1.0").setFirstIndex(5).record("12345").build());
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->firstIndex(), 5);
    EXPECT_FALSE(later->mobileInfo()->bSave());
    EXPECT_DOUBLE_EQ(later->extDataDict().value(10002).toDouble(), 0.0) << "no period: -1";
}

TEST(MobileDbFileProcessor, CurveTimesAreConvertedOnlyForMinutePeriods)
{
    struct Case
    {
        quint32 period;
        qint32 stored;
        double read;
        bool newType;
    };
    const QList<Case> cases{
        {1, 1500000000, 1500000000.0, false},          // bit 30: already the old form
        {1, qint32(kPackedTime), 2512131430.0, true},  // yy 25, MM 12, dd 13, hh 14, mm 30
        {6, qint32(kPackedTime), double(kPackedTime), false},
        {8, qint32(kPackedTime), 2512131430.0, true},
    };
    for (const Case& c : cases) {
        B file("cv1.0");
        file.field(1, P::Integer, 4).headArea(B::u16(1) + ext(0x8001, P::Integer, B::u32(c.period))).record(i32(c.stored));
        const auto model = parseCurve(file.build());
        ASSERT_NE(model, nullptr) << c.period;
        EXPECT_DOUBLE_EQ(model->bodyDataArray().value(0).value(1).toDouble(), c.read) << c.period << " " << c.stored;
        EXPECT_EQ(model->bUseingNewTimeType(), c.newType) << c.period << " " << c.stored;
    }
    EXPECT_TRUE(P::isOldMinuteTime(1500000000));
    EXPECT_FALSE(P::isOldMinuteTime(1400000000 + 0)) << "not above 1400000000";
    EXPECT_EQ(P::ConvertNewTimeToOldFormat(kPackedTime), 2512131430LL);
}

TEST(CUnzip, PackedVersionThreeCurveReadsLikeTheSameFileUnpacked)
{
    B file = curve("cv3.0", B::u16(0));
    file.record(B::u32(QVLONG(10.5, 2).word()) + B::u8(1)).record(B::u32(QVLONG(11.5, 2).word()) + B::u8(2));
    const QByteArray packed = file.buildPacked();
    ASSERT_NE(packed, file.build());
    QByteArray unpacked;
    CUnzip unzip;
    ASSERT_TRUE(unzip.UnZip(packed, &unpacked));
    EXPECT_EQ(unpacked, file.build() + QByteArray(4, '\0'));

    const auto fromPacked = parseCurve(packed);
    const auto fromPlain = parseCurve(file.build());
    ASSERT_NE(fromPacked, nullptr);
    ASSERT_NE(fromPlain, nullptr);
    EXPECT_EQ(fromPacked->description(), fromPlain->description());
    EXPECT_EQ(fromPacked->bodyDataArray(), fromPlain->bodyDataArray());
    EXPECT_DOUBLE_EQ(fromPacked->bodyDataArray().value(1).value(10).toDouble(), 11.5);
}

TEST(CUnzip, OnlyVersionThreeFilesArePacked)
{
    QByteArray out("kept");
    CUnzip unzip;
    EXPECT_FALSE(unzip.UnZip(curve("cv1.0").record("12345").buildPacked(), &out));
    EXPECT_FALSE(unzip.UnZip(QByteArray(20, 'x'), &out));
    EXPECT_FALSE(unzip.UnZip(curve("cv3.0").record("12345").buildPacked(), nullptr));
    EXPECT_EQ(out, QByteArray("kept"));
}

TEST(CUnzip, SizesThatDoNotFitTheBytesAreReadAsNotPackedWithoutAllocatingForThem)
{
    B file = curve("cv3.0");
    file.record("12345").record("67890");
    const QByteArray good = file.buildPacked();
    const qsizetype headLength = 24 + 8 + 2;
    auto patched = [&](qsizetype offset, const QByteArray& value) { return QByteArray(good).replace(offset, value.size(), value); };
    const QList<QByteArray> bad{
        patched(6, B::u32(0xFFFFFFFF)).replace(20, 2, B::u16(0xFFFF)),  // 4 GiB records x 64 KiB
        patched(6, B::u32(1000000)),                                      // 5 MB from a stream of a few bytes
        patched(headLength, B::u32(0x7FFFFFFF)),                          // stream length past the end
        patched(6, B::u32(3)),                                            // the stream gives 10 bytes, not 15
        good.left(good.size() - 1),                                       // cut stream
    };
    for (const QByteArray& bytes : bad) {
        QByteArray out;
        CUnzip unzip;
        EXPECT_FALSE(unzip.UnZip(bytes, &out));
        EXPECT_TRUE(out.isEmpty());
        // Read as received: the packed bytes become records of the declared width, as far as they go.
        const auto model = parseCurve(bytes);
        ASSERT_NE(model, nullptr);
        EXPECT_LE(model->bodyDataArray().size(), (bytes.size() - headLength) / 5);
    }
}

TEST(ColorString, ArchivesItsStringOnlyWhenPresentAndItsColour)
{
    const ColorString coloured = ColorString::stringWithStringAndColor(QStringLiteral("涨"), 2);
    EXPECT_EQ(coloured.encode(), (QVariantMap{{QStringLiteral("string"), QStringLiteral("涨")}, {QStringLiteral("color"), 2}}));
    EXPECT_EQ(ColorString::decode(coloured.encode()), coloured);
    EXPECT_EQ(ColorString().encode(), (QVariantMap{{QStringLiteral("color"), 0}}));
    EXPECT_EQ(ColorString::decode(ColorString().encode()), ColorString());
    EXPECT_EQ(ColorString::fromUtf16(u"ab", 2).description(), QStringLiteral("ab"));
    EXPECT_FALSE(ColorString::decode(QVariant(QStringLiteral("x"))));
    EXPECT_FALSE(ColorString::decode(QVariantMap{{QStringLiteral("string"), QStringLiteral("x")}}));
    EXPECT_FALSE(ColorString::decode(QVariantMap{{QStringLiteral("string"), 3}, {QStringLiteral("color"), 1}}));
}
