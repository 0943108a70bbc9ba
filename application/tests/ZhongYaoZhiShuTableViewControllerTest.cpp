/*
 * Checks the important-index list controller against the fake quote service held by
 * QuoteListFixture. It covers which fields, block and sort the controller requests, and how it
 * derives and colours change and percent from the latest price and previous close. It also covers
 * which columns stay dashes, and how the row-number header switches between a server sort and the
 * default order. The remaining tests cover how the selection is announced and kept across pages,
 * and how pushes and order changes are handled. Each test builds its own Fixture and shows it so
 * the first page request goes out, then answers with serve() before reading cells through
 * tableViewCell.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/指数/ZhongYaoZhiShuTableViewController.h"
#include "GUI_Layer/ViewController/模型/QVStockModel.h"

#include "Public/AppNotifications.h"
#include "Public/QVTools.h"

#include "NotificationSpy.h"
#include "QuoteListFixture.h"

#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// Sent as a field value, this number is treated as no value: a latest price equal to it reads
// "--", and a previous close equal to it leaves open, high and low neutral.
constexpr double NoValue = 4294967295.0;

using Fixture = QuoteListFixture<ZhongYaoZhiShuTableViewController>;

// Builds one index row on top of listRow: the latest price goes under id 10 and the previous close
// under id 6, each only when given, so a test can leave either field out of the record instead of
// sending zero; set after listRow, these two win over the same ids passed in more.
QuoteRecord index(const QString& key, const QString& name, std::optional<double> latest, std::optional<double> previousClose,
                  const QList<QPair<quint32, double>>& more = {})
{
    QuoteRecord record = listRow(key, name, more);
    if (latest)
        record.set(10, QuoteValue(*latest));
    if (previousClose)
        record.set(6, QuoteValue(*previousClose));
    return record;
}

// Rows "USHI000001" ... named by the given names, latest prices falling.
QList<QuoteRecord> indices(int count)
{
    QList<QuoteRecord> rows;
    for (int i = 0; i < count; ++i)
        rows.append(index(u"USHI%1"_s.arg(i + 1, 6, 10, QLatin1Char('0')), u"指数%1"_s.arg(i), 3300.0 - i, 3200.0));
    return rows;
}

void clickHeader(Fixture& f, const QString& identifier)
{
    QHeaderView* header = f.table()->horizontalHeader();
    const int section = f.model()->columnOf(identifier);
    // ASSERT_GE inside a void helper only returns from the helper, so after a failure the calling
    // test goes on with no click made.
    ASSERT_GE(section, 0);
    // Presses 5 pixels right of the section's left edge at half the header height, so the click
    // lands inside that column's header.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
}

QVariant restoreHeader(Fixture& f, int role)
{
    // Column "1" holds the row numbers; its header becomes the restore-default control after a
    // server sort, so the restore tests read its header roles here.
    return f.model()->headerData(f.model()->columnOf(u"1"_s), Qt::Horizontal, role);
}
}

TEST(ZhongYaoZhiShuTableViewController, TakesItsDataTypesFromTheLayoutAndAsksForBlock54149ByCode)
{
    Fixture f;
    QList<int> laidOut;
    // Every laid-out column except the row-number column "1" must appear in dataTypes by its
    // numeric identifier, in layout order.
    for (const auto& column : ZhongYaoZhiShuTableViewController::columns()) {
        if (column.identifier != u"1"_s)
            laidOut.append(column.identifier.toInt());
    }
    EXPECT_EQ(f.list.dataTypes(), laidOut);
    EXPECT_EQ(f.list.blockID(), 54149);
    EXPECT_EQ(f.list.tableInfo(), u"ZhongYaoZhiShuStock"_s);
    EXPECT_EQ(f.list.tableID(), 312);
    EXPECT_EQ(f.list.requestType(), 1u);
    // The controller starts in a server sort, ascending by code (identifier 5), and not sorted
    // locally.
    EXPECT_EQ(f.table()->sortDescriptor(), (QVBaseTableView::SortDescriptor{u"5"_s, true}));
    EXPECT_FALSE(f.list.isLocalSorted());

    // No guard: even a held block would be asked for.
    f.list.setBlockID(-1);
    EXPECT_TRUE(f.list.canRequest());
    f.list.setBlockID(54149);
    // Showing sends the first page: ascending by code from row 0, with block 54149 sent as the
    // text "D385".
    f.show();
    const FakeQuoteRequest page = f.lastRequest(7);
    EXPECT_EQ(page.value(u"blockid"_s), u"D385"_s);
    EXPECT_EQ(page.value(u"sortid"_s), u"5"_s);
    EXPECT_EQ(page.value(u"sortorder"_s), u"A"_s);
    EXPECT_EQ(page.value(u"sortbegin"_s), u"0"_s);
}

TEST(ZhongYaoZhiShuTableViewController, ComputesChangeAgainstThePreviousCloseAndFormatsPricesPerMarket)
{
    const QColor rise = QVTools::riseColor(), fall = QVTools::fallColor(), neutral = QVTools::neutralColor();
    const struct
    {
        QString key;
        std::optional<double> latest, previousClose;
        QString latestText, change, percent;
        QColor color;
    } cases[] = {
        {u"USHI000001"_s, 3250.5, 3200.0, u"3250.50"_s, u"50.50"_s, u"1.58"_s, rise},
        {u"USHI000001"_s, 3152.0, 3200.0, u"3152.00"_s, u"-48.00"_s, u"-1.50"_s, fall},
        {u"USZI399001"_s, 3200.0, 3200.0, u"3200.00"_s, u"0.00"_s, u"0.00"_s, neutral},
        {u"UFIIHSI"_s, 18250.5, 18000.0, u"18250.500"_s, u"250.500"_s, u"1.39"_s, rise},
        {u"UXXX000001"_s, 12.3456, 12.0, u"12.35"_s, u"0.35"_s, u"2.88"_s, rise},
        {u"USHI000001"_s, 3250.5, 0.0, u"3250.50"_s, u"--"_s, u"--"_s, neutral},
        {u"USHI000001"_s, 0.0, 3200.0, u"0.00"_s, u"--"_s, u"--"_s, neutral},
        {u"USHI000001"_s, NoValue, 3200.0, u"--"_s, u"--"_s, u"--"_s, neutral},
        {u"USHI000001"_s, std::nullopt, 3200.0, u"--"_s, u"--"_s, u"--"_s, neutral},
        {u"USHI000001"_s, 3250.5, std::nullopt, u"3250.50"_s, u"--"_s, u"--"_s, neutral},
    };
    // First case: 3250.5 − 3200 = 50.5, shown "50.50", and 50.5 / 3200 × 100 ≈ 1.578, shown
    // "1.58". UFIIHSI keeps three decimals for price and change but two for the percent, and the
    // UXXX market rounds 12.3456 to "12.35". A previous close or latest price of 0, a NoValue
    // latest price or a missing field all leave change and percent as "--".
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key.toStdString() << " " << c.latest.value_or(-1) << " / "
                                        << c.previousClose.value_or(-1));
        Fixture f;
        f.show();
        // Values the server sent under the computed ids never survive a reply.
        f.serve({index(c.key, u"上证指数"_s, c.latest, c.previousClose, {{264648, 7.0}, {199112, 7.0}})}, 1);
        // Field values 7.0 sent under 264648 and 199112 are replaced by the computed change and
        // percent.
        ASSERT_EQ(f.list.page().size(), 1);
        EXPECT_EQ(f.list.tableViewCell(0, 10).text, c.latestText);
        EXPECT_EQ(f.list.tableViewCell(0, 264648).text, c.change);
        EXPECT_EQ(f.list.tableViewCell(0, 199112).text, c.percent);
        // Latest price, change and percent share one colour in each case, following the sign of
        // the change, and are neutral whenever the change cannot be computed.
        for (int column : {10, 199112, 264648})
            EXPECT_EQ(f.list.tableViewCell(0, column).color, c.color) << column;
    }
}

TEST(ZhongYaoZhiShuTableViewController, JudgesOpenHighAndLowAgainstThePreviousClose)
{
    const QColor rise = QVTools::riseColor(), fall = QVTools::fallColor(), neutral = QVTools::neutralColor();
    const struct
    {
        std::optional<double> value, previousClose;
        QString text;
        QColor color;
    } cases[] = {
        {3210.0, 3200.0, u"3210.00"_s, rise},  {3190.0, 3200.0, u"3190.00"_s, fall},
        {3200.0, 3200.0, u"3200.00"_s, neutral},
        // Absent counts as 0; a previous close of 0 is still judged against.
        {std::nullopt, 3200.0, u"--"_s, fall}, {3000.0, 0.0, u"3000.00"_s, rise},
        {NoValue, 3200.0, u"--"_s, neutral},   {3210.0, NoValue, u"3210.00"_s, neutral},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value.value_or(-1) << " / " << c.previousClose.value_or(-1));
        Fixture f;
        f.show();
        // The latest price stays fixed at 3250; only the previous close and the three fields 7, 8
        // and 9 vary, and each case writes the same value into all three.
        QuoteRecord row = index(u"USHI000001"_s, u"上证指数"_s, 3250.0, c.previousClose);
        for (quint32 id : {7u, 8u, 9u}) {
            if (c.value)
                row.set(id, QuoteValue(*c.value));
        }
        f.serve({row}, 1);
        // Text and colour are decided separately: with a NoValue previous close, 3210 still prints
        // as "3210.00" but stays neutral.
        for (int column : {7, 8, 9}) {
            EXPECT_EQ(f.list.tableViewCell(0, column).text, c.text) << column;
            EXPECT_EQ(f.list.tableViewCell(0, column).color, c.color) << column;
        }
    }
}

TEST(ZhongYaoZhiShuTableViewController, ShowsCodesNamesAndDashesForColumnsOutsideItsTable)
{
    Fixture f;
    // Only the second row is a self stock, so only its name takes the (0, 150, 255) colour checked
    // below.
    f.selfStocks.setSelfStocks({u"USHI000002"_s});
    f.show();
    // Fields 2, 3, 4 and 13 are sent on the first row yet still show "--", the same as 19 and
    // 1247689, which are never sent.
    f.serve({index(u"USHI000001"_s, u"上证指数"_s, 3250.0, 3200.0, {{2, 1.0}, {3, 2.0}, {4, 3.0}, {13, 9.0e8}}),
             index(u"USHI000002"_s, u"A股指数"_s, 3250.0, 3200.0)},
            2);
    // Row numbers count from 1, and the code column drops the USHI market prefix.
    EXPECT_EQ(f.list.tableViewCell(0, 1).text, u"1"_s);
    EXPECT_EQ(f.list.tableViewCell(0, 5).text, u"000001"_s);
    EXPECT_EQ(f.list.tableViewCell(0, 55).text, u"上证指数"_s);
    for (int column : {2, 3, 4, 13, 19, 1247689})
        EXPECT_EQ(f.list.tableViewCell(0, column).text, u"--"_s) << column;
    EXPECT_EQ(f.list.tableViewCell(0, 55).color, QVTools::neutralColor());
    EXPECT_EQ(f.list.tableViewCell(1, 55).color, QColor(0, 150, 255));
    EXPECT_EQ(f.list.tableViewCell(0, 5).color, QVTools::neutralColor());

    // Reads alignment straight from the model for row 0: code and name are left aligned, the price
    // column right aligned.
    const auto alignment = [&](const QString& id) {
        return f.model()->data(f.model()->index(0, f.model()->columnOf(id)), Qt::TextAlignmentRole).value<Qt::Alignment>();
    };
    EXPECT_EQ(alignment(u"5"_s), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(alignment(u"55"_s), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(alignment(u"10"_s), Qt::AlignRight | Qt::AlignVCenter);
}

TEST(ZhongYaoZhiShuTableViewController, TheRestoreHeaderGoesFromColumnOrderToTheDefaultOnce)
{
    Fixture f;
    f.show();
    f.serve(indices(11), 40);
    // Page requests after the first load; the two later requests are counted from here.
    const int pages = f.requestCount(7);

    // A first click on the price header sorts descending on the server: the page is emptied and
    // fetched again from row 0, and the row-number header turns into the restore control.
    clickHeader(f, u"10"_s);
    EXPECT_EQ(f.list.sortID(), 10);
    EXPECT_EQ(f.list.sortOrder(), u"D"_s);
    EXPECT_FALSE(f.list.isLocalSorted());
    EXPECT_TRUE(f.list.page().isEmpty());
    EXPECT_EQ(f.requestCount(7), pages + 1);
    EXPECT_EQ(f.lastRequest(7).value(u"sortid"_s), u"10"_s);
    EXPECT_EQ(f.lastRequest(7).value(u"sortbegin"_s), u"0"_s);
    EXPECT_EQ(restoreHeader(f, Qt::DisplayRole).toString(), u"恢复"_s);
    EXPECT_EQ(restoreHeader(f, Qt::ToolTipRole).toString(), u"恢复到默认排序"_s);
    EXPECT_EQ(restoreHeader(f, Qt::ForegroundRole).value<QColor>(), QColor(0, 150, 255));
    // Answers the sorted request so the page holds 11 rows again before the restore.
    f.serve(indices(11), 40);

    // Restoring returns to code ascending but switches the controller to local sorting, drops the
    // table's sort descriptor and indicator, clears the restore label, and sends one more page
    // request.
    clickHeader(f, u"1"_s);
    EXPECT_EQ(f.list.sortID(), 5);
    EXPECT_EQ(f.list.sortOrder(), u"A"_s);
    EXPECT_TRUE(f.list.isLocalSorted());
    EXPECT_FALSE(f.table()->sortDescriptor().has_value());
    EXPECT_FALSE(f.table()->horizontalHeader()->isSortIndicatorShown());
    EXPECT_TRUE(restoreHeader(f, Qt::DisplayRole).toString().isEmpty());
    EXPECT_TRUE(restoreHeader(f, Qt::ToolTipRole).toString().isEmpty());
    EXPECT_EQ(f.requestCount(7), pages + 2);
    EXPECT_EQ(f.lastRequest(7).value(u"sortid"_s), u"5"_s);
    EXPECT_EQ(f.lastRequest(7).value(u"sortorder"_s), u"A"_s);
    f.serve(indices(11), 40);

    // Restoring the restored default changes nothing.
    clickHeader(f, u"1"_s);
    // No request is sent and the 11 served rows stay.
    EXPECT_EQ(f.requestCount(7), pages + 2);
    EXPECT_EQ(f.list.page().size(), 11);
    EXPECT_EQ(f.list.sortID(), 5);
    EXPECT_TRUE(f.list.isLocalSorted());
    EXPECT_FALSE(f.table()->sortDescriptor().has_value());
}

TEST(ZhongYaoZhiShuTableViewController, TheFirstReplySelectsThePagesFirstRowAndALostIndexLeavesNoSelection)
{
    Fixture f;
    // The spy records each post of the selection notification, so both the count and the last
    // record can be checked.
    NotificationSpy spy(f.center, {AppNotification::theSelectRowDidChangedNotification});
    f.show();
    // The first reply selects row 0 and posts the code without its market, the market, the table
    // info string, then a list whose first item is the name.
    f.serve(indices(11), 40);
    ASSERT_EQ(spy.count(AppNotification::theSelectRowDidChangedNotification), 1);
    QVariantList record = spy.lastObject(AppNotification::theSelectRowDidChangedNotification).toList();
    EXPECT_EQ(record.mid(0, 3), QVariantList({u"000001"_s, u"USHI"_s, u"ZhongYaoZhiShuStock"_s}));
    EXPECT_EQ(record.value(3).toList().value(0).toString(), u"指数0"_s);
    EXPECT_EQ(f.list.selectedCode(), u"USHI000001"_s);

    // Selecting row 3 posts again with that row's code and moves selectedCode to USHI000004.
    f.table()->selectRowIndexes({3});
    record = spy.lastObject(AppNotification::theSelectRowDidChangedNotification).toList();
    EXPECT_EQ(record.value(0).toString(), u"000004"_s);
    ASSERT_EQ(f.list.selectedCode(), u"USHI000004"_s);

    // The next page lacks the chosen index.
    f.list.requestForMyTable();
    QList<QuoteRecord> other;
    for (int i = 0; i < 11; ++i)
        other.append(index(u"USZI%1"_s.arg(399001 + i), u"深指%1"_s.arg(i), 10000.0, 9900.0));
    f.serve(other, 40);
    // After a page without USHI000004, the controller holds no selected row index, yet the table
    // still marks row 3 and the selected code is kept.
    EXPECT_FALSE(f.list.selectedRowIndexs().has_value());
    EXPECT_EQ(f.table()->selectedRowIndexes(), std::set<qint64>({3}));
    EXPECT_EQ(f.list.selectedCode(), u"USHI000004"_s);

    // Before the page the row does not count.
    f.list.setBegin(20);
    const int posted = spy.count(AppNotification::theSelectRowDidChangedNotification);
    // Row 5 lies before begin 20, so this selection change posts nothing.
    f.list.actionForTalbeViewSeclectionDidChange(5);
    EXPECT_EQ(spy.count(AppNotification::theSelectRowDidChangedNotification), posted);
}

TEST(ZhongYaoZhiShuTableViewController, APushRecomputesTheChangeAndReSortsNamesInPlainTextOrder)
{
    Fixture f;
    f.show();
    f.serve({index(u"USHI000001"_s, u"上证指数"_s, 3250.5, 3200.0), index(u"USZI399001"_s, u"深证成指"_s, 10000.0, 9900.0),
             index(u"USHI000016"_s, u"中证500"_s, 6000.0, 6100.0), index(u"USHI000300"_s, u"ABC指数"_s, 10.0, 10.0)},
            4);
    // Switches the sort to names ascending directly, with no header click or request, so the push
    // below re-sorts the page locally.
    f.list.setSortID(55);
    f.list.setSortOrder(u"A"_s);

    // The push carries a latest price of 3264, a NoValue previous close and a new name. The
    // expected names keep the served one, and the change uses the stored 3200: 3264 − 3200 = 64,
    // and 64 / 3200 = 2%.
    f.list.dealWithPushData({listRow(u"USHI000001"_s, u"改名"_s, {{10, 3264.0}, {6, NoValue}})});
    QStringList names;
    for (const QuoteRecord& row : f.list.page())
        names.append(row.get(55)->toText());
    // Code point order: "中" (U+4E2D) comes before "深" (U+6DF1), unlike the order of names.
    EXPECT_EQ(names, QStringList({u"ABC指数"_s, u"上证指数"_s, u"中证500"_s, u"深证成指"_s}));
    // After the re-sort, row 1 is USHI000001.
    EXPECT_EQ(f.list.tableViewCell(1, 264648).text, u"64.00"_s);
    EXPECT_EQ(f.list.tableViewCell(1, 199112).text, u"2.00"_s);

    // A push that leaves the change uncomputable keeps the old one.
    f.list.dealWithPushData({listRow(u"USHI000001"_s, {}, {{10, 0.0}})});
    // A latest price of 0 is applied and shown as "0.00", while the change stays at 64.00.
    EXPECT_EQ(f.list.tableViewCell(1, 264648).text, u"64.00"_s);
    EXPECT_EQ(f.list.tableViewCell(1, 10).text, u"0.00"_s);
}

TEST(ZhongYaoZhiShuTableViewController, ChangeOrderRenewsThePagesSubscriptions)
{
    Fixture f;
    f.show();
    f.serve(indices(3), 3);
    // Counts the subscription texts sent so far, so only those from changeOrder are checked.
    const int before = int(f.subscriptionTexts().size());
    // changeOrder subscribes the page again: one delete text, then one add text, in that order.
    f.list.changeOrder();
    const QStringList texts = f.subscriptionTexts().mid(before);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].contains(u"action=delete"_s));
    EXPECT_TRUE(texts[1].contains(u"action=add"_s));
}
