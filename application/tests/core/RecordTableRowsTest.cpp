#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/RecordTableRows.h"

#include "quote/RecordTableBuilder.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {
// Rows of a key, a name longer than a value keeps inline, and a packed price.
QByteArray lazyRowsTable(int rows)
{
    RecordTableBuilder table;
    table.field(5, RecordTableBuilder::Text, 10).field(55, RecordTableBuilder::Text, 24).field(10, RecordTableBuilder::Packed, 4);
    for (int row = 0; row < rows; ++row)
        table.record({QByteArray("USHA") + QByteArray::number(600000 + row), QByteArray("a name of twenty-one ") + QByteArray::number(row % 10),
                      RecordTableBuilder::packed(std::uint32_t(0xA0000000u | std::uint32_t(1000 + row)))});
    return table.build();
}

QString lazyRowsText(const QuoteRecord& record)
{
    QString text;
    for (const auto& [id, value] : record)
        text += QString::number(id) + QLatin1Char('=') + value.description() + QLatin1Char(';');
    return text;
}

QString lazyRowsExpected(int row)
{
    return QStringLiteral("5=\"USHA%1\";10=%2;55=\"a name of twenty-one %3\";")
        .arg(600000 + row)
        .arg(QuoteValue(double(1000 + row) / 100).description())
        .arg(row % 10);
}
}

TEST(RecordTableRows, RowsFirstReadByManyThreadsAtOnceReadAlike)
{
    constexpr int kRows = 300;
    const PCDBFileDataModel model(lazyRowsTable(kRows));
    ASSERT_EQ(model.arrBody().size(), kRows);
    std::vector<std::vector<QString>> seen(4, std::vector<QString>(kRows));
    std::vector<std::thread> readers;
    for (auto& texts : seen) {
        readers.emplace_back([&model, &texts] {
            for (int row = 0; row < kRows; ++row)
                texts[size_t(row)] = lazyRowsText(model.arrBody().at(row));
        });
    }
    for (std::thread& reader : readers)
        reader.join();
    for (const auto& texts : seen) {
        for (int row = 0; row < kRows; ++row)
            ASSERT_EQ(texts[size_t(row)], lazyRowsExpected(row)) << row;
    }
}

TEST(RecordTableRows, RecordsOutliveTheirTableAndItsBytes)
{
    QList<QuoteRecord> kept;
    {
        QByteArray bytes = lazyRowsTable(3);
        kept = PCDBFileDataModel(bytes).arrBody();
        bytes.fill('\xFF');
    }
    QuoteRecord changed = kept.at(1);
    changed.set(10, 1.5);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(lazyRowsText(kept.at(row)), lazyRowsExpected(row)) << row;
    EXPECT_DOUBLE_EQ(changed.get(10)->toDouble(), 1.5);
    EXPECT_EQ(changed.get(5)->toText(), QStringLiteral("USHA600001"));
}

// Texts are viewed in the table's bytes; values and records copied out keep theirs once every
// record of the table is gone.
TEST(RecordTableRows, ValuesAndChangedRecordsCopiedOutOutliveEveryRecordOfTheirTable)
{
    QuoteValue key(0);
    QuoteValue name(0);
    QuoteRecord changed;
    {
        const PCDBFileDataModel model(lazyRowsTable(3));
        ASSERT_EQ(model.arrBody().size(), 3);
        key = *model.arrBody().at(2).get(5);
        name = *model.arrBody().at(2).get(55);
        changed = model.arrBody().at(1);
        changed.set(10, 1.5);
    }
    EXPECT_EQ(key.toText(), QStringLiteral("USHA600002"));
    EXPECT_EQ(name.toText(), QStringLiteral("a name of twenty-one 2"));
    EXPECT_EQ(changed.get(5)->toText(), QStringLiteral("USHA600001"));
    EXPECT_EQ(changed.get(55)->toText(), QStringLiteral("a name of twenty-one 1"));
    EXPECT_DOUBLE_EQ(changed.get(10)->toDouble(), 1.5);
}

TEST(RecordTableRows, FieldsThatHoldNoValueAreLeftOutEvenAfterAFieldOfTheirId)
{
    using Table = RecordTableBuilder;
    const std::vector<RecordTableRows::Field> fields{{6, Table::Packed, 0, 2, 0}, {7, 9, 0, 4, 2},
                                                     {10, Table::Packed, 0, 4, 6}, {10, Table::Double, 0, 4, 10}};
    const QByteArray record = QByteArray("\1\2", 2) + Table::packed(1) + Table::packed(0xA0000401) + Table::packed(2);
    const RecordTableRows rows(record, 0, record.size(), fields, 1);
    ASSERT_EQ(rows.valuesPerRow(), 1u);
    EXPECT_EQ(rows.entriesFrom(0)->first, 10u);
    EXPECT_DOUBLE_EQ(rows.entriesFrom(0)->second.toDouble(), 10.25);
}
