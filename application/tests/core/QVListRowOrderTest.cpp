#include "GUI_Layer/ViewController/公共组件/表格控制器/QVListRowOrder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
QuoteRecord row(const QString& tag, std::optional<QuoteValue> value, quint32 id = 1968584)
{
    QuoteRecord record;
    record.set(84, QuoteValue(tag));
    if (value)
        record.set(id, *value);
    return record;
}

QStringList tags(const QList<QuoteRecord>& rows)
{
    QStringList result;
    for (const QuoteRecord& record : rows)
        result.append(record.get(84)->toText());
    return result;
}
}

TEST(QVListRowOrder, PutsRowsWithoutAValueLastInBothOrders)
{
    const QList<QuoteRecord> page{row(u"none"_s, QuoteValue(4294967295.0)), row(u"half"_s, QuoteValue(0.5)),
                                  row(u"missing"_s, std::nullopt),          row(u"text"_s, QuoteValue(u"x"_s)),
                                  row(u"max"_s, QuoteValue(99.0)),          row(u"empty"_s, QuoteValue(QString())),
                                  row(u"half2"_s, QuoteValue(std::int64_t(0))), row(u"huge"_s, QuoteValue(5e9))};
    const struct
    {
        bool descending;
        QStringList order;
    } cases[] = {
        {true, {u"huge"_s, u"max"_s, u"half"_s, u"half2"_s, u"text"_s, u"none"_s, u"missing"_s, u"empty"_s}},
        {false, {u"half2"_s, u"half"_s, u"max"_s, u"huge"_s, u"text"_s, u"none"_s, u"missing"_s, u"empty"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.descending);
        QList<QuoteRecord> rows = page;
        QVListRowOrder(1968584, c.descending).sort(rows);
        EXPECT_EQ(tags(rows), c.order);
    }
}

TEST(QVListRowOrder, ComparesCodesOfKeysAndNamesAndKeepsTiesInPageOrder)
{
    QList<QuoteRecord> keys{row(u"a"_s, QuoteValue(u"USHA600000"_s), 5), row(u"b"_s, QuoteValue(u"USZA000001"_s), 5),
                            row(u"c"_s, QuoteValue(u"USHA"_s), 5), row(u"d"_s, QuoteValue(u"USHI000001"_s), 5)};
    QVListRowOrder(5, false).sort(keys);
    EXPECT_EQ(tags(keys), QStringList({u"b"_s, u"d"_s, u"a"_s, u"c"_s}));

    QList<QuoteRecord> names{row(u"cn"_s, QuoteValue(u"平安银行"_s), 55), row(u"latin"_s, QuoteValue(u"ST Alpha"_s), 55),
                             row(u"empty"_s, QuoteValue(QString()), 55), row(u"cn2"_s, QuoteValue(u"万科A"_s), 55)};
    QVListRowOrder(55, false).sort(names);
    EXPECT_EQ(tags(names).mid(0, 1), QStringList({u"latin"_s}));
    EXPECT_EQ(tags(names).last(), u"empty"_s);
}

TEST(QVListRowOrder, TellsWhetherASortWouldMoveAnyRow)
{
    const QList<QuoteRecord> ties{row(u"a"_s, QuoteValue(2.0)), row(u"b"_s, QuoteValue(1.0)), row(u"c"_s, QuoteValue(1.0)),
                                  row(u"none"_s, std::nullopt)};
    EXPECT_TRUE(QVListRowOrder(1968584, true).isSorted(ties));
    EXPECT_FALSE(QVListRowOrder(1968584, false).isSorted(ties));
    EXPECT_TRUE(QVListRowOrder(1968584, false).isSorted({}));
    QList<QuoteRecord> swapped = ties;
    swapped.swapItemsAt(0, 3);
    EXPECT_FALSE(QVListRowOrder(1968584, true).isSorted(swapped));
}

TEST(QVListRowOrder, IsAStrictWeakOrderOverMixedRows)
{
    QList<QuoteRecord> rows;
    const std::optional<QuoteValue> values[] = {std::nullopt, QuoteValue(4294967295.0), QuoteValue(1.0), QuoteValue(-1.0),
                                                QuoteValue(1.0), QuoteValue(u"b"_s), QuoteValue(u"a"_s), QuoteValue(QString()),
                                                QuoteValue(std::int64_t(1)), QuoteValue(NAN)};
    for (const auto& value : values)
        rows.append(row(u"r"_s, value));
    for (bool descending : {true, false}) {
        const QVListRowOrder order(1968584, descending);
        for (const QuoteRecord& a : rows) {
            EXPECT_EQ(order.compare(a, a), 0);
            for (const QuoteRecord& b : rows) {
                EXPECT_EQ(order.compare(a, b), -order.compare(b, a));
                for (const QuoteRecord& c : rows) {
                    if (order.compare(a, b) <= 0 && order.compare(b, c) <= 0) {
                        EXPECT_LE(order.compare(a, c), 0);
                    }
                }
            }
        }
    }
}

TEST(QVListRowOrder, SortsByTheValueAFamilyGives)
{
    QList<QuoteRecord> rows{row(u"a"_s, QuoteValue(3.0)), row(u"b"_s, QuoteValue(1.0)), row(u"c"_s, QuoteValue(2.0))};
    // A family sorting by the negated value.
    QVListRowOrder(1968584, false, [](const QuoteRecord& r) -> std::optional<QuoteValue> {
        return QuoteValue(-r.get(1968584)->toDouble());
    }).sort(rows);
    EXPECT_EQ(tags(rows), QStringList({u"a"_s, u"c"_s, u"b"_s}));
}
