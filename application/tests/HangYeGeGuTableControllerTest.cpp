/*
 * Checks the sector-constituent list, which sends nothing until it is given a link code and then
 * requests pages by that code under the default 199112 descending sort. The first reply for a new
 * sector selects row 0, focuses the table and posts two host notifications; reloads of the same
 * sector reselect without posting. The title label shows the sector name with the total in blue,
 * built by titleLine and titleHtml. Other tests cover merging pushes with a recomputed amplitude,
 * numeric re-sorting after pushes, cell formats, the context sent when Return opens a row, and a
 * run against a loopback quote server.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HangYeGeGuTableController.h"
#include "GUI_Layer/ViewController/模型/QVStockModel.h"

#include "Platform/Gb18030Codec.h"
#include "Public/AppNotifications.h"
#include "Public/QVTools.h"

#include "NotificationSpy.h"
#include "QuoteListFixture.h"
#include "WaitFor.h"
#include "quote/FakeQuoteServer.h"

#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
constexpr double NoValue = 4294967295.0;
const QString Sector = u"USHI880301"_s;
// These are the two notifications posted by a new sector's first reply, in the order they are
// posted.
const QStringList HostNames = {AppNotification::theSelectRowDidChangedNotification,
                               AppNotification::BanKuaiSwitchInQBHYTableNotification};

using Fixture = QuoteListFixture<HangYeGeGuTableController>;

void clickHeader(Fixture& f, const QString& identifier)
{
    QHeaderView* header = f.table()->horizontalHeader();
    const int section = f.model()->columnOf(identifier);
    ASSERT_GE(section, 0) << identifier.toStdString();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
}

// The label's rich text as plain text, and the colour drawn at a position.
QString plainTitle(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

// Returns the foreground of the format range that covers position, or an invalid colour when no
// range covers it, so a plain run never equals blue().
QColor titleColorAt(const QString& html, int position)
{
    QTextDocument document;
    document.setHtml(html);
    const QTextBlock block = document.firstBlock();
    for (const QTextLayout::FormatRange& range : block.textFormats()) {
        if (position >= range.start && position < range.start + range.length)
            return range.format.foreground().color();
    }
    return {};
}

QColor blue()
{
    return QColor(0, 150, 255);
}
}

TEST(HangYeGeGuTableController, SetsUpWithoutASectorAndSendsNothing)
{
    Fixture f;
    EXPECT_EQ(f.list.dataTypes(), HangYeGeGuTableController::hangYeGeGuDataTypes());
    EXPECT_EQ(f.list.dataTypes().size(), 31);
    EXPECT_EQ(f.list.tableInfo(), u"HangYeGeGuStock"_s);
    EXPECT_EQ(f.list.tableID(), 335);
    EXPECT_EQ(f.list.sortID(), 199112);
    EXPECT_EQ(f.list.sortOrder(), u"D"_s);
    EXPECT_EQ(f.table()->sortDescriptor(), (QVBaseTableView::SortDescriptor{u"199112"_s, false}));
    EXPECT_FALSE(f.list.beFirstResponderWhenAppear());
    ASSERT_NE(f.list.geGuTitleView(), nullptr);
    EXPECT_EQ(f.list.geGuTitleView()->backgroundColor(), QColor(248, 249, 251));
    EXPECT_EQ(f.list.geGuTitleView()->borderColor(), QColor(212, 221, 226));
    // Each column is either 1 or one of the requested data types, so no column shows a field that
    // was never asked for.
    for (const auto& column : f.model()->columns())
        EXPECT_TRUE(column.identifier == u"1"_s || f.list.dataTypes().contains(column.identifier.toInt()));
    f.show();
    // 16.5 seconds of timers pass without a page request, because no link code has been given.
    f.timers.advance(std::chrono::milliseconds(16500));
    EXPECT_EQ(f.requestCount(7), 0);
    EXPECT_FALSE(f.table()->hasFocus());
}

TEST(HangYeGeGuTableController, TheShownEmptyOrNoLinkCodeChangesNothing)
{
    Fixture f;
    f.show();
    f.list.setBlockName(u"银行"_s);
    f.list.requestForHangYeGeGuWithLinkCode(Sector);
    const FakeQuoteRequest page = f.lastRequest(7);
    EXPECT_EQ(page.value(u"linkcode"_s), Sector);
    // The request carries the link code in place of a block id.
    EXPECT_TRUE(page.value(u"blockid"_s).isNull());
    EXPECT_EQ(page.value(u"sortid"_s), u"199112"_s);
    f.serve(listRows(4), 4);
    f.table()->selectRowIndexes({2});
    const qsizetype writes = f.service.writes().size();
    NotificationSpy spy(f.center, HostNames);
    // The code already shown, an empty string and a null string all leave the page, the selection
    // and the notifications untouched.
    for (const QString& code : {Sector, u""_s, QString()})
        f.list.requestForHangYeGeGuWithLinkCode(code);
    EXPECT_EQ(f.service.writes().size(), writes);
    EXPECT_TRUE(spy.names().isEmpty());
    EXPECT_EQ(f.list.page().size(), 4);
    EXPECT_EQ(f.list.selectedCode(), u"USHA600002"_s);
}

TEST(HangYeGeGuTableController, ANewSectorSelectsItsFirstRowAndAnnouncesIt)
{
    Fixture f;
    f.show();
    f.list.setBlockName(u"银行"_s);
    f.list.requestForHangYeGeGuWithLinkCode(Sector);
    f.serve(listRows(5), 42);
    f.table()->selectRowIndexes({3});
    EXPECT_EQ(f.list.selectedCode(), u"USHA600003"_s);

    NotificationSpy spy(f.center, HostNames);
    f.list.setBlockName(u"券商"_s);
    f.list.requestForHangYeGeGuWithLinkCode(u"USHI880472"_s);
    // A new sector restarts at row 0 and announces nothing until its reply arrives.
    EXPECT_EQ(f.lastRequest(7).value(u"sortbegin"_s), u"0"_s);
    EXPECT_TRUE(spy.names().isEmpty());
    f.serve(listRows(5, u"USZA"_s, 1), 17);
    EXPECT_EQ(spy.names(), HostNames);
    const QVariantList announced = spy.lastObject(AppNotification::BanKuaiSwitchInQBHYTableNotification).toList();
    // The announced list holds the code, the market, the table info and a list whose first entry
    // is the row's name; the selection notification carries the same list.
    ASSERT_EQ(announced.size(), 4);
    EXPECT_EQ(announced.mid(0, 3), QVariantList({u"000001"_s, u"USZA"_s, u"HangYeGeGuStock"_s}));
    EXPECT_EQ(announced[3].toList().value(0).toString(), u"股票0"_s);
    EXPECT_EQ(spy.lastObject(AppNotification::theSelectRowDidChangedNotification).toList(), announced);
    EXPECT_EQ(f.table()->selectedRow(), 0);
    EXPECT_TRUE(f.list.isFocus());
    // The count starts after 券商 (2 characters) and 板块个股共有 plus a space (7), so position 9 is the
    // first digit of 17 and is drawn blue.
    EXPECT_EQ(plainTitle(f.list.geGuTextField()->text()), u"券商板块个股共有 17 只。"_s);
    EXPECT_EQ(titleColorAt(f.list.geGuTextField()->text(), 9), blue());

    // A reload reselects without telling the host again.
    spy.clear();
    f.list.requestForMyTable();
    f.serve(listRows(5, u"USZA"_s, 1), 17);
    EXPECT_TRUE(spy.names().isEmpty());
    EXPECT_EQ(f.table()->selectedRow(), 0);
}

TEST(HangYeGeGuTableController, AnEmptyFirstPageGivesCountZeroAndNoAnnouncement)
{
    Fixture f;
    f.show();
    NotificationSpy spy(f.center, HostNames);
    f.list.setBlockName(u"空板块"_s);
    f.list.requestForHangYeGeGuWithLinkCode(Sector);
    EXPECT_EQ(f.requestCount(7), 1);
    // The request module answers an empty page with no result: nothing changes.
    f.serve({}, 0);
    EXPECT_TRUE(spy.names().isEmpty());
    EXPECT_EQ(f.list.allCodesNum(), 0u);
    EXPECT_TRUE(f.list.page().isEmpty());
    EXPECT_FALSE(f.list.isFocus());
}

TEST(HangYeGeGuTableController, AReloadWithoutTheSelectedStockSelectsNothing)
{
    Fixture f;
    f.show();
    f.list.requestForHangYeGeGuWithLinkCode(Sector);
    f.serve(listRows(5), 5);
    f.table()->selectRowIndexes({4});
    f.list.requestForMyTable();
    // The selected fifth row is missing from the three-row reload, so the selection is cleared
    // rather than moved.
    f.serve(listRows(3), 3);
    EXPECT_FALSE(f.list.selectedRowIndexs().has_value());
}

TEST(HangYeGeGuTableController, TheTitleDrawsTheCountInBlueAndTheNameLiterally)
{
    const struct
    {
        QString name;
        quint64 count;
    } cases[] = {{u"银行"_s, 42}, {u""_s, 0}, {u"A&B<b>粗</b>&amp;"_s, 1234567}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const HangYeGeGuTableController::TitleLine line = HangYeGeGuTableController::titleLine(c.name, c.count);
        const QString count = QString::number(c.count);
        EXPECT_EQ(line.text, c.name + u"板块个股共有 "_s + count + u" 只。"_s);
        // countStart is the name's length plus 7, the length of 板块个股共有 and its space; the
        // character just before the count is not blue.
        EXPECT_EQ(line.countStart, c.name.size() + 7);
        EXPECT_EQ(line.text.mid(line.countStart, line.countLength), count);
        const QString html = HangYeGeGuTableController::titleHtml(line);
        EXPECT_EQ(plainTitle(html), line.text);
        EXPECT_EQ(titleColorAt(html, int(line.countStart)), blue());
        EXPECT_EQ(titleColorAt(html, int(line.countStart + line.countLength - 1)), blue());
        EXPECT_NE(titleColorAt(html, int(line.countStart - 1)), blue());
    }
}

TEST(HangYeGeGuTableController, APushBringsTheAmplitudeFromItsOwnPrices)
{
    // The amplitude comes from the push's own prices: (12.5 - 11.5) / 10 x 100 = 10.00. With a
    // previous close of 0 or an absent low, no amplitude can be computed and the served 3.20
    // stays.
    const struct
    {
        double high, low, previousClose;
        QString amplitude;
    } cases[] = {
        {12.5, 11.5, 10.0, u"10.00"_s},
        {12.5, 11.5, 0.0, u"3.20"_s},
        {12.5, NoValue, 10.0, u"3.20"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.previousClose);
        Fixture f;
        f.show();
        f.list.requestForHangYeGeGuWithLinkCode(Sector);
        f.serve({listRow(u"USHA600000"_s, u"浦发银行"_s, {{6, 10.0}, {10, 10.5}, {1247689, 3.2}})}, 1);
        f.list.dealWithPushData({listRow(u"USHA600000"_s, {}, {{8, c.high}, {9, c.low}, {6, c.previousClose}, {10, 11.0}})});
        EXPECT_EQ(f.list.tableViewCell(0, 1247689).text, c.amplitude);
        EXPECT_TRUE(f.list.page()[0].get(1247689)->isNumber());
    }
}

TEST(HangYeGeGuTableController, APushMergesItsFieldsAndTheChangeButNotVolumeOrOpen)
{
    Fixture f;
    f.show();
    f.list.requestForHangYeGeGuWithLinkCode(Sector);
    f.serve({listRow(u"USHA600000"_s, u"浦发银行"_s, {{6, 10.0}, {10, 10.5}, {13, 5000.0}, {7, 10.1}, {3250, 1.0}})}, 1);
    // Fields 10 and 3250 are merged, while 13 and 7 keep their served values and the absent-marked
    // 19 is not added. Change % and change follow the new 11.0 against the close of 10.0: +10.00
    // and 1.00.
    f.list.dealWithPushData({listRow(u"USHA600000"_s, {},
                                     {{10, 11.0}, {13, 9000.0}, {7, 9.0}, {3250, -2.0}, {19, NoValue}, {48, 0.5}})});
    const QuoteRecord& row = f.list.page()[0];
    EXPECT_DOUBLE_EQ(row.get(10)->toDouble(), 11.0);
    EXPECT_DOUBLE_EQ(row.get(13)->toDouble(), 5000.0);
    EXPECT_DOUBLE_EQ(row.get(7)->toDouble(), 10.1);
    EXPECT_DOUBLE_EQ(row.get(3250)->toDouble(), -2.0);
    EXPECT_FALSE(row.contains(19));
    EXPECT_EQ(f.list.tableViewCell(0, 199112).text, u"+10.00"_s);
    EXPECT_EQ(f.list.tableViewCell(0, 264648).text, u"1.00"_s);
}

TEST(HangYeGeGuTableController, SortingByTheAmplitudeAfterPushesOrdersTheRowsNumerically)
{
    Fixture f;
    f.show();
    f.list.requestForHangYeGeGuWithLinkCode(Sector);
    f.serve(listRows(3), 3);
    clickHeader(f, u"1247689"_s);
    EXPECT_EQ(f.lastRequest(7).value(u"sortid"_s), u"1247689"_s);
    EXPECT_EQ(f.lastRequest(7).value(u"sortorder"_s), u"D"_s);
    f.serve(listRows(3), 3);
    // As texts "9.500000" would come before "10.000000".
    f.list.dealWithPushData({listRow(u"USHA600000"_s, {}, {{8, 10.2}, {9, 10.0}, {6, 10.0}}),
                             listRow(u"USHA600001"_s, {}, {{8, 11.0}, {9, 10.0}, {6, 10.0}}),
                             listRow(u"USHA600002"_s, {}, {{8, 10.95}, {9, 10.0}, {6, 10.0}})});
    // The pushed amplitudes are 2.0, 10.0 and 9.5 percent of the 10.0 close, so descending numeric
    // order gives 600001, 600002, 600000.
    QStringList order;
    for (const QuoteRecord& row : f.list.page())
        order.append(f.list.stockKeyOf(row));
    EXPECT_EQ(order, QStringList({u"USHA600001"_s, u"USHA600002"_s, u"USHA600000"_s}));
    EXPECT_EQ(f.list.tableViewCell(0, 1247689).text, u"10.00"_s);
}

TEST(HangYeGeGuTableController, AHeaderSortTakesOnlyRequestedColumns)
{
    Fixture f;
    f.show();
    f.list.requestForHangYeGeGuWithLinkCode(Sector);
    f.serve(listRows(3), 3);
    const int before = f.requestCount(7);
    // Column 1 is not a sort key, so clicking it sends no request and the sort stays 199112.
    // acceptsSortKey takes 264648 but refuses 4065737 and a key beyond 32 bits.
    clickHeader(f, u"1"_s);
    EXPECT_EQ(f.requestCount(7), before);
    EXPECT_EQ(f.list.sortID(), 199112);
    EXPECT_EQ(f.list.acceptsSortKey(264648), true);
    EXPECT_EQ(f.list.acceptsSortKey(4065737), false);
    EXPECT_EQ(f.list.acceptsSortKey(qint64(1) << 40), false);
}

TEST(HangYeGeGuTableController, CellsFollowTheirTables)
{
    const QColor rise = QVTools::riseColor(), fall = QVTools::fallColor(), neutral = QVTools::neutralColor();
    Fixture f;
    // USHA600000 is a self stock, so its name is drawn blue while the other row's name is neutral.
    f.selfStocks.setSelfStocks({u"USHA600000"_s});
    f.show();
    f.list.requestForHangYeGeGuWithLinkCode(Sector);
    f.serve({listRow(u"USHA600000"_s, u"浦发银行"_s,
                     {{6, 10.0}, {10, 10.0}, {8, 10.5}, {9, 9.5}, {7, NoValue}, {13, 1234567.0}, {49, 880.0},
                      {14, 250000.0}, {19, 3.0e8}, {199112, 1.5}, {264648, -0.2}, {3251, 0.0}}),
             listRow(u"USHA600001"_s, u"白云机场"_s, {{10, 10.0}})},
            2);
    // Field 8 at 10.50 rises and field 9 at 9.50 falls against 10.0. 1234567 shows as 1.23万 and
    // 3e8 as 3.00亿. The absent-marked field 7 and the unsent field 84 show "--", and 331074 shows
    // nothing.
    const QList<ExpectedCell> cases = {
        {0, 1, u"1"_s, neutral},           {0, 5, u"600000"_s, neutral},     {0, 55, u"浦发银行"_s, QColor(0, 150, 255)},
        {1, 55, u"白云机场"_s, neutral},   {0, 10, u"10.00"_s, neutral},     {0, 8, u"10.50"_s, rise},
        {0, 9, u"9.50"_s, fall},           {0, 7, u"--"_s, neutral},         {1, 10, u"10.00"_s, neutral},
        {0, 13, u"1.23万"_s, neutral},     {0, 49, u"9"_s, neutral},         {0, 14, u"2500"_s, neutral},
        {0, 19, u"3.00亿"_s, neutral},     {0, 199112, u"+1.50"_s, rise},    {0, 264648, u"-0.20"_s, fall},
        {0, 3251, u"0.00"_s, neutral},     {0, 84, u"--"_s, neutral},        {0, 6, u"10.00"_s, neutral},
        {0, 331074, QString(), neutral},
    };
    expectCells(f.list, cases);
}

TEST(HangYeGeGuTableController, OpeningARowJumpsWithTheLinkedListContext)
{
    Fixture f;
    f.show();
    f.list.setBlockName(u"银行"_s);
    f.list.requestForHangYeGeGuWithLinkCode(Sector);
    f.serve(listRows(4), 4);
    f.table()->selectRowIndexes({2});
    NotificationSpy spy(f.center, {AppNotification::JumpToGeGuController, AppNotification::DeliverQuotationTableDataNotification});
    // Return opens the selected row. The jump is posted before the context, and the context names
    // the sector by link code without a block id.
    f.list.keyDownFromSuper(QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    EXPECT_EQ(spy.names(), QStringList({AppNotification::JumpToGeGuController, AppNotification::DeliverQuotationTableDataNotification}));
    const QVariantMap context = spy.lastObject(AppNotification::DeliverQuotationTableDataNotification).toMap();
    EXPECT_EQ(context.value(u"requesttype"_s).toInt(), 2);
    EXPECT_EQ(context.value(u"TableID"_s).toInt(), 335);
    EXPECT_EQ(context.value(u"linkcode"_s).toString(), Sector);
    EXPECT_EQ(context.value(u"BlockName"_s).toString(), u"银行"_s);
    EXPECT_EQ(context.value(u"Index"_s).toInt(), 2);
    EXPECT_EQ(context.value(u"SelectedCode"_s).toString(), u"USHA600002"_s);
    EXPECT_FALSE(context.contains(u"blockid"_s));
}

TEST(HangYeGeGuTableController, FillsFromTheQuoteServerByLinkCode)
{
    // A real server on a loopback port, so requests and replies travel over a connection instead
    // of being injected.
    FakeQuoteServer server;
    QList<FakeQuoteServer::Row> rows;
    const char* names[] = {"招商银行", "工商银行", "建设银行", "农业银行", "中国银行", "交通银行", "兴业银行", "平安银行"};
    for (int i = 0; i < 8; ++i) {
        const double previous = 5.0 + i;
        // Latest is previous x (1 + (4 - i) / 100), so the first row rises 4% and the last falls
        // 3%. Field 199112 falls from 4 as i grows, so USHA601000 leads the descending page. Codes
        // step by 3, from 601000 to 601021.
        const double latest = previous * (1 + (4 - i) / 100.0);
        rows.append({{5, u"USHA6010%1"_s.arg(i * 3, 2, 10, QLatin1Char('0'))}, {55, QString::fromUtf8(names[i])},
                     {6, previous}, {10, latest}, {8, latest * 1.01}, {9, previous * 0.98}, {19, 2.5e8 * (i + 1)},
                     {199112, (4 - i) * 1.0}, {264648, latest - previous}, {13, 4.0e6}, {1247689, 2.1},
                     {3541450, 4.0e10 * (i + 1)}});
    }
    server.setRows(rows);
    ASSERT_TRUE(server.listen());
    LoopbackListServices fakes;
    fakes.selfStocks.setSelfStocks({u"USHA601003"_s});
    HangYeGeGuTableController list(fakes.services());
    NotificationSpy spy(fakes.center, HostNames);
    fakes.connect(server.port());
    list.view()->resize(1000, 300);
    list.view()->show();
    list.setBlockName(u"银行"_s);
    list.requestForHangYeGeGuWithLinkCode(u"USHI880471"_s);

    // Replies arrive asynchronously, so the test waits until a page has loaded before checking it.
    ASSERT_TRUE(waitFor([&] { return !list.page().isEmpty(); }));
    EXPECT_EQ(list.allCodesNum(), 8u);
    EXPECT_EQ(list.stockKeyOf(list.page().first()), u"USHA601000"_s);
    EXPECT_EQ(spy.count(AppNotification::BanKuaiSwitchInQBHYTableNotification), 1);
    bool linked = false;
    // Scans every request the server received for a page request (id 7) carrying the sector's link
    // code.
    for (const QString& text : server.requestTexts())
        linked = linked || (text.startsWith(u"id=7&"_s) && text.contains(u"linkcode=USHI880471"_s));
    EXPECT_TRUE(linked);

    // The grab keeps the 1000 x 300 view size; it is saved only when QOVAN_LIST_SNAPSHOT is set.
    const QImage image = list.view()->grab().toImage();
    EXPECT_EQ(image.size(), QSize(1000, 300));
    if (const QByteArray path = qgetenv("QOVAN_LIST_SNAPSHOT"); !path.isEmpty())
        image.save(QString::fromLocal8Bit(path));
}
