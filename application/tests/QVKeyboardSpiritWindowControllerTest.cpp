/*
 * Tests the keyboard spirit, a floating search window. Each change to its text field sends one
 * search request through a data service, and the window lists the accepted reply lines, led by a
 * quick-key row when the whole text is a quick key. Spirit wires a FakeDataService, a
 * RecordingSelfStock and a NotificationCenter, shows the window, and can type the opening
 * character through keyDownThenRequest, inject replies under the KeyboardSearch instance, and read
 * sent patterns, selection and rows. SpiritOnFakeServer instead runs a real MacDataService over a
 * socket transport to a FakeQuoteServer, so searches pass through the full request protocol and
 * are answered from FakeCodeTable. The tests also cover quick keys, reply parsing, navigation,
 * opening stocks, closing and theming.
 */
#include "GUI_Layer/WindowController/QVKeyboardSpiritWindowController.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/AppKit/QVTableView.h"
#include "GUI_Layer/WindowController/QVCustomTextFieldForKBSpirit.h"
#include "Platform/Gb18030Codec.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"

#include "Deep_Layer/MacDataService.h"
#include "Deep_Layer/MacDataServiceSocketTransport.h"

#include "FakeDataService.h"
#include "FakeTimerFactory.h"
#include "NotificationSpy.h"
#include "RecordingSelfStock.h"
#include "WaitFor.h"
#include "quote/FakeCodeTable.h"
#include "quote/FakeQuoteServer.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A GB18030-encoded reply of two lines in the code|name|market layout, both with market USHA.
const QByteArray TwoMatches = Gb18030Codec::encode(u"600000|浦发银行|USHA\n600004|白云机场|USHA"_s);

struct Spirit
{
    FakeDataService data;
    RecordingSelfStock selfStocks;
    NotificationCenter center;
    // Declared last, so the three services whose addresses it takes are built before it and
    // destroyed after it.
    QVKeyboardSpiritWindowController spirit{{&data, &selfStocks, &center}};

    Spirit() { spirit.showWindow(); }

    QWidget* window() { return spirit.window(); }
    QVCustomTextFieldForKBSpirit* field() { return spirit.keyboardTextField(); }
    QVTableView* table() { return spirit.keyboardTable(); }
    // Keeps what follows "pattern=" in each written request. For example,
    // "id=8&instance=10070&pattern=60" gives "60".
    QStringList patterns() const
    {
        QStringList sent;
        for (const QString& text : data.writtenTexts())
            sent.append(text.section(u"pattern="_s, 1));
        return sent;
    }
    // The opening key has Key_unknown and carries the character only as event text. It goes
    // straight to keyDownThenRequest, the path the first character takes before the field holds
    // focus.
    void typeOpening(const QString& character)
    {
        const QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        spirit.keyDownThenRequest(&key);
    }
    // Delivers bytes as a text reply under the search instance, as if the service had answered.
    void reply(const QByteArray& bytes) { data.injectText(QuoteInstanceIds::KeyboardSearch, bytes); }
    int selectedRow() const
    {
        const QModelIndexList rows = spirit.keyboardTable()->selectionModel()->selectedRows();
        // Returns -1 when no row is selected.
        return rows.isEmpty() ? -1 : rows.first().row();
    }
    QStringList shownRows() const
    {
        QStringList rows;
        const QAbstractItemModel* model = spirit.keyboardTable()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            rows.append(model->index(row, 0).data().toString());
        return rows;
    }
};

} // namespace

TEST(QVKeyboardSpiritWindowController, IsAFloatingToolWindowWithHighlightedRows)
{
    Spirit s;
    EXPECT_EQ(s.window()->windowTitle(), u"键盘精灵"_s);
    EXPECT_TRUE(s.window()->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(s.window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Rows are drawn by a highlight delegate with a flat gradient, and the table tracks the mouse
    // for hover.
    auto* rows = qobject_cast<QVTableRowView_Highlight*>(s.table()->itemDelegate());
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->gradient(), Gradient(QColor(212, 229, 250), QColor(212, 229, 250)));
    EXPECT_TRUE(s.table()->hasMouseTracking());
}

// The opening "6" and the typed "0" each send one request, "6" and then "60". Every write goes to
// KeyboardSearch with a 10 second timeout and the spirit as delegate. Since "60" is a quick key,
// its row leads the two reply rows, and row 0 is selected.
TEST(QVKeyboardSpiritWindowController, EachChangeOfTheTextSendsOneSearchAndTheQuickKeyLeadsTheReply)
{
    Spirit s;
    s.typeOpening(u"6"_s);
    QTest::keyClicks(s.field(), u"0"_s);

    ASSERT_EQ(s.data.writtenTexts(), QStringList({u"id=8&instance=10070&pattern=6"_s, u"id=8&instance=10070&pattern=60"_s}));
    for (const FakeDataServiceWrite& write : s.data.writes()) {
        EXPECT_EQ(write.instance, QuoteInstanceIds::KeyboardSearch);
        EXPECT_EQ(write.timeoutSeconds, 10.0);
        EXPECT_EQ(write.delegate, &s.spirit);
    }
    EXPECT_EQ(s.spirit.quickKeyInfo(), u"60|涨幅排名"_s);
    s.reply(TwoMatches);
    EXPECT_EQ(s.shownRows(), QStringList({u"60|涨幅排名"_s, u"600000|浦发银行|USHA"_s, u"600004|白云机场|USHA"_s}));
    EXPECT_EQ(s.selectedRow(), 0);
}

// Lower-case input is shown and sent upper-cased: "p" becomes "P", and then "PF".
TEST(QVKeyboardSpiritWindowController, TextIsShownAndSentUpperCased)
{
    Spirit s;
    s.typeOpening(u"p"_s);
    EXPECT_EQ(s.field()->text(), u"P"_s);
    QTest::keyClicks(s.field(), u"f"_s);
    EXPECT_EQ(s.field()->text(), u"PF"_s);
    EXPECT_EQ(s.patterns(), QStringList({u"P"_s, u"PF"_s}));
}

// The QuickKeys table has 21 entries, and each key matches only the exact text, with quickKeyInfo
// giving "key|title". Prefixes, longer text, a leading zero, an inner space and empty text match
// nothing (an empty optional).
TEST(QVKeyboardSpiritWindowController, QuickKeysMatchTheWholeText)
{
    Spirit s;
    ASSERT_EQ(std::size(QVKeyboardSpiritWindowController::QuickKeys), 21u);
    for (const auto& quick : QVKeyboardSpiritWindowController::QuickKeys) {
        s.spirit.matchQuickKey(QString::fromLatin1(quick.key));
        EXPECT_EQ(s.spirit.quickKeyInfo(), QString::fromLatin1(quick.key) + u'|' + QString::fromUtf8(quick.title));
    }
    s.spirit.matchQuickKey(u"06"_s);
    EXPECT_EQ(s.spirit.quickKeyInfo(), u"06|自选股"_s);
    for (const QString& text : {u"6"_s, u"600"_s, u"006"_s, u"6 0"_s, QString()}) {
        s.spirit.matchQuickKey(text);
        EXPECT_FALSE(s.spirit.quickKeyInfo()) << text.toStdString();
    }
}

// A pattern is a request value: text that could add request parameters is never sent.
TEST(QVKeyboardSpiritWindowController, PatternsThatCouldAddParametersSendNoSearch)
{
    // Each of these texts, typed after "6", would put a space, '&' or '=' into the pattern. No
    // request is sent for it, so "6" stays the only pattern, and the rows of the earlier reply are
    // cleared.
    for (const QString& typed : {u" "_s, u"&"_s, u"="_s, u"&id=9"_s}) {
        SCOPED_TRACE(typed.toStdString());
        Spirit s;
        s.typeOpening(u"6"_s);
        s.reply(TwoMatches);
        QTest::keyClicks(s.field(), typed);
        EXPECT_EQ(s.patterns(), QStringList({u"6"_s}));
        EXPECT_TRUE(s.shownRows().isEmpty()) << "the list no longer answers the text";
    }
}

// Lines with the markets USHA and USZA are kept whole, extra fields included, in reply order. A
// line with market ZZZZ and a line of two fields are dropped. A NUL byte ends the reply, so a
// leading NUL leaves nothing. The raw-byte case and the empty reply also keep nothing.
TEST(QVKeyboardSpiritWindowController, ReplyKeepsLinesOfAcceptedMarketsWholeAndInOrder)
{
    struct Case
    {
        QByteArray reply;
        QStringList kept;
    };
    const Case cases[] = {
        {Gb18030Codec::encode(u"600000|浦发银行|USHA|x\n000001|平安银行|USZA\n123456|别处|ZZZZ\n600001|两段"_s),
         {u"600000|浦发银行|USHA|x"_s, u"000001|平安银行|USZA"_s}},
        {Gb18030Codec::encode(u"000001|平安银行|USZA"_s) + QByteArray("\0", 1) + Gb18030Codec::encode(u"\n600000|浦发银行|USHA"_s),
         {u"000001|平安银行|USZA"_s}},
        {QByteArray("\0", 1) + "600000|X|USHA", {}},
        {QByteArray("600000|\xff\xff|USHA"), {}},
        {QByteArray(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        Spirit s;
        s.typeOpening(u"6"_s);
        // TwoMatches comes first, so an empty expected list proves that the new reply replaced the
        // old rows instead of being skipped.
        s.reply(TwoMatches);
        s.reply(c.reply);
        EXPECT_EQ(s.spirit.resultMArray(), c.kept);
        EXPECT_EQ(s.shownRows(), c.kept);
    }
}

// A reply of records instead of text is ignored. So is a failure for id 4711, which is not the
// search instance 10070 seen in the requests. A failure on KeyboardSearch drops the reply rows and
// leaves only the "60" quick-key row.
TEST(QVKeyboardSpiritWindowController, FailedOrForeignRepliesLeaveTheQuickKeyRow)
{
    Spirit s;
    QTest::keyClicks(s.field(), u"60"_s);
    s.reply(TwoMatches);
    s.data.injectRecords(QuoteInstanceIds::KeyboardSearch, {});
    EXPECT_EQ(s.shownRows().size(), 3) << "a reply that is not text is ignored";
    s.spirit.failToReceiveStuffData(4711);
    EXPECT_EQ(s.shownRows().size(), 3);
    s.data.injectFailure(QuoteInstanceIds::KeyboardSearch);
    EXPECT_EQ(s.shownRows(), QStringList({u"60|涨幅排名"_s}));
}

// Return in the field opens row 0 even though row 1 is selected. It posts the focus change, the
// jump and the table data, but no quick-key post. The context carries "USHA600000" (market then
// code), TableID 12, request type 4 and sort order D. The stock is recorded as recent at the
// beginning, and the window hides with the text emptied.
TEST(QVKeyboardSpiritWindowController, ReturnInTheFieldOpensTheStockOfRowZero)
{
    Spirit s;
    NotificationSpy spy(s.center, {AppNotification::FocusDidChangedBetweenViews, AppNotification::JumpToGeGuController,
                                   AppNotification::DeliverQuotationTableDataNotification,
                                   AppNotification::AQuickKeySelectedInKBSpirite});
    s.typeOpening(u"6"_s);
    s.reply(TwoMatches);
    s.table()->selectRow(1);
    QTest::keyClick(s.field(), Qt::Key_Return);

    EXPECT_EQ(spy.names(), QStringList({AppNotification::FocusDidChangedBetweenViews, AppNotification::JumpToGeGuController,
                                        AppNotification::DeliverQuotationTableDataNotification}));
    EXPECT_EQ(spy.lastObject(AppNotification::FocusDidChangedBetweenViews), u"QVKeyboardSpiritWindowController"_s);
    const QVariantMap context = spy.lastObject(AppNotification::DeliverQuotationTableDataNotification).toMap();
    EXPECT_EQ(context.value(u"SelectedCode"_s), u"USHA600000"_s);
    EXPECT_EQ(context.value(u"TableID"_s), 12);
    EXPECT_EQ(context.value(u"requesttype"_s), QVariant::fromValue<quint32>(4));
    EXPECT_EQ(context.value(u"sortorder"_s), u"D"_s);
    EXPECT_EQ(s.selfStocks.calls(), QStringList({u"recent 600000 USHA toBegin"_s}));
    EXPECT_FALSE(s.window()->isVisible());
    EXPECT_TRUE(s.field()->text().isEmpty());
}

// Down in the field moves focus to the table and selects row 1, just past the first result. The
// text stays "6" and no second request is written.
TEST(QVKeyboardSpiritWindowController, DownArrowGivesTheListTheFocusOnRowOne)
{
    Spirit s;
    s.typeOpening(u"6"_s);
    s.reply(TwoMatches);
    QTest::keyClick(s.field(), Qt::Key_Down);
    EXPECT_EQ(s.window()->focusWidget(), s.table());
    EXPECT_EQ(s.selectedRow(), 1);
    EXPECT_EQ(s.field()->text(), u"6"_s);
    EXPECT_EQ(s.data.writes().size(), 1) << "the arrow is no edit";
}

// With "06", row 0 is the quick-key row. Double-clicking it posts only the quick-key notification
// with "06", closes and empties the window, and records no recent stock.
TEST(QVKeyboardSpiritWindowController, ChoosingTheQuickKeyRowPostsItsCode)
{
    Spirit s;
    NotificationSpy spy(s.center, {AppNotification::AQuickKeySelectedInKBSpirite, AppNotification::JumpToGeGuController});
    QTest::keyClicks(s.field(), u"06"_s);
    s.reply(Gb18030Codec::encode(u"000006|深振业A|USZA"_s));
    s.spirit.keyboardSpiritRowDoubleClicked();
    EXPECT_EQ(spy.names(), QStringList({AppNotification::AQuickKeySelectedInKBSpirite}));
    EXPECT_EQ(spy.lastObject(AppNotification::AQuickKeySelectedInKBSpirite), u"06"_s);
    EXPECT_FALSE(s.window()->isVisible());
    EXPECT_TRUE(s.field()->text().isEmpty());
    EXPECT_TRUE(s.selfStocks.calls().isEmpty());
}

// When the reply is empty, only the quick-key row is shown. Return then posts nothing at all and
// just closes the window.
TEST(QVKeyboardSpiritWindowController, QuickKeyRowWithoutResultsClosesWithoutPosting)
{
    Spirit s;
    NotificationSpy spy(s.center, {AppNotification::AQuickKeySelectedInKBSpirite, AppNotification::FocusDidChangedBetweenViews,
                                   AppNotification::JumpToGeGuController});
    QTest::keyClicks(s.field(), u"06"_s);
    s.reply(QByteArray());
    ASSERT_EQ(s.shownRows(), QStringList({u"06|自选股"_s}));
    QTest::keyClick(s.field(), Qt::Key_Return);
    EXPECT_TRUE(spy.posts().empty());
    EXPECT_FALSE(s.window()->isVisible());
}

// Backspace in the list edits the field ("60" to "6") without a new search and gives the focus
// back to the field. A letter in the list appends to the text ("6A") and does search. Down stays
// list navigation, so the pattern count remains 3.
TEST(QVKeyboardSpiritWindowController, KeysInTheListEditTheText)
{
    Spirit s;
    QTest::keyClicks(s.field(), u"60"_s);
    s.reply(TwoMatches);
    s.table()->setFocus();
    QTest::keyClick(s.table(), Qt::Key_Backspace);
    EXPECT_EQ(s.field()->text(), u"6"_s);
    EXPECT_EQ(s.patterns(), QStringList({u"6"_s, u"60"_s})) << "delete in the list sends no search";
    EXPECT_EQ(s.window()->focusWidget(), s.field());

    s.table()->setFocus();
    QTest::keyClick(s.table(), Qt::Key_A);
    EXPECT_EQ(s.field()->text(), u"6A"_s);
    EXPECT_EQ(s.patterns().constLast(), u"6A"_s);

    s.table()->selectRow(2);
    QTest::keyClick(s.table(), Qt::Key_Down);
    EXPECT_EQ(s.patterns().size(), 3) << "the list keeps its own navigation";
}

// Deleting the last character closes the window. Only the request for "6" was written.
TEST(QVKeyboardSpiritWindowController, EmptyTextClosesTheWindow)
{
    Spirit s;
    QTest::keyClicks(s.field(), u"6"_s);
    QTest::keyClick(s.field(), Qt::Key_Backspace);
    EXPECT_FALSE(s.window()->isVisible());
    EXPECT_EQ(s.data.writes().size(), 1);
}

// The Escape notification and a WindowDeactivate event each hide the window and empty the text.
TEST(QVKeyboardSpiritWindowController, EscapeNotificationAndDeactivationCloseAndEmpty)
{
    Spirit s;
    s.typeOpening(u"6"_s);
    s.center.post(AppNotification::ShouldCloseWindowWhenESCKeyDownNotification);
    EXPECT_FALSE(s.window()->isVisible());
    EXPECT_TRUE(s.field()->text().isEmpty());

    s.spirit.showWindow();
    s.typeOpening(u"6"_s);
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(s.window(), &deactivate);
    EXPECT_FALSE(s.window()->isVisible());
    EXPECT_TRUE(s.field()->text().isEmpty());
}

// The black theme gives a translucent dark title strip and the white theme an opaque white one.
TEST(QVKeyboardSpiritWindowController, ThemeNotificationsColourTheTitleStrip)
{
    Spirit s;
    s.center.post(AppNotification::QVThemeTypeBlackNotification);
    EXPECT_EQ(s.spirit.toolBarColor(), QColor::fromRgbF(0.12f, 0.13f, 0.15f, 0.8f));
    s.center.post(AppNotification::QVThemeTypeWhiteNotification);
    EXPECT_EQ(s.spirit.toolBarColor(), QColor(255, 255, 255));
}

namespace {

// The spirit on a real quote connection to the fake quote server and its code table.
struct SpiritOnFakeServer
{
    FakeTimerFactory timers;
    FakeQuoteServer server;
    // The transport gets the fake timer factory declared above.
    MacDataService service{std::make_unique<MacDataServiceSocketTransport>(&timers)};
    RecordingSelfStock selfStocks;
    NotificationCenter center;
    QVKeyboardSpiritWindowController spirit{{&service, &selfStocks, &center}};

    SpiritOnFakeServer()
    {
        EXPECT_TRUE(server.listen());
        // Connects to the fake server on the loopback address and its port, with a 5 second
        // timeout.
        service.connect(u"127.0.0.1"_s, server.port(), 5.0, nullptr, "login");
        spirit.showWindow();
    }

    // One key event carrying the whole text: one search.
    void type(const QString& text)
    {
        const QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        spirit.keyDownThenRequest(&key);
    }
    // Counts requests with id 8, the id the written search requests carry.
    int searches() const
    {
        return int(std::count_if(server.requests().cbegin(), server.requests().cend(),
                                 [](const FakeQuoteRequest& request) { return request.id() == 8; }));
    }
    QStringList shownRows() const
    {
        QStringList rows;
        const QAbstractItemModel* model = spirit.keyboardTable()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            rows.append(model->index(row, 0).data().toString());
        return rows;
    }
};

} // namespace

// For each typed text, the first row is the expected stock. Every row has four fields,
// code|name|market|initials. Either the code or the initials start with the upper-cased text, so
// "payh" matches by initials and "600" by code.
TEST(QVKeyboardSpiritWindowController, FindsCodesOfTheFakeServerByCodeAndByPinyinInitials)
{
    struct Case
    {
        QString typed;
        QString firstRow;
    };
    const Case cases[] = {
        {u"600"_s, u"600000|浦发银行|USHA|PFYH"_s},
        {u"payh"_s, u"000001|平安银行|USZA|PAYH"_s},
        {u"ZGPA"_s, u"601318|中国平安|USHA|ZGPA"_s},
        {u"007"_s, u"00700|腾讯控股|UHKM|TXKG"_s},
        {u"AAP"_s, u"AAPL|苹果|UNQS|PG"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        SpiritOnFakeServer s;
        s.type(c.typed);
        ASSERT_TRUE(waitFor([&] { return !s.shownRows().isEmpty(); }));
        const QStringList rows = s.shownRows();
        EXPECT_EQ(rows.first(), c.firstRow);
        for (const QString& row : rows) {
            const QStringList fields = row.split(u'|');
            ASSERT_EQ(fields.size(), 4) << row.toStdString();
            EXPECT_TRUE(fields[0].startsWith(c.typed.toUpper()) || fields[3].startsWith(c.typed.toUpper()))
                << row.toStdString();
        }
    }
}

TEST(QVKeyboardSpiritWindowController, ListsEveryCodeOfTheFakeServerStartingWith600)
{
    SpiritOnFakeServer s;
    s.type(u"600"_s);
    ASSERT_TRUE(waitFor([&] { return !s.shownRows().isEmpty(); }));
    // The expected rows are the table's codes that start with 600, in table order, capped at 50.
    // Requiring more than 20 keeps the comparison meaningful.
    QStringList expected;
    for (const FakeCodeTable::Entry& entry : FakeCodeTable::entries()) {
        if (entry.code.startsWith(u"600"_s) && expected.size() < 50)
            expected.append(QStringList{entry.code, entry.name, entry.market, entry.initials}.join(u'|'));
    }
    EXPECT_GT(expected.size(), 20);
    EXPECT_EQ(s.shownRows(), expected);
}

// Searching "Q" after "600" empties the list. Exactly two searches reached the server, and it
// logged no protocol error.
TEST(QVKeyboardSpiritWindowController, AnUnknownPatternOnTheFakeServerShowsNothing)
{
    SpiritOnFakeServer s;
    s.type(u"600"_s);
    ASSERT_TRUE(waitFor([&] { return !s.shownRows().isEmpty(); }));
    s.type(u"Q"_s);
    ASSERT_TRUE(waitFor([&] { return s.shownRows().isEmpty(); }));
    EXPECT_EQ(s.searches(), 2);
    EXPECT_TRUE(s.server.protocolErrors().isEmpty());
    // Return with nothing found closes the window and opens nothing.
    QTest::keyClick(s.spirit.keyboardTextField(), Qt::Key_Return);
    EXPECT_TRUE(s.selfStocks.calls().isEmpty());
}

// "PAYH" finds 000001 on USZA. Return records it as a recent stock and posts one jump.
TEST(QVKeyboardSpiritWindowController, ReturnOpensTheStockTheFakeServerFound)
{
    SpiritOnFakeServer s;
    NotificationSpy spy(s.center, {AppNotification::JumpToGeGuController});
    s.type(u"PAYH"_s);
    ASSERT_TRUE(waitFor([&] { return !s.shownRows().isEmpty(); }));
    QTest::keyClick(s.spirit.keyboardTextField(), Qt::Key_Return);
    EXPECT_EQ(s.selfStocks.calls(), QStringList({u"recent 000001 USZA toBegin"_s}));
    EXPECT_EQ(spy.count(AppNotification::JumpToGeGuController), 1);
}
