/*
 * Drives the market page end to end against the fake quote server, with real containers, lists,
 * charts and data service. The server's rows and one list's two members are set before the page is
 * built and shown, so its first requests find them. The test then waits for the index list to
 * fill, checks that the charts follow its first row, and selects the second row to see both charts
 * and the header follow.
 */
#include "GUI_Layer/ViewController/HuShenViewController.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/AppKit/AppKitSubClass/QVBaseTableView.h"
#include "GUI_Layer/Drawing/FKTitleViewController.h"
#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/Drawing/KlineGraphView.h"
#include "GUI_Layer/Drawing/TitleTextField.h"
#include "GUI_Layer/ViewController/GuZhiContainerController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenBaseTableViewController.h"

#include "LiveContainerParts.h"
#include "QStringPrinting.h"
#include "WaitFor.h"

#include <QWidget>

#include <gtest/gtest.h>

// Through the real containers, lists, charts and data service to the fake quote server: the page
// shown offscreen fills the important indices, and choosing another row moves both charts of
// the index container's column and the page's header to that index.
TEST(HuShenViewController, FillsTheImportantIndicesAndARowChoiceMovesBothCharts)
{
    LiveContainerParts live;
    ASSERT_TRUE(live.session.listening);
    FakeQuoteServer& server = live.session.server;
    // Rows are loaded before the page exists, so the first requests the page sends already find
    // data.
    server.setRows(FakeQuoteServer::cannedRows() + FakeQuoteServer::futuresRows());
    // The list gets exactly two members, which is why the wait below expects a page of size 2.
    server.setListMembers(QStringLiteral("D385"), {QStringLiteral("USHI1A0001"), QStringLiteral("USZI399001")});
    HuShenViewController page(nullptr, &live.session.center, {.parts = &live.parts});
    page.view()->show();

    GuZhiContainerController* indices = page.guZhiContainerController();
    HuShenBaseTableViewController* important = indices->currentTableVC();
    ASSERT_NE(important, nullptr);
    EXPECT_EQ(QString::fromLatin1(important->metaObject()->className()),
              QStringLiteral("ZhongYaoZhiShuTableViewController"));
    // waitFor polls until the list holds both rows and returns false on timeout, so the assertion
    // stops the test instead of reading a half-filled page.
    ASSERT_TRUE(waitFor([&] { return important->page().size() == 2; }));
    const QString first = LiveContainerParts::firstCode(*important);
    EXPECT_TRUE(live.waitForChartsOf(first, QuoteInstanceIds::GuZhiIntraday, QuoteInstanceIds::GuZhiKLine));

    // mid(4) drops the four-character market prefix of the stock key, leaving the bare code the
    // charts report; for example "USZI399001" gives "399001".
    const QString second = QVQuoteListController::stockKeyOf(important->page().value(1)).mid(4);
    // If both rows yielded the same code, the checks below would pass without any move, so this
    // guards the test's meaning.
    ASSERT_NE(second, first);
    // Row indexes are zero-based, so {1} selects the second row through the table itself.
    important->baseTable()->selectRowIndexes({1});
    EXPECT_TRUE(live.waitForChartsOf(second, QuoteInstanceIds::GuZhiIntraday, QuoteInstanceIds::GuZhiKLine));
    // Both charts of the right column and the header text must agree with the chosen row once the
    // wait succeeds.
    EXPECT_EQ(indices->rightColumn().fenShiView()->stockCode(), second);
    EXPECT_EQ(indices->rightColumn().kLineView()->stockCode(), second);
    EXPECT_EQ(page.fenShiTitleVC()->stockCodeTF()->text(), second);
}
