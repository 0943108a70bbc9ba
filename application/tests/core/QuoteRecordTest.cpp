/*
 * Pins down the value rules of QuoteRecord, a set of entries kept sorted by numeric id, and of
 * QuoteValue, the value each entry holds. A record either owns its entries or views a run of a
 * shared Block; changing a viewing record, or a copy or moved value of it, leaves the block and
 * the other viewers as they were. The QuoteValue tests cover encoded and viewed texts, which read
 * and compare as their decoded text, and packed decimal words, which read as doubles. They also
 * check which values report holding storage.
 */
#include "Deep_Layer/QuoteRecord.h"
#include "Deep_Layer/QuoteText.h"

#include <gtest/gtest.h>

// Ids go in out of order, one of them above 32767, and iteration must still yield them in
// ascending order.
TEST(QuoteRecord, KeepsEntriesSortedByIdWhateverTheInsertOrder)
{
    QuoteRecord record;
    record.set(55, QStringLiteral("Pufa"));
    record.set(5, QStringLiteral("USHA600000"));
    record.set(10, 10.25);
    record.set(32770, QList<int>{930, 1130});
    QList<std::uint32_t> ids;
    for (const auto& entry : record)
        ids.append(entry.first);
    EXPECT_EQ(ids, (QList<std::uint32_t>{5, 10, 55, 32770}));
}

TEST(QuoteRecord, GetsSetsAndErases)
{
    QuoteRecord record;
    record.set(10, 10.25);
    // Setting an id that is already present replaces its value rather than adding a second entry,
    // so size stays 1.
    record.set(10, 11.5);
    ASSERT_NE(record.get(10), nullptr);
    EXPECT_DOUBLE_EQ(record.get(10)->toDouble(), 11.5);
    EXPECT_EQ(record.size(), 1);
    EXPECT_EQ(record.get(11), nullptr);
    // erase reports whether an entry was removed; the second call finds nothing to remove.
    EXPECT_TRUE(record.erase(10));
    EXPECT_FALSE(record.erase(10));
    EXPECT_TRUE(record.isEmpty());
}

TEST(QuoteRecord, IsACopyableValue)
{
    QuoteRecord original;
    original.set(5, QStringLiteral("USHA600000"));
    // The copy's change must not reach the original, and afterwards the two compare unequal.
    QuoteRecord copy = original;
    copy.set(5, QStringLiteral("USZA000001"));
    EXPECT_EQ(original.get(5)->toText(), QStringLiteral("USHA600000"));
    EXPECT_FALSE(copy == original);
}

TEST(QuoteValue, ReadsNumbersAsDoublesAndKeepsTextsAsText)
{
    EXPECT_DOUBLE_EQ(QuoteValue(42).toDouble(), 42.0);
    // The largest 32-bit unsigned value must come back as exactly the same double.
    EXPECT_DOUBLE_EQ(QuoteValue(4294967295.0).toDouble(), 4294967295.0);
    const QuoteValue key(QStringLiteral("600000"));
    EXPECT_FALSE(key.isNumber());
    EXPECT_EQ(key.toText(), QStringLiteral("600000"));
    EXPECT_EQ(QuoteValue(QList<int>{1, 2}).toIntegerList(), (QList<int>{1, 2}));
    EXPECT_EQ(QuoteValue(QByteArray("\x01\x02", 2)).toBytes(), QByteArray("\x01\x02", 2));
}

TEST(QuoteRecord, RecordsViewingOneBlockChangeApart)
{
    // One block holds two records' entries back to back: the first record views offset 0 with
    // count 2, and the second views offset 2 with count 2.
    auto block = std::make_shared<QuoteRecord::Block>(QuoteRecord::Block{{5, QStringLiteral("USHA600000")}, {10, 10.25},
                                                                         {5, QStringLiteral("USZA000001")}, {10, 3.5}});
    QuoteRecord first(block, 0, 2);
    QuoteRecord second(block, 2, 2);
    QuoteRecord owned;
    owned.set(5, QStringLiteral("USHA600000"));
    owned.set(10, 10.25);
    // A viewing record compares equal to an owned record with the same entries.
    EXPECT_EQ(first, owned);
    EXPECT_DOUBLE_EQ(second.get(10)->toDouble(), 3.5);

    // Adding to a copy of first and erasing from second must leave first, and the block's own
    // entry at index 3, unchanged.
    QuoteRecord changed = first;
    changed.set(7, 1.0);
    EXPECT_TRUE(second.erase(10));
    EXPECT_EQ(first, owned);
    EXPECT_EQ(changed.size(), 3);
    EXPECT_EQ(second.size(), 1);
    EXPECT_FALSE(second.contains(10));
    EXPECT_DOUBLE_EQ(block->at(3).second.toDouble(), 3.5);
}

TEST(QuoteRecord, RecordsCopiedAndMovedBetweenOwnAndViewedEntriesChangeApart)
{
    const auto block = std::make_shared<QuoteRecord::Block>(QuoteRecord::Block{{5, QStringLiteral("USHA600000")}, {10, 10.25}});
    const QuoteRecord viewing(block, 0, 2);
    QuoteRecord owned;
    owned.set(7, 1.0);

    QuoteRecord assigned = owned;
    // A viewing record is assigned over an owned one and then changed; the checks on viewing and
    // block below show that the change did not write through.
    assigned = viewing;
    assigned.set(10, 2.5);
    QuoteRecord moved = std::move(assigned);
    QuoteRecord movedInto = owned;
    // Move-assigning a temporary copy and move-constructing from a viewer must both end equal to
    // the viewer.
    movedInto = QuoteRecord(viewing);
    QuoteRecord viewingMovedFrom(viewing);
    const QuoteRecord taker = std::move(viewingMovedFrom);

    EXPECT_DOUBLE_EQ(moved.get(10)->toDouble(), 2.5);
    EXPECT_EQ(movedInto, viewing);
    EXPECT_EQ(taker, viewing);
    EXPECT_DOUBLE_EQ(viewing.get(10)->toDouble(), 10.25);
    EXPECT_DOUBLE_EQ(block->at(1).second.toDouble(), 10.25);
    EXPECT_EQ(owned.size(), 1);
    // A moved-from record, whether it owned or viewed entries before, is empty, iterates nothing
    // and takes new entries.
    for (QuoteRecord* movedFrom : {&assigned, &viewingMovedFrom}) {
        EXPECT_TRUE(movedFrom->isEmpty());
        EXPECT_EQ(movedFrom->begin(), movedFrom->end());
        movedFrom->set(5, QStringLiteral("USZA000001"));
        EXPECT_EQ(movedFrom->get(5)->toText(), QStringLiteral("USZA000001"));
    }
}

TEST(QuoteValue, EncodedTextsReadAndCompareAsTheirDecodedText)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        std::uint8_t encoding;
        QString text;
    };
    // NotAscii shows that encoding 0 reads bytes as ASCII only: non-ASCII bytes read as a null
    // text. The last case is 32 bytes, past the inline sizes seen in the storage test.
    const QList<Case> cases = {
        {"Ascii", "USHA600000", 0, QStringLiteral("USHA600000")},
        {"Gb18030", "\xC6\xD6\xB7\xA2", QuoteText::kGb18030, QString::fromUtf8("\xE6\xB5\xA6\xE5\x8F\x91")},
        {"Utf8", "\xC3\xA9t", QuoteText::kUtf8, QString::fromUtf8("\xC3\xA9t")},
        {"NotAscii", "\xC3\xA9", 0, QString()},
        {"LongerThanKeptInPlace", QByteArray("\xC6\xD6\xB7\xA2").repeated(8), QuoteText::kGb18030,
         QString::fromUtf8("\xE6\xB5\xA6\xE5\x8F\x91").repeated(8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QuoteValue value = QuoteValue(c.bytes, c.encoding);
        EXPECT_EQ(value.kind(), QuoteValue::Kind::Text);
        EXPECT_EQ(value.toText(), c.text);
        EXPECT_EQ(value.toText().isNull(), c.text.isNull());
        // Equality is checked in both directions, because an encoded value and a QString value are
        // held differently.
        EXPECT_EQ(value, QuoteValue(c.text));
        EXPECT_EQ(QuoteValue(c.text), value);
        EXPECT_EQ(value.description(), QuoteValue(c.text).description());
        EXPECT_FALSE(value == QuoteValue(c.text + u'x'));
        EXPECT_FALSE(value == QuoteValue(1.0));
    }
    // Pure ASCII bytes compare equal whatever encoding they are tagged with.
    EXPECT_EQ(QuoteValue("ST", QuoteText::kGb18030), QuoteValue("ST", 0));
}

TEST(QuoteValue, EncodedTextsOfEveryLengthReadAsDecoded)
{
    const QByteArray alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Lengths 0 through 36 cover both inline and stored sizes, and each must decode the same as
    // QuoteText::decode.
    for (qsizetype length = 0; length <= alphabet.size(); ++length) {
        const QByteArrayView bytes = QByteArrayView(alphabet).first(length);
        EXPECT_EQ(QuoteValue(bytes, 0).toText(), QuoteText::decode(bytes, 0)) << length;
    }
}

// Tables free only values that hold storage, so a value must say so whenever it does.
TEST(QuoteValue, HoldsStorageOnlyForLongTextsListsAndBytes)
{
    // In these cases encoded texts of 7 and 8 bytes stay inline, while those of 10 and 17 bytes
    // hold storage. A viewed text holds none however long it is, since it reads bytes it does not
    // keep.
    const struct
    {
        QuoteValue value;
        bool holdsStorage;
    } cases[] = {
        {QuoteValue(7), false},
        {QuoteValue(1.5), false},
        {QuoteValue(QByteArrayView("USHA600"), QuoteText::kGb18030), false},
        {QuoteValue(QByteArrayView("eight ok"), 0), false},
        {QuoteValue(QByteArrayView("USHA600000"), QuoteText::kGb18030), true},
        {QuoteValue(QByteArrayView("seventeen bytes !"), 0), true},
        {QuoteValue(QuoteValue::ViewedText{"a viewed text longer than any kept inline", 0}), false},
        {QuoteValue(QStringLiteral("x")), true},
        {QuoteValue(QList<int>{1}), true},
        {QuoteValue(QByteArray("b")), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.holdsStorage(), c.holdsStorage) << c.value.description().toStdString();
}

// Record tables keep packed decimals as their words; they must read, print and compare exactly as
// the doubles they stand for.
TEST(QuoteValue, PackedNumbersReadAsTheDoublesTheyStandFor)
{
    // Worked example: in 0xA00004D2 the mantissa 0x4D2 = 1234 is divided by 10^2, giving 12.34. In
    // 0xB0003034, 0x3034 = 12340 divided by 10^3 gives the same 12.34. In 0xF7FFFFFF, 0x7FFFFFF =
    // 134217727 divided by 10^7 gives 13.4217727.
    const struct
    {
        std::uint32_t word;
        double number;
    } cases[] = {
        {0xA00004D2, 12.34},         // divided by 10^2
        {0xB0003034, 12.34},         // the same number packed with another power
        {0xA80004D2, -12.34},        // sign bit
        {0x20000005, 500},           // multiplied by 10^2
        {0xF7FFFFFF, 13.4217727},    // the largest mantissa over the largest power
        {0x00000000, 0},
        {0x80000000, 4294967295.0},  // no value
        {0xFFFFFFFF, 4294967295.0},  // no value
    };
    for (const auto& c : cases) {
        const QuoteValue packed(QuoteValue::PackedNumber{c.word});
        const QuoteValue copy = packed;
        EXPECT_TRUE(packed.isNumber()) << c.word;
        EXPECT_EQ(packed.kind(), QuoteValue::Kind::Double) << c.word;
        // The check is exact equality, not EXPECT_DOUBLE_EQ, because a packed word must yield the
        // very double a literal does.
        EXPECT_EQ(packed.toDouble(), c.number) << c.word;
        EXPECT_EQ(packed.description(), QuoteValue(c.number).description()) << c.word;
        EXPECT_EQ(packed, QuoteValue(c.number)) << c.word;
        EXPECT_EQ(QuoteValue(c.number), packed) << c.word;
        EXPECT_EQ(copy, packed) << c.word;
        EXPECT_FALSE(packed == QuoteValue(c.number + 1)) << c.word;
        EXPECT_FALSE(packed.holdsStorage()) << c.word;
    }
    // Two packings of one number compare equal, so comparison goes by the double and not by the
    // word.
    EXPECT_EQ(QuoteValue(QuoteValue::PackedNumber{0xA00004D2}), QuoteValue(QuoteValue::PackedNumber{0xB0003034}));
    // The no-value word still reads as a number, so it does not equal a text.
    EXPECT_FALSE(QuoteValue(QuoteValue::PackedNumber{0x80000000}) == QuoteValue(QByteArrayView("x"), 0));
}

// A record table's text cell is viewed whole; the zero bytes around its text are padding, left
// out when it is read, compared or copied.
TEST(QuoteValue, AViewedCellReadsWithoutTheZeroBytesAroundIt)
{
    // Zero bytes are trimmed only at the ends of the cell; the third case keeps its inner zero.
    const struct {
        QByteArray cell;
        QByteArray text;
    } cases[] = {
        {QByteArray("\0\0USHA600000\0\0\0\0", 16), "USHA600000"},
        {QByteArray("\xC6\xD6\xB7\xA2") + QByteArray(12, '\0'), "\xC6\xD6\xB7\xA2"},
        {QByteArray("A\0B\0\0", 5), QByteArray("A\0B", 3)},
        {QByteArray(16, '\0'), QByteArray()},
    };
    for (const auto& c : cases) {
        QByteArray cell = c.cell;
        // detach gives cell its own buffer, so the fill below overwrites only these bytes and not
        // the case's shared copy.
        cell.detach();
        const QuoteValue viewed(QuoteValue::ViewedText{cell, QuoteText::kGb18030});
        const QuoteValue copy = viewed;
        const QString expected = QuoteText::decode(c.text, QuoteText::kGb18030);
        EXPECT_EQ(viewed.kind(), QuoteValue::Kind::Text);
        EXPECT_EQ(viewed.toText(), expected) << c.cell.toHex().toStdString();
        EXPECT_EQ(viewed, QuoteValue(c.text, QuoteText::kGb18030)) << c.cell.toHex().toStdString();
        // Overwriting the viewed bytes after copying shows that the copy took the trimmed text for
        // itself.
        cell.fill('x');
        EXPECT_EQ(copy.toText(), expected) << c.cell.toHex().toStdString();
    }
}

// A viewed text reads the bytes where they lie; a copy keeps its own, however long, and reads
// and compares as the view did.
TEST(QuoteValue, ViewedTextsReadWhereTheyLieAndCopiesKeepTheirOwn)
{
    // The lengths 1, 8, 10, 4 and 32 fall on both sides of the inline size, so copies of every
    // size must own their bytes.
    for (const QByteArray& text : {QByteArray("U"), QByteArray("USHA6000"), QByteArray("USHA600000"), QByteArray("\xC6\xD6\xB7\xA2"),
                                  QByteArray("a name longer than sixteen bytes")}) {
        QByteArray bytes = text;
        bytes.detach();
        const QuoteValue viewed(QuoteValue::ViewedText{bytes, QuoteText::kGb18030});
        const QuoteValue copy = viewed;
        QuoteValue assigned(1);
        assigned = viewed;
        const QString decoded = QuoteText::decode(text, QuoteText::kGb18030);
        EXPECT_EQ(viewed.kind(), QuoteValue::Kind::Text) << text.toStdString();
        EXPECT_FALSE(viewed.holdsStorage()) << text.toStdString();
        EXPECT_EQ(viewed.toText(), decoded) << text.toStdString();
        EXPECT_EQ(viewed.description(), QuoteValue(decoded).description()) << text.toStdString();
        EXPECT_EQ(viewed, QuoteValue(decoded)) << text.toStdString();
        EXPECT_EQ(QuoteValue(text, QuoteText::kGb18030), viewed) << text.toStdString();
        EXPECT_EQ(copy, viewed) << text.toStdString();
        EXPECT_FALSE(viewed == QuoteValue(decoded + u'x')) << text.toStdString();

        // The view now reads the overwritten bytes, one x per byte, while the copy and the
        // assigned value still hold the decoded text.
        bytes.fill('x');
        EXPECT_EQ(viewed.toText(), QString(text.size(), u'x')) << text.toStdString();
        EXPECT_EQ(copy.toText(), decoded) << text.toStdString();
        EXPECT_EQ(assigned.toText(), decoded) << text.toStdString();
    }
}
