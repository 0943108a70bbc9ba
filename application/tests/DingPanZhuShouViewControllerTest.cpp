/*
 * Tests the monitoring assistant view controller against a fixture resource of eight lists. It
 * drives the controller by showing its view, scrolling its outer scroller, clicking zoom buttons
 * and selecting rows, then checks which lists were built, placed, sized and asked for pages.
 * AssistantFixture constructs every service before the controller, whose brace initialiser takes
 * their addresses, and attaches a DingPanTestHost that records the reported row switches.
 * pageRequestsPerList matches each written request against the ranking table, so that table has to
 * follow the resource order. The last test instead fills the lists over loopback from a
 * FakeQuoteServer using the bundled resource.
 */
#include "GUI_Layer/ViewController/DingPanZhuShouViewController.h"

#include "GUI_Layer/AppKit/AppKitSubClass/QVBaseTableView.h"
#include "GUI_Layer/AppKit/QVHighlightImageButton.h"
#include "GUI_Layer/ViewController/DingPanAssistantTableViewController.h"

#include "Fixtures.h"
#include "DingPanTestHost.h"
#include "QuoteListFixture.h"
#include "WaitFor.h"
#include "quote/FakeQuoteServer.h"

#include <QApplication>
#include <QImage>
#include <QScrollArea>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// The ranking field and direction of each list of the fixture, in resource order.
const QList<QPair<QString, QString>> AssistantFixtureRankings = {
    {u"199112"_s, u"D"_s}, {u"199112"_s, u"A"_s}, {u"48"_s, u"D"_s},      {u"48"_s, u"A"_s},
    {u"1968584"_s, u"D"_s}, {u"1771976"_s, u"D"_s}, {u"1247689"_s, u"D"_s}, {u"19"_s, u"D"_s},
};

// The assistant on fakes, 240 × 601 so that its outer list shows 600 points, with a test host.
struct AssistantFixture
{
    // The lists are built from this resource only when the view first appears, so a path set here
    // is read at the first show, not at construction.
    explicit AssistantFixture(const QString& resource = fixturePath(u"DingPanAssistantLists.plist"_s))
    {
        // Sets the allocator base before the controller makes any list, so each fixture starts
        // from the same base.
        InstanceIdAllocator::sharedInstance().setNextBase(400000);
        assistant.setListsResourcePath(resource);
        // With lists 178 points tall, a 600-point outer list first shows lists 0 to 3, because
        // list 3 starts at 3 × 178 = 534, which is below 600, and list 4 starts at 712.
        assistant.view()->resize(240, 601);
    }

    void show() { assistant.view()->show(); }
    // Sets the vertical scroll bar's value directly; the scroll tests rely on this reaching the
    // controller's scroll handling.
    void scrollTo(int y) { assistant.dingPanContainerScrollView()->verticalScrollBar()->setValue(y); }
    // Indexes in resource order; the lists exist only after show, so calling this earlier is out
    // of range.
    DingPanAssistantTableViewController& list(int index) const { return *assistant.defaultDingPanAssistantVCArray().at(index); }

    // How many page requests each list sent, told apart by ranking field and direction.
    QList<int> pageRequestsPerList() const
    {
        // One counter per ranking pair, all starting at zero, so lists that never asked report 0.
        QList<int> counts(AssistantFixtureRankings.size(), 0);
        for (const FakeDataServiceWrite& write : service.writes()) {
            // Every write is parsed; only requests with id 7 whose sortid and sortorder pair
            // appears in the table are counted, and any other write is ignored.
            const FakeQuoteRequest request = FakeQuoteRequest::parse(0, write.text);
            // indexOf returns -1 for a pair missing from the table, which the check below
            // excludes; the eight pairs are distinct, so each request counts towards one list.
            const qsizetype index = AssistantFixtureRankings.indexOf({request.value(u"sortid"_s), request.value(u"sortorder"_s)});
            if (request.id() == 7 && index >= 0)
                ++counts[index];
        }
        return counts;
    }

    FakeDataService service;
    SubscribeDataPool pool{&service};
    FakeTimerFactory timers;
    NotificationCenter center;
    RecordingSelfStock selfStocks;
    // Declared after the five services whose addresses it takes, and before the host, whose
    // constructor registers the row-switch callback on it.
    DingPanZhuShouViewController assistant{{&service, &pool, &timers, &center, &selfStocks}};
    DingPanTestHost host{assistant};
};

// Builds the extension record passed with the rows to dealWithRequestData, setting field 34056 to
// the given count; in the enlarge test, 300 here becomes the enlarged list's model row count,
// while the stacked list shows 6.
QuoteRecord assistantTotal(double rows)
{
    QuoteRecord extension;
    extension.set(34056, QuoteValue(rows));
    return extension;
}
}

TEST(DingPanZhuShouViewController, MakesOneListPerEntryAtTheFirstAppearance)
{
    AssistantFixture f;
    // No list exists before the first appearance.
    EXPECT_TRUE(f.assistant.defaultDingPanAssistantVCArray().isEmpty());
    f.show();

    ASSERT_EQ(f.assistant.defaultDingPanAssistantVCArray().size(), 8);
    EXPECT_EQ(f.assistant.tempDingPanAssistantVCArray(), f.assistant.defaultDingPanAssistantVCArray());
    EXPECT_EQ(f.assistant.currentList(), &f.list(0));
    EXPECT_EQ(f.assistant.numberOfRowsInTableView(), 8);
    EXPECT_EQ(f.list(3).headText(), u"List 3"_s);
    EXPECT_EQ(f.list(3).sortOrder(), u"A"_s);
    EXPECT_EQ(f.list(3).dataTypes(), (QList<int>{5, 55, 10, 6, 48}));
    // Lists are stacked 178 points apart at full width, so list 3's top is 534.
    EXPECT_EQ(f.list(3).view()->geometry(), QRect(0, 3 * 178, f.list(3).view()->width(), 178));
    EXPECT_EQ(f.pageRequestsPerList(), (QList<int>{1, 1, 1, 1, 0, 0, 0, 0})) << "only the lists in view ask";
}

TEST(DingPanZhuShouViewController, MissingResourceMakesNoListAndIsLookedForAgain)
{
    // A path that cannot be read yields no lists, no current list and no requests.
    AssistantFixture f(u"/nonexistent/DingPanAssistantLists.plist"_s);
    f.show();
    EXPECT_TRUE(f.assistant.defaultDingPanAssistantVCArray().isEmpty());
    EXPECT_EQ(f.assistant.currentList(), nullptr);
    EXPECT_TRUE(f.service.writes().isEmpty());

    // Hiding and showing again with a readable path builds the lists, so the resource is looked
    // for again at each appearance while none exist.
    f.assistant.view()->hide();
    f.assistant.setListsResourcePath(fixturePath(u"DingPanAssistantLists.plist"_s));
    f.show();
    EXPECT_EQ(f.assistant.defaultDingPanAssistantVCArray().size(), 8);
}

TEST(DingPanZhuShouViewController, HeadOfTheListAtTheTopEdgeSticks)
{
    AssistantFixture f;
    f.show();
    // The window must be active for list 0's table to report focus.
    QApplication::setActiveWindow(f.assistant.view());
    ASSERT_TRUE(f.list(0).baseTable()->hasFocus()) << "list 0 takes the focus on appearing";
    // At 396 the top edge falls inside list 2 (356 to 534), 40 points in, so only list 2's head is
    // pushed down by 40 to stay at the edge.
    f.scrollTo(396);
    EXPECT_EQ(f.assistant.dingPanContainerScrollView()->verticalScrollBar()->value(), 396)
        << "the focused list leaving the stack does not scroll it back";
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(f.list(i).headViewOffset(), i == 2 ? 40 : 0) << i;
    EXPECT_EQ(f.assistant.scrollPoint(), QPoint(0, 396));
}

TEST(DingPanZhuShouViewController, ScrollAsksTheListsAtTheEdgesAndThoseComingIntoView)
{
    AssistantFixture f;
    f.show();
    f.service.clearRecords();
    // At 396 the view spans 396 to 996, touching lists 2 (356–534), 3 (534–712), 4 (712–890) and 5
    // (890–1068). Those four ask, and only lists 3 and 4 lie wholly inside, which
    // visibleListsArray reports.
    f.scrollTo(396);
    const QList<int> first = f.pageRequestsPerList();
    for (int i : {0, 1, 6, 7})
        EXPECT_EQ(first[i], 0) << i;
    for (int i : {2, 3, 4, 5})
        EXPECT_GE(first[i], 1) << i;
    EXPECT_EQ(f.assistant.visibleListsArray(), (QList<int>{3, 4}));
    EXPECT_FALSE(f.list(0).view()->isVisible()) << "a list scrolled away leaves the stack";

    f.service.clearRecords();
    // Moving to 400 brings no new list into view, so only lists 2 and 5, which the edges still
    // cut, ask again.
    f.scrollTo(400);
    EXPECT_EQ(f.pageRequestsPerList(), (QList<int>{0, 0, 1, 0, 0, 1, 0, 0}));
}

TEST(DingPanZhuShouViewController, ScrollingWhileAListIsEnlargedDoesNothing)
{
    AssistantFixture f;
    f.show();
    f.list(0).zoomButton()->click();
    ASSERT_TRUE(f.assistant.isEnlarge());
    f.service.clearRecords();
    // Calls the scroll handler directly; while a list is enlarged it sends nothing and leaves
    // visibleListsArray unset.
    f.assistant.scrollViewIsScrolling();
    EXPECT_EQ(f.pageRequestsPerList(), QList<int>(8, 0));
    EXPECT_EQ(f.assistant.visibleListsArray(), std::nullopt);
}

TEST(DingPanZhuShouViewController, EnlargingAndRestoringAListKeepsThePlaceOfTheStack)
{
    AssistantFixture f;
    f.show();
    // At 752 the top edge is 40 points into list 4 (712 to 890), so its head sticks with an offset
    // of 40.
    f.scrollTo(752);
    DingPanAssistantTableViewController& list = f.list(4);
    list.dealWithRequestData(listRows(8), assistantTotal(300));
    ASSERT_EQ(list.headViewOffset(), 40);

    // Enlarging leaves only this list in the temporary array, drops its head offset and fills the
    // viewport's height.
    list.zoomButton()->click();
    EXPECT_TRUE(f.assistant.isEnlarge());
    EXPECT_EQ(f.assistant.tempDingPanAssistantVCArray(), QList<DingPanAssistantTableViewController*>{&list});
    EXPECT_EQ(f.assistant.currentList(), &list);
    EXPECT_EQ(f.assistant.numberOfRowsInTableView(), 1);
    EXPECT_EQ(list.headViewOffset(), 0);
    EXPECT_EQ(list.view()->height(), f.assistant.dingPanContainerScrollView()->viewport()->height());
    EXPECT_EQ(list.baseTable()->model()->rowCount(), 300);
    EXPECT_FALSE(f.list(5).view()->isVisible());

    // Restoring puts back the scroll value, the head offset of 40, the 178-point height and the
    // 6-row model, and the list stays current.
    list.zoomButton()->click();
    EXPECT_FALSE(f.assistant.isEnlarge());
    EXPECT_EQ(f.assistant.dingPanContainerScrollView()->verticalScrollBar()->value(), 752);
    EXPECT_EQ(list.headViewOffset(), 40);
    EXPECT_EQ(list.view()->height(), 178);
    EXPECT_EQ(list.baseTable()->model()->rowCount(), 6);
    EXPECT_EQ(f.assistant.currentList(), &list);
}

TEST(DingPanZhuShouViewController, ChoosingARowClearsTheOtherListsAndMakesItsListCurrent)
{
    AssistantFixture f;
    f.show();
    f.list(1).dealWithRequestData(listRows(8), assistantTotal(300));
    f.list(3).dealWithRequestData(listRows(8, u"USZA"_s, 1), assistantTotal(300));
    // Selecting a row makes that row's list the current list.
    f.list(1).baseTable()->selectRowIndexes({2});
    ASSERT_EQ(f.assistant.currentList(), &f.list(1));

    f.list(3).baseTable()->selectRowIndexes({1});
    EXPECT_EQ(f.assistant.currentList(), &f.list(3));
    EXPECT_TRUE(f.list(3).isCurrentListOfSuperController());
    // The list that lost the choice holds an empty set, not an unset value, and its table shows no
    // selection.
    EXPECT_EQ(f.list(1).selectedRowIndexs(), (std::optional(std::set<qint64>{})));
    EXPECT_FALSE(f.list(1).isCurrentListOfSuperController());
    EXPECT_TRUE(f.list(1).baseTable()->selectedRowIndexes().empty());
    // The switch reports the chosen row's stock code and market as a map.
    EXPECT_EQ(f.host.switches.last(), (QVariantMap{{u"StockCode"_s, u"000002"_s}, {u"Market"_s, u"USZA"_s}}));

    // After the page clears the selection, new data for the list does not bring the selection
    // back.
    DingPanTestHost::clearSelection(f.list(3));
    f.list(3).dealWithRequestData(listRows(8, u"USZA"_s, 1), assistantTotal(300));
    EXPECT_TRUE(f.list(3).baseTable()->selectedRowIndexes().empty()) << "the page took the choice";
}

TEST(DingPanZhuShouViewController, StepBeforeAnyChoiceShowsTheFirstRowOfListZero)
{
    AssistantFixture f;
    f.show();
    f.list(0).dealWithRequestData(listRows(8), assistantTotal(300));
    // A step before any row was chosen selects row 0 of list 0 and reports that row.
    f.host.step(1);
    EXPECT_EQ(f.list(0).baseTable()->selectedRowIndexes(), (std::set<qint64>{0}));
    EXPECT_EQ(f.host.switches, (QList<QVariantMap>{{{u"StockCode"_s, u"600000"_s}, {u"Market"_s, u"USHA"_s}}}));
}

TEST(DingPanZhuShouViewController, ListsInViewFillFromTheQuoteServer)
{
    FakeQuoteServer server;
    ASSERT_TRUE(server.listen());
    LoopbackListServices fakes;
    DingPanZhuShouViewController assistant(fakes.services());
    // The path is set before the view is shown, because the lists are built at the first
    // appearance.
    assistant.setListsResourcePath(DingPanZhuShouViewController::defaultListsResourcePath());
    fakes.connect(server.port());
    assistant.view()->resize(240, 601);
    assistant.view()->show();

    ASSERT_EQ(assistant.defaultDingPanAssistantVCArray().size(), 8) << "the bundled resource";
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(waitFor([&] { return !assistant.defaultDingPanAssistantVCArray()[i]->page().isEmpty(); })) << i;

    const int viewportWidth = assistant.dingPanContainerScrollView()->viewport()->width();
    // The outer scroller's vertical bar takes part of the 240-point width, so the viewport is
    // narrower.
    EXPECT_LT(viewportWidth, 240) << "the outer scroller takes its width";
    const QVBaseTableView* table = assistant.defaultDingPanAssistantVCArray()[0]->baseTable();
    EXPECT_EQ(table->columnWidth(0), viewportWidth) << "the rows end at the scroller";
    const QImage image = assistant.view()->grab().toImage();
    EXPECT_EQ(image.size(), QSize(240, 601));
    // The grabbed image is saved only when QOVAN_DINGPAN_SNAPSHOT names a path.
    if (const QByteArray path = qgetenv("QOVAN_DINGPAN_SNAPSHOT"); !path.isEmpty())
        image.save(QString::fromLocal8Bit(path));
}
