/*
 * Checks the futures quote list against the fixture's fake data service. It covers the list's
 * block and sort defaults, the index query it sends when shown, and the basis column 133778, which
 * subtracts an index price from each future's field 10. Rows arrive through serve and index prices
 * through answerIndices, which answers the market look-up and then the data requests that look-up
 * sets off. The basis shows "--" until that answer arrives, and again after the view is hidden and
 * shown. Other tests cover cell formatting and colour, exact inner-volume arithmetic, local versus
 * server sorting, merging pushes, and an offscreen render.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/指数/GuZhiQiHuoTableViewController.h"
#include "GUI_Layer/ViewController/模型/QVStockModel.h"

#include "Public/QVTools.h"
#include "Public/QueryQuotaDataModule.h"

#include "QuoteListFixture.h"

#include <QHeaderView>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// A field holding this value counts as absent: the "no value" case below renders it as "--", and
// getNeiPanOfData returns nullopt for it.
constexpr double NoValue = 4294967295.0;

using Fixture = QuoteListFixture<GuZhiQiHuoTableViewController>;

// The key is UIFF plus the code and the name is 期货 plus the code; codesOnPage reduces the key back
// to the bare code, such as IF1506.
QuoteRecord futures(const QString& code, const QList<QPair<quint32, double>>& numbers = {})
{
    return listRow(u"UIFF"_s + code, u"期货"_s + code, numbers);
}

// An index quote carrying only field 10, which is the price that answerIndices hands back for that
// index.
QuoteRecord quote(const QString& key, double latest)
{
    return listRow(key, {}, {{10, latest}});
}

// Answers the list's index query: the market look-up, then each data request it causes.
void answerIndices(Fixture& f, double hs300, double sz50 = 2400.0, double zz500 = 5000.0)
{
    // Each key starts with its market, USHI or USZI, which the per-market answer below filters on.
    // The basis cases show which index each future uses: IF takes hs300 (399300), IH takes sz50
    // (1B0016) and IC takes zz500 (1B0905).
    const QList<QuoteRecord> quotes{quote(u"USHI1B0905"_s, zz500), quote(u"USHI1B0016"_s, sz50), quote(u"USZI399300"_s, hs300)};
    // The market look-up is answered with code-only rows, one per index.
    QList<QuoteRecord> keys;
    for (const QuoteRecord& row : quotes)
        keys.append(listRow(row.get(5)->toText(), {}));
    // Only writes made after the look-up answer are scanned, so requests sent earlier in the same
    // fixture are not answered a second time.
    const qsizetype before = f.service.writes().size();
    f.service.injectRecords(f.list.queryQuotaDataModule()->instanceQueryMarket(), keys);
    for (const FakeDataServiceWrite& write : f.service.writes().mid(before)) {
        const FakeQuoteRequest request = FakeQuoteRequest::parse(0, write.text);
        // Only id 1 requests are data requests; any other write the look-up set off is left
        // unanswered.
        if (request.id() != 1)
            continue;
        QList<QuoteRecord> answer;
        for (const QuoteRecord& row : quotes) {
            // Each request names one market, so the USHI request gets the two 1B codes and the
            // USZI request gets 399300.
            if (row.get(5)->toText().startsWith(request.value(u"market"_s)))
                answer.append(row);
        }
        f.service.injectRecords(write.instance, answer);
    }
}

void clickHeader(Fixture& f, const QString& identifier)
{
    QHeaderView* header = f.table()->horizontalHeader();
    const int section = f.model()->columnOf(identifier);
    ASSERT_GE(section, 0);
    // The click lands 5 pixels into the section and halfway down the header, so it hits that
    // section rather than a border between sections.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
}

QStringList codesOnPage(const Fixture& f)
{
    QStringList codes;
    for (const QuoteRecord& row : f.list.page())
        codes.append(QVTools::getCodeString(row.get(5)->toText()));
    return codes;
}

// IF, IH and IC have an underlying index; TF and T have none. Every row sets only field 10.
const QList<QuoteRecord> basisRows{futures(u"IF1506"_s, {{10, 3500.4}}), futures(u"IH1506"_s, {{10, 2410.5}}),
                                   futures(u"IC1506"_s, {{10, 4990.0}}), futures(u"TF1506"_s, {{10, 97.5}}),
                                   futures(u"T1506"_s, {{10, 95.2}})};
}

TEST(GuZhiQiHuoTableViewController, AsksForBlock56158AndQueriesTheUnderlyingIndicesOnScreen)
{
    Fixture f;
    // These are read before show, so they are the defaults the list starts with, not values taken
    // from a reply.
    EXPECT_EQ(f.list.blockID(), 56158);
    EXPECT_EQ(f.list.tableInfo(), u"GuZhiQiHuoStock"_s);
    EXPECT_EQ(f.list.tableID(), 313);
    EXPECT_EQ(f.list.sortID(), 199112);
    EXPECT_EQ(f.list.sortOrder(), u"D"_s);
    EXPECT_EQ(f.table()->sortDescriptor(), (QVBaseTableView::SortDescriptor{u"199112"_s, false}));
    for (int id : {6, 8, 9, 10, 13, 14, 66})
        EXPECT_TRUE(f.list.dataTypes().contains(id)) << id;
    EXPECT_TRUE(f.list.additionalStockCodes().isEmpty());

    // Showing the view sends the page request (id 7) and a request (id 9) for the codes of the
    // three indices.
    f.show();
    EXPECT_EQ(f.lastRequest(7).value(u"blockid"_s), u"DB5E"_s);
    EXPECT_EQ(f.lastRequest(9).list(u"codelist"_s), QStringList({u"1B0905"_s, u"1B0016"_s, u"399300"_s}));
    // After the answer the list holds three index entries and subscribes to 399300 for fields 5
    // and 10; hiding the view deletes that subscription.
    answerIndices(f, 3480.2);
    EXPECT_EQ(f.list.indexesForQiXianCha().size(), 3);
    const QStringList subscriptions = f.subscriptionTexts();
    EXPECT_TRUE(subscriptions.join(u' ').contains(u"codelist=399300&market=USZI&datatype=5,10"_s));

    f.list.view()->hide();
    EXPECT_TRUE(f.subscriptionTexts().join(u' ').contains(u"action=delete&codelist=399300&market=USZI"_s));
}

TEST(GuZhiQiHuoTableViewController, TheBasisFollowsTheUnderlyingIndexChosenByCodePrefix)
{
    const QColor rise = QVTools::riseColor(), fall = QVTools::fallColor(), neutral = QVTools::neutralColor();
    Fixture f;
    f.show();
    // The rows arrive before any index price, so every basis is "--" in the neutral colour.
    f.serve(basisRows, 5);
    // Before the index answer.
    for (qint64 row = 0; row < 5; ++row) {
        EXPECT_EQ(f.list.tableViewCell(row, 133778).text, u"--"_s) << row;
        EXPECT_EQ(f.list.tableViewCell(row, 133778).color, neutral) << row;
    }

    // A fresh request and reply after the index answer compute the basis: IF 3500.4 - 3480.2 =
    // +20.2, IH 2410.5 - 2400 = +10.5, IC 4990 - 5000 = -10.0. TF and T match no index and stay
    // "--".
    answerIndices(f, 3480.2);
    f.list.requestForMyTable();
    f.serve(basisRows, 5);
    const struct
    {
        QString code, text;
        QColor color;
    } cases[] = {
        {u"IF1506"_s, u"+20.2"_s, rise}, {u"IH1506"_s, u"+10.5"_s, rise}, {u"IC1506"_s, u"-10.0"_s, fall},
        {u"TF1506"_s, u"--"_s, neutral}, {u"T1506"_s, u"--"_s, neutral},
    };
    for (const auto& c : cases) {
        const qint64 row = codesOnPage(f).indexOf(c.code);
        ASSERT_GE(row, 0) << c.code.toStdString();
        EXPECT_EQ(f.list.tableViewCell(row, 133778).text, c.text) << c.code.toStdString();
        EXPECT_EQ(f.list.tableViewCell(row, 133778).color, c.color) << c.code.toStdString();
        // The basis is written into the row only when it can be computed, so rows showing "--"
        // have no field 133778.
        EXPECT_EQ(f.list.page()[row].contains(133778), c.text != u"--"_s) << c.code.toStdString();
    }

    // A pushed index price shows when the cell is next drawn; a non-positive one is ignored.
    f.service.injectPush(10001, {quote(u"USZI399300"_s, 3510.0)});
    // The zero price is dropped, so the 3510.0 push stands and IF shows 3500.4 - 3510.0 = -9.6 in
    // the fall colour.
    f.service.injectPush(10001, {quote(u"USZI399300"_s, 0.0)});
    const qint64 row = codesOnPage(f).indexOf(u"IF1506"_s);
    EXPECT_EQ(f.list.tableViewCell(row, 133778).text, u"-9.6"_s);
    EXPECT_EQ(f.list.tableViewCell(row, 133778).color, fall);
}

TEST(GuZhiQiHuoTableViewController, EveryBasisShowsDashesFromAReappearanceUntilTheIndexAnswer)
{
    Fixture f;
    f.show();
    answerIndices(f, 3480.2);
    f.serve(basisRows, 5);
    ASSERT_EQ(f.list.tableViewCell(codesOnPage(f).indexOf(u"IF1506"_s), 133778).text, u"+20.2"_s);

    // Hiding and showing again clears the stored indices, so rows served before the next index
    // answer carry no basis at all.
    f.list.view()->hide();
    f.show();
    EXPECT_TRUE(f.list.indexesForQiXianCha().isEmpty());
    f.serve(basisRows, 5);
    for (qint64 row = 0; row < 5; ++row) {
        EXPECT_EQ(f.list.tableViewCell(row, 133778).text, u"--"_s) << row;
        EXPECT_FALSE(f.list.page()[row].contains(133778)) << row;
    }
    // The index answer alone updates the drawn basis, without serving new rows: 3500.4 - 3510.0 =
    // -9.6.
    answerIndices(f, 3510.0);
    EXPECT_EQ(f.list.tableViewCell(codesOnPage(f).indexOf(u"IF1506"_s), 133778).text, u"-9.6"_s);
}

TEST(GuZhiQiHuoTableViewController, FormatsAndColoursTheFuturesCells)
{
    const QColor rise = QVTools::riseColor(), fall = QVTools::fallColor(), neutral = QVTools::neutralColor();
    // Each case feeds one row and reads one column. Change is 3500.4 - 3490.0 = 10.4, and change %
    // is 10.4 / 3490 x 100 ≈ 0.298, shown as 0.30. Amplitude is (3520 - 3480) / 3500 x 100 ≈
    // 1.143, shown as 1.14, and "--" without field 6. Inner volume is 1000 - 400 = 600. A volume
    // of 12345 shows as 1.23万 while 5000 stays whole, and 2.5e8 shows as 2.50亿. Columns 10, 72 and
    // 4065737 take their colour from a comparison with field 66, not field 6.
    const struct
    {
        const char* name;
        QList<QPair<quint32, double>> numbers;
        int column;
        QString text;
        QColor color;
    } cases[] = {
        {"change", {{10, 3500.4}, {66, 3490.0}}, 264648, u"10.4"_s, rise},
        {"change %", {{10, 3500.4}, {66, 3490.0}}, 199112, u"0.30"_s, rise},
        {"latest against settlement", {{10, 3500.4}, {66, 3490.0}, {6, 3600.0}}, 10, u"3500.4"_s, rise},
        {"fall", {{10, 3480.0}, {66, 3490.0}}, 264648, u"-10.0"_s, fall},
        {"no settlement", {{10, 3500.4}, {6, 3490.0}}, 199112, u"--"_s, neutral},
        {"settlement 0", {{10, 3500.4}, {66, 0.0}}, 264648, u"--"_s, neutral},
        {"amplitude", {{8, 3520.0}, {9, 3480.0}, {6, 3500.0}}, 1247689, u"1.14"_s, neutral},
        {"amplitude without close", {{8, 3520.0}, {9, 3480.0}}, 1247689, u"--"_s, neutral},
        {"inner volume", {{13, 1000.0}, {14, 400.0}}, 15, u"600"_s, fall},
        {"active buys", {{13, 1000.0}, {14, 400.0}}, 14, u"400"_s, rise},
        {"bid volume", {{25, 30.0}}, 25, u"30"_s, rise},
        {"ask volume", {{31, 30.0}}, 31, u"30"_s, fall},
        {"volume", {{13, 12345.0}}, 13, u"1.23万"_s, neutral},
        {"small volume", {{13, 5000.0}}, 13, u"5000"_s, neutral},
        {"interest up", {{71, 15000.0}}, 71, u"+1.50万"_s, neutral},
        {"interest down", {{71, -15000.0}}, 71, u"-1.50万"_s, neutral},
        {"amount", {{19, 250000000.0}}, 19, u"2.50亿"_s, neutral},
        {"settlement price", {{72, 3495.0}, {66, 3490.0}}, 72, u"3495.0"_s, rise},
        {"bid price", {{4065737, 3480.0}, {66, 3490.0}}, 4065737, u"3480.0"_s, fall},
        {"open absent", {{66, 3490.0}}, 7, u"--"_s, fall},
        {"volume ratio", {{1771976, 1.234}}, 1771976, u"1.23"_s, neutral},
        {"no value", {{13, NoValue}}, 13, u"--"_s, neutral},
        {"outside the table", {{2, 1.0}}, 2, u"--"_s, neutral},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new fixture, so no rows or state carry over from one case to the next.
        Fixture f;
        f.show();
        f.serve({futures(u"IF1506"_s, c.numbers)}, 1);
        ASSERT_EQ(f.list.page().size(), 1);
        EXPECT_EQ(f.list.tableViewCell(0, c.column).text, c.text);
        EXPECT_EQ(f.list.tableViewCell(0, c.column).color, c.color);
    }
}

TEST(GuZhiQiHuoTableViewController, InnerVolumeIsExactBeyond32BitsAndAbsentWhenItCannotBeHeld)
{
    Fixture f;
    // The fractional parts are dropped: 1000.9 - 400.2 gives 600, not 600.7. Results beyond 32
    // bits stay exact: 6442450944 - 1 gives 6442450943. A volume of 1e19 and the difference 9e18 -
    // (-9e18) = 1.8e19 are too large to hold, so both give nullopt, and so does the absent marker.
    const struct
    {
        double volume, outer;
        std::optional<double> inner;
    } cases[] = {
        {1000.0, 400.0, 600.0},
        {6442450944.0, 1.0, 6442450943.0},
        {4294967296.0, 2147483648.0, 2147483648.0},
        {1000.9, 400.2, 600.0},
        {1.0e19, 1.0, std::nullopt},
        {9.0e18, -9.0e18, std::nullopt},
        {NoValue, 1.0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << " - " << c.outer);
        EXPECT_EQ(f.list.getNeiPanOfData(futures(u"IF1506"_s, {{13, c.volume}, {14, c.outer}})), c.inner);
    }
    f.show();
    f.serve({futures(u"IF1506"_s, {{13, 6442450944.0}, {14, 1.0}})}, 1);
    // 6442450943 shown in units of 1e8 is 64.42亿; column 55 is checked to be right-aligned and
    // vertically centred.
    EXPECT_EQ(f.list.tableViewCell(0, 15).text, u"64.42亿"_s);
    const auto alignment = f.model()->data(f.model()->index(0, f.model()->columnOf(u"55"_s)), Qt::TextAlignmentRole);
    EXPECT_EQ(alignment.value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
}

TEST(GuZhiQiHuoTableViewController, AComputedColumnSortsTheLoadedPageAndAnyOtherAsksTheServer)
{
    Fixture f;
    f.show();
    QList<QuoteRecord> rows;
    // Codes run IF1506 to IF1511, and change % rises with the row, so the default descending sort
    // puts IF1511 first.
    for (int i = 0; i < 6; ++i)
        rows.append(futures(u"IF15%1"_s.arg(i + 6, 2, 10, QLatin1Char('0')), {{10, 3500.0 + i}, {66, 3500.0}}));
    f.serve(rows, 6);
    EXPECT_EQ(codesOnPage(f).first(), u"IF1511"_s);
    const int pages = f.requestCount(7);

    // Column 199112 is computed locally. Clicking it flips the order to ascending and re-sorts the
    // six loaded rows without a new page request, and header 0 changes to 恢复.
    clickHeader(f, u"199112"_s);
    EXPECT_EQ(f.list.sortOrder(), u"A"_s);
    EXPECT_EQ(f.requestCount(7), pages);
    EXPECT_EQ(codesOnPage(f).first(), u"IF1506"_s);
    EXPECT_EQ(f.list.page().size(), 6);
    EXPECT_EQ(f.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), u"恢复"_s);

    // The restored default is a computed column too.
    clickHeader(f, u"1"_s);
    EXPECT_EQ(f.list.sortID(), 199112);
    EXPECT_EQ(f.list.sortOrder(), u"D"_s);
    EXPECT_EQ(f.requestCount(7), pages);
    EXPECT_EQ(codesOnPage(f).first(), u"IF1511"_s);

    // Column 10 is sorted by the server: the click sends a page request with sortid 10 starting at
    // row 0, and the old page is dropped until the reply arrives.
    clickHeader(f, u"10"_s);
    EXPECT_EQ(f.requestCount(7), pages + 1);
    EXPECT_EQ(f.lastRequest(7).value(u"sortid"_s), u"10"_s);
    EXPECT_EQ(f.lastRequest(7).value(u"sortbegin"_s), u"0"_s);
    EXPECT_TRUE(f.list.page().isEmpty());
}

TEST(GuZhiQiHuoTableViewController, SortedByBasisEveryReplyIsReSortedWithRowsWithoutBasisLast)
{
    // After answerIndices the bases are IF +20.2, IH +10.5 and IC -10.0. The reply is served in
    // reverse, so T1506 arrives before TF1506.
    for (bool ascending : {false, true}) {
        SCOPED_TRACE(ascending ? "ascending" : "descending");
        Fixture f;
        f.show();
        answerIndices(f, 3480.2);
        f.serve(basisRows, 5);
        // setSortInfoByCode picks the basis column, so the next reply is re-sorted here rather
        // than taken in the server's order.
        f.list.setSortInfoByCode(133778, ascending);
        f.list.requestForMyTable();
        // The server's order is ignored.
        QList<QuoteRecord> reversed(basisRows.rbegin(), basisRows.rend());
        f.serve(reversed, 5);
        const QStringList withBasis = ascending ? QStringList{u"IC1506"_s, u"IH1506"_s, u"IF1506"_s}
                                                : QStringList{u"IF1506"_s, u"IH1506"_s, u"IC1506"_s};
        // Rows without a basis keep the order they came in, after the others.
        EXPECT_EQ(codesOnPage(f), withBasis + QStringList({u"T1506"_s, u"TF1506"_s}));

        // After a push too.
        f.list.dealWithPushData({futures(u"IC1506"_s, {{10, 5100.0}})});
        // The push sets IC's field 10 to 5100, giving a basis of 5100 - 5000 = 100, the largest.
        // IC therefore moves to the top when descending and to third, the last row with a basis,
        // when ascending; the rows without a basis stay at the end.
        EXPECT_EQ(codesOnPage(f).mid(3), QStringList({u"T1506"_s, u"TF1506"_s}));
        EXPECT_EQ(codesOnPage(f).value(ascending ? 2 : 0), u"IC1506"_s);
    }
}

TEST(GuZhiQiHuoTableViewController, APushMergesTheFuturesFieldsAndRecomputesTheDerivedOnes)
{
    Fixture f;
    f.show();
    answerIndices(f, 3480.2);
    f.serve({futures(u"IF1506"_s, {{10, 3500.4}, {66, 3490.0}, {6, 3500.0}, {8, 3520.0}, {9, 3480.0}, {13, 1000.0}, {14, 400.0}})}, 1);
    QuoteRecord push = listRow(u"UIFFIF1506"_s, u"新名"_s,
                               {{10, 3530.0}, {8, 3540.0}, {9, NoValue}, {13, 1500.0}, {65, 8000.0}, {133778, 1.0}});
    // The push sets field 10 to 3530 and field 13 to 1500 and adds field 65. The name, the
    // absent-marked field 9 and the pushed basis 1.0 are not taken. Derived values: change 3530 -
    // 3490 = 40.0, amplitude (3540 - 3480) / 3500 x 100 ≈ 1.71, inner volume 1500 - 400 = 1100,
    // basis 3530 - 3480.2 = 49.8.
    f.list.dealWithPushData({push});
    const QuoteRecord& row = f.list.page().first();
    EXPECT_EQ(row.get(55)->toText(), u"期货IF1506"_s);
    EXPECT_EQ(f.list.tableViewCell(0, 10).text, u"3530.0"_s);
    EXPECT_EQ(f.list.tableViewCell(0, 264648).text, u"40.0"_s);
    EXPECT_EQ(f.list.tableViewCell(0, 1247689).text, u"1.71"_s);
    EXPECT_EQ(f.list.tableViewCell(0, 15).text, u"1100"_s);
    EXPECT_EQ(f.list.tableViewCell(0, 65).text, u"8000"_s);
    EXPECT_NEAR(row.get(133778)->toDouble(), 49.8, 1e-9);

    // Uncomputable during a push: the old values stay.
    f.list.dealWithPushData({listRow(u"UIFFIF1506"_s, {}, {{10, 0.0}, {66, 0.0}})});
    EXPECT_EQ(f.list.tableViewCell(0, 264648).text, u"40.0"_s);
    EXPECT_NEAR(f.list.page().first().get(133778)->toDouble(), 49.8, 1e-9);
}

TEST(GuZhiQiHuoTableViewController, RendersOffscreen)
{
    Fixture f(8);
    f.show();
    answerIndices(f, 3480.2);
    QList<QuoteRecord> rows;
    const char* codes[] = {"IF1506", "IF1507", "IF1509", "IH1506", "IH1507", "IC1506", "IC1507", "TF1506", "T1506"};
    for (int i = 0; i < 9; ++i) {
        // Each family's latest price sits near its index, and the other fields vary by row, so the
        // image shows rises, falls, basis values and both signs of field 71.
        const double latest = i < 3 ? 3500.0 - i * 12.6 : (i < 5 ? 2410.0 + i : (i < 7 ? 4990.0 - i : 97.0 + i * 0.01));
        rows.append(futures(QString::fromLatin1(codes[i]), {{10, latest}, {66, latest - 5.0 + i * 2}, {6, latest - 4.0}, {8, latest + 12.0},
                                                         {9, latest - 20.0}, {13, 12345.0 * (i + 1)}, {14, 6000.0 * (i + 1)},
                                                         {49, 12.0 + i}, {65, 150000.0 + i * 900}, {71, (i % 2 ? -1 : 1) * 1500.0 * i},
                                                         {19, 2.5e9 * (i + 1)}, {4065737, latest - 0.2}, {4131273, latest + 0.2},
                                                         {25, 3.0 + i}, {31, 5.0 + i}, {7, latest - 3.0}, {72, latest - 1.0}}));
    }
    f.serve(rows, 9);
    // The view is widened to 1400 pixels so more columns are drawn; the image is saved only when
    // QOVAN_LIST_SNAPSHOT names a path.
    f.list.view()->resize(1400, f.list.view()->height());
    const QImage image = f.list.view()->grab().toImage();
    EXPECT_EQ(image.width(), 1400);
    if (const QByteArray path = qgetenv("QOVAN_LIST_SNAPSHOT"); !path.isEmpty())
        image.save(QString::fromLocal8Bit(path));
}
