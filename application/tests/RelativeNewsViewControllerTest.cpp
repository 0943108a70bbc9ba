/*
 * Tests RelativeNewsViewController, which shows news in two tables chosen by GeGuTableFlag and
 * HangYeTableFlag and opens a row's page through a callback. NewsViewFixture builds the controller
 * over a fake data service, a fake login service that supplies server time, and a notification
 * center, and it records every address the callback receives. Tests feed rows either through the
 * receive methods directly or by injecting replies into the fake service after requests. A page
 * opens only after a news tree has supplied URL templates containing {guid} and an optional %3
 * date slot.
 */
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVTableRowView_Highlight.h"
#include "GUI_Layer/ViewController/RelativeNewsViewController.h"
#include "Deep_Layer/PCXMLDataModel.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"

#include "FakeDataService.h"
#include "FakeQuoteLoginService.h"
#include "InputAtRest.h"
#include "NewsColumnBuilder.h"
#include "NewsTreeBuilder.h"
#include "NotificationSpy.h"
#include "ScopedTimeZone.h"

#include <QApplication>
#include <QDateTime>
#include <QLayout>
#include <QTableView>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
const QString NewsTemplate = u"http://n.example/%3/{guid}.html"_s;
const QString FocusChanged = AppNotification::FocusDidChangedBetweenViews;

// Epoch seconds of a wall-clock time in Shanghai, independent of the process time zone.
qint64 shanghaiSeconds(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone("Asia/Shanghai")).toSecsSinceEpoch();
}

// A news row for stock 600000; a time of 0 makes it a row the view drops.
NewsItem newsRow(qint64 time, const QString& title, const QString& id = u"abc"_s)
{
    NewsItem item;
    item.infoId = QuoteInstanceIds::StockNews;
    item.time = QString::number(time);
    item.title = title;
    item.newsItemId = id;
    item.stockCode = u"600000"_s;
    return item;
}

// A row flagged as an HTTP feed item, whose own address is opened instead of a template.
NewsItem feedRow(const QString& address)
{
    NewsItem item = newsRow(1457141700, u"港股要闻"_s);
    item.newsURL = address;
    item.isHttpRequest = true;
    return item;
}

// A tree node with a fixed title, the given node id and its URL template.
NewsTreeItem treeNode(qint64 id, const QString& url)
{
    return {u"栏目"_s, id, url};
}

// A shown news view of a stock over the fake data service, recording the addresses it opens.
struct NewsViewFixture
{
    // Installs the recording callback before setting the code and market, and shows the view so
    // that geometry and mouse events work.
    explicit NewsViewFixture(const QString& market = u"USHA"_s, const QString& code = u"600000"_s)
    {
        news.setMyOpenURLBlock([this](const QString& address) { opened.append(address); });
        news.setStockCode(code);
        news.setMarket(market);
        news.view()->resize(640, 200);
        news.view()->show();
    }

    QTableView* table(int flag) const
    {
        // Any flag other than GeGuTableFlag maps to the HangYe table.
        return flag == RelativeNewsViewController::GeGuTableFlag ? news.geGuZixunTableView()
                                                                 : news.hangYeZiXunTableView();
    }

    QString cell(int flag, int row, int column) const
    {
        const QAbstractItemModel* model = table(flag)->model();
        // Reads display text; column 0 holds the market label, column 1 the title and column 2 the
        // time.
        return model->data(model->index(row, column)).toString();
    }

    QStringList titles(int flag) const
    {
        QStringList shown;
        for (int row = 0; row < table(flag)->model()->rowCount(); ++row)
            shown.append(cell(flag, row, 1));
        return shown;
    }

    // The centre of the title cell, used as the mouse target.
    QPoint rowCentre(int flag, int row) const
    {
        return table(flag)->visualRect(table(flag)->model()->index(row, 1)).center();
    }

    void selectRow(int flag, int row) const { table(flag)->selectRow(row); }

    // Shows one row in the list and double-clicks it.
    void doubleClickOnly(int flag, const NewsItem& item)
    {
        // Replaces the table's rows with the one item, selects it, then calls the double-click
        // handler directly instead of sending mouse events.
        news.receiveRelativeNewsData({item}, flag);
        selectRow(flag, 0);
        if (flag == RelativeNewsViewController::GeGuTableFlag)
            news.geGuZixunTableDoubleClicked();
        else
            news.hangYeZixunTableDoubleClicked();
    }

    FakeDataService service;
    FakeQuoteLoginService login;
    NotificationCenter center;
    // The data service, login service and center are the fakes above; the other two service slots
    // are null.
    RelativeNewsViewController news{{&service, nullptr, nullptr, &login, &center}};
    // Every address passed to the open-URL callback, in order.
    QStringList opened;
};

constexpr int GeGu = RelativeNewsViewController::GeGuTableFlag;
constexpr int HangYe = RelativeNewsViewController::HangYeTableFlag;
}

TEST(RelativeNewsViewController, BuildsTwoPanesOfHighlightedTables)
{
    NewsViewFixture f;
    EXPECT_EQ(f.news.geGuZixunTableView()->parentWidget(), f.news.leftView());
    EXPECT_EQ(f.news.hangYeZiXunTableView()->parentWidget(), f.news.rightView());
    EXPECT_EQ(f.news.geGuZixunTableView()->objectName(), FocusSender::geGuZixunTableView);
    EXPECT_EQ(f.news.hangYeZiXunTableView()->objectName(), FocusSender::hangYeZiXunTableView);
    // Only the right pane draws a left border, 0.2 wide.
    EXPECT_TRUE(f.news.rightView()->leftBorder());
    EXPECT_DOUBLE_EQ(f.news.rightView()->borderWidth(), 0.2);
    EXPECT_FALSE(f.news.leftView()->leftBorder());
    for (int flag : {GeGu, HangYe}) {
        const auto* rowView = qobject_cast<QVTableRowView_Highlight*>(f.table(flag)->itemDelegate());
        ASSERT_NE(rowView, nullptr);
        // Both tables highlight with a flat gradient of one colour and show three columns.
        EXPECT_EQ(rowView->gradient(), Gradient(QColor(212, 229, 250), QColor(212, 229, 250)));
        EXPECT_EQ(f.table(flag)->model()->columnCount(), 3);
    }
    f.news.receiveRelativeNewsData({newsRow(1457141700, u"标题"_s)}, GeGu);
    const QAbstractItemModel* model = f.table(GeGu)->model();
    // Every column of a filled row uses the same text colour.
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(model->data(model->index(0, column), Qt::ForegroundRole).value<QColor>(), QColor(30, 50, 65));
}

TEST(RelativeNewsViewController, ShowsTheLastReceivedRowOnTopWithoutTimeZeroRows)
{
    NewsViewFixture f;
    // Rows with time 0 are dropped, and the rest show with the last received on top.
    f.news.receiveRelativeNewsData({newsRow(100, u"t1"_s), newsRow(0, u"bad"_s), newsRow(200, u"t2"_s),
                                    newsRow(300, u"t3"_s), newsRow(0, u"bad too"_s)},
                                   GeGu);
    EXPECT_EQ(f.titles(GeGu), QStringList({u"t3"_s, u"t2"_s, u"t1"_s}));
    // The stored data keeps receipt order, so its front is t1 while the table's top row is t3.
    EXPECT_EQ(f.news.newsDataGeGu().size(), 3);
    EXPECT_EQ(f.news.newsDataGeGu().front().title, u"t1"_s);
    EXPECT_TRUE(f.news.isGeGuTableHasData());
    EXPECT_FALSE(f.news.isHangYeTableHasData());

    // Only invalid rows: the table empties.
    f.news.receiveRelativeNewsData({newsRow(0, u"bad"_s)}, GeGu);
    EXPECT_EQ(f.table(GeGu)->model()->rowCount(), 0);

    // Another flag reaches neither table.
    f.news.receiveRelativeNewsData({newsRow(400, u"t4"_s)}, 2);
    EXPECT_TRUE(f.titles(HangYe).isEmpty());
    EXPECT_TRUE(f.titles(GeGu).isEmpty());
}

TEST(RelativeNewsViewController, AFailureEmptiesItsListAndAnEmptyReplyKeepsTheRows)
{
    NewsViewFixture f;
    f.news.receiveRelativeNewsData({newsRow(100, u"个股"_s)}, GeGu);
    f.news.receiveRelativeNewsData({newsRow(100, u"行业"_s)}, HangYe);
    // An empty reply keeps the GeGu rows, and a failure for the unknown flag 7 changes nothing.
    f.news.receiveRelativeNewsData({}, GeGu);
    f.news.failedOrNoData(7);
    EXPECT_EQ(f.titles(GeGu), QStringList({u"个股"_s}));

    // A failure for GeGu clears only that table, yet isGeGuTableHasData still reports true.
    f.news.failedOrNoData(GeGu);
    EXPECT_TRUE(f.titles(GeGu).isEmpty());
    EXPECT_EQ(f.titles(HangYe), QStringList({u"行业"_s}));
    EXPECT_TRUE(f.news.isGeGuTableHasData());

    f.news.failedOrNoData(HangYe);
    EXPECT_TRUE(f.titles(HangYe).isEmpty());
}

TEST(RelativeNewsViewController, RequestsThroughTheDataServiceAndFillsFromItsReplies)
{
    NewsViewFixture f;
    // Writes one tree request, then two table requests carrying code and market; the tree request
    // shares its delegate with the first table request but not with the second.
    f.news.requestForNewsTree();
    f.news.requestForNewsTable();
    EXPECT_EQ(f.service.writtenTexts(),
              QStringList({u"id=1000&instance=10101010&lastmodify=0"_s,
                           u"id=1001&instance=14339&textid=14339&LastTextTime=0&summary=1&code=600000&market=USHA"_s,
                           u"id=1001&instance=14340&textid=14340&LastTextTime=0&summary=1&code=600000&market=USHA"_s}));
    EXPECT_EQ(f.service.writes()[0].delegate, f.service.writes()[1].delegate);
    EXPECT_NE(f.service.writes()[1].delegate, f.service.writes()[2].delegate);

    // Each node title runs straight into its URL; the view keeps the address part, so the 14339
    // node yields NewsTemplate without its ?from=tree.
    const QByteArray tree = NewsTreeBuilder()
                                .addNode(14339, u"个股资讯"_s + NewsTemplate + u"?from=tree"_s)
                                .addNode(14340, u"行业资讯http://n.example/hy/{guid}.html"_s)
                                .addNode(14341, u"公司公告http://n.example/gg/{guid}.html"_s)
                                .addNode(14355, u"市场评论http://n.example/jp/{guid}.html"_s)
                                .addNode(14356, u"市场要闻http://n.example/yw/{guid}.html"_s)
                                .addNode(14349, u"期指资讯http://n.example/qz/{guid}.html"_s)
                                .build();
    f.service.injectModel(QuoteInstanceIds::NewsTree, std::make_shared<PCXMLDataModel>(tree));
    EXPECT_EQ(f.news.newsTreeData().size(), 6);
    EXPECT_EQ(f.news.geGuZiXunURL(), NewsTemplate);
    EXPECT_EQ(f.news.hangYeZiXunURL(), u"http://n.example/hy/{guid}.html"_s);
    EXPECT_EQ(f.news.gongGaoURL(), u"http://n.example/gg/{guid}.html"_s);
    EXPECT_EQ(f.news.daPanJiePanURL(), u"http://n.example/jp/{guid}.html"_s);
    EXPECT_EQ(f.news.daPanYaoWenURL(), u"http://n.example/yw/{guid}.html"_s);

    // The reply to the IndustryNews instance fills the HangYe table, newest first.
    f.service.injectText(QuoteInstanceIds::IndustryNews, NewsColumnBuilder()
                                                             .setInfoId(14340)
                                                             .setStock(u"600000"_s)
                                                             .addItem(100, u"旧闻"_s, u"1"_s)
                                                             .addItem(200, u"新闻"_s, u"2"_s)
                                                             .build());
    EXPECT_EQ(f.titles(HangYe), QStringList({u"新闻"_s, u"旧闻"_s}));
    EXPECT_TRUE(f.titles(GeGu).isEmpty());

    // An empty tree leaves the templates as they were.
    f.service.injectModel(QuoteInstanceIds::NewsTree, std::make_shared<PCXMLDataModel>(NewsTreeBuilder().build()));
    EXPECT_TRUE(f.news.newsTreeData().isEmpty());
    EXPECT_EQ(f.news.geGuZiXunURL(), NewsTemplate);

    // A failed IndustryNews reply empties the HangYe table.
    f.service.injectFailure(QuoteInstanceIds::IndustryNews);
    EXPECT_TRUE(f.titles(HangYe).isEmpty());
}

TEST(RelativeNewsViewController, SendsNothingWithoutCodeOrMarketAndOnlyTheStockListForIndexFutures)
{
    // Each pair lacks the market, the code or both.
    const QList<std::pair<QString, QString>> empty = {{u""_s, u"600000"_s}, {u"USHA"_s, u""_s}, {u""_s, u""_s}};
    for (const auto& [market, code] : empty) {
        NewsViewFixture f(market, code);
        f.news.receiveRelativeNewsData({newsRow(100, u"留下"_s)}, GeGu);
        f.news.requestForNewsTable();
        // No request is written, and the rows already shown stay.
        EXPECT_TRUE(f.service.writes().isEmpty()) << market.toStdString() << "/" << code.toStdString();
        EXPECT_EQ(f.titles(GeGu), QStringList({u"留下"_s}));
    }

    NewsViewFixture futures(u"UIFF"_s, u"IF2412"_s);
    futures.news.requestForNewsTable();
    // UIFF sends a single request, for instance 14349.
    EXPECT_EQ(futures.service.writtenTexts(),
              QStringList({u"id=1001&instance=14349&textid=14349&LastTextTime=0&summary=1&code=IF2412&market=UIFF"_s}));
}

TEST(RelativeNewsViewController, LabelsBothListsByTheMarket)
{
    struct Case
    {
        QString market;
        QString geGu;
        QString hangYe;
        bool singleStock;
    };
    // Column 0 of each table labels the list by market; only USHA and USZJ count as a single
    // stock.
    const QList<Case> cases = {
        {u"USHI"_s, u"解盘"_s, u"要闻"_s, false}, {u"USZI"_s, u"解盘"_s, u"要闻"_s, false},
        {u"URFI"_s, u"资讯"_s, u"要闻"_s, false}, {u"UIFF"_s, u"资讯"_s, u"要闻"_s, false},
        {u"UHKM"_s, u"资讯"_s, u"要闻"_s, false}, {u"UNQS"_s, u"资讯"_s, u"研报"_s, false},
        {u"UNYA"_s, u"资讯"_s, u"研报"_s, false}, {u"USHA"_s, u"个股"_s, u"行业"_s, true},
        {u"USZJ"_s, u"个股"_s, u"行业"_s, true},
    };
    NewsViewFixture f;
    // Rows are filled once, and changing the market relabels them without new data.
    f.news.receiveRelativeNewsData({newsRow(100, u"甲"_s)}, GeGu);
    f.news.receiveRelativeNewsData({newsRow(100, u"乙"_s)}, HangYe);
    for (const Case& c : cases) {
        f.news.setMarket(c.market);
        EXPECT_EQ(f.cell(GeGu, 0, 0), c.geGu) << c.market.toStdString();
        EXPECT_EQ(f.cell(HangYe, 0, 0), c.hangYe) << c.market.toStdString();
        EXPECT_EQ(f.news.isSingleStock(), c.singleStock) << c.market.toStdString();
    }
}

TEST(RelativeNewsViewController, ShowsTheTimeOfTheServersDayAndTheDateOfOtherDaysInTheMarketsZone)
{
    // Runs under UTC so that using the process zone would give different dates.
    ScopedTimeZone utc("UTC");
    NewsViewFixture f;
    // The server day is 2016-03-05 in Shanghai.
    f.login.setServerTime(shanghaiSeconds(2016, 3, 5, 10, 0));
    // Past midnight in Shanghai, still the day before in UTC.
    f.news.receiveRelativeNewsData({newsRow(shanghaiSeconds(2016, 3, 4, 23, 50), u"昨天"_s),
                                    newsRow(shanghaiSeconds(2016, 3, 5, 0, 30), u"今天"_s)},
                                   GeGu);
    // 00:30 on the server's day shows as a time, and 23:50 the day before shows as 03-04, although
    // in UTC both fall on 03-04 (16:30 and 15:50); this shows the view reads dates in Shanghai.
    EXPECT_EQ(f.cell(GeGu, 0, 2), u"00:30"_s);
    EXPECT_EQ(f.cell(GeGu, 1, 2), u"03-04"_s);
    // getYYYYMMDDDate also reads the date in Shanghai, giving 20160305 rather than the UTC
    // 20160304.
    EXPECT_EQ(RelativeNewsViewController::getYYYYMMDDDate(QString::number(shanghaiSeconds(2016, 3, 5, 0, 30))),
              u"20160305"_s);
}

TEST(RelativeNewsViewController, ADoubleClickOnTheStockListOpensTheTopRowsPage)
{
    InputAtRest input;
    NewsViewFixture f;
    f.news.receiveRelativeNewsTreeData({treeNode(14339, NewsTemplate)});
    // Last-received-on-top puts the row with id abc first; the %3 slot takes its date, 20160305.
    f.news.receiveRelativeNewsData({newsRow(100, u"旧"_s, u"old"_s), newsRow(1457141700, u"新"_s, u"abc"_s)}, GeGu);
    // A widget's double-click event comes after the first click, as a mouse sends them.
    QTest::mouseClick(f.table(GeGu)->viewport(), Qt::LeftButton, {}, f.rowCentre(GeGu, 0));
    QTest::mouseDClick(f.table(GeGu)->viewport(), Qt::LeftButton, {}, f.rowCentre(GeGu, 0));
    // The fragment carries the code and view_type=desktop_client.
    EXPECT_EQ(f.opened, QStringList({u"http://n.example/20160305/abc.html#code=600000&view_type=desktop_client"_s}));

    // The code cannot add parameters or a fragment of its own.
    f.opened.clear();
    // The code is percent-encoded, so &, = and # become %26, %3D and %23.
    f.news.setStockCode(u"60&x=1#y"_s);
    f.news.geGuZixunTableDoubleClicked();
    EXPECT_EQ(f.opened,
              QStringList({u"http://n.example/20160305/abc.html#code=60%26x%3D1%23y&view_type=desktop_client"_s}));
}

TEST(RelativeNewsViewController, ADoubleClickOnTheIndustryListUsesTheTemplateOfTheMarket)
{
    struct Case
    {
        QString market;
        QString opened;
    };
    // Nodes 14340, 14341 and 14356 serve as the HangYe templates for USHA, UNQS and USHI
    // respectively.
    const QList<NewsTreeItem> tree = {treeNode(14339, u"http://n.example/gg/{guid}"_s),
                                      treeNode(14340, u"http://n.example/hy/{guid}"_s),
                                      treeNode(14341, u"http://n.example/yb/{guid}"_s),
                                      treeNode(14356, u"http://n.example/yw/{guid}"_s)};
    const QString tail = u"#code=600000&view_type=desktop_client"_s;
    const QList<Case> cases = {{u"USHA"_s, u"http://n.example/hy/abc"_s + tail},
                               {u"UNQS"_s, u"http://n.example/yb/abc"_s + tail},
                               {u"USHI"_s, u"http://n.example/yw/abc"_s + tail}};
    for (const Case& c : cases) {
        NewsViewFixture f(c.market);
        f.news.receiveRelativeNewsTreeData(tree);
        f.doubleClickOnly(HangYe, newsRow(1457141700, u"行业"_s));
        EXPECT_EQ(f.opened, QStringList({c.opened})) << c.market.toStdString();
    }
}

TEST(RelativeNewsViewController, AHongKongFeedRowOpensItsOwnAddress)
{
    NewsViewFixture f(u"UHKM"_s, u"00700"_s);
    f.doubleClickOnly(HangYe, feedRow(u"https://hk.example/news/1.html"_s));
    // A feed row opens its own address with a fragment that adds skin=black to view_type and
    // carries no code.
    EXPECT_EQ(f.opened, QStringList({u"https://hk.example/news/1.html#view_type=desktop_client&skin=black"_s}));
}

TEST(RelativeNewsViewController, AnIndexPageOpensItsStockListThroughTheCommentaryNodeOnceTheTreeHasIt)
{
    NewsViewFixture f(u"USHI"_s, u"1A0001"_s);
    const NewsItem row = newsRow(1457141700, u"解盘"_s);
    // Without the 14355 node, the USHI GeGu row falls back to the 14339 template.
    f.news.receiveRelativeNewsTreeData({treeNode(14339, u"http://n.example/gg/{guid}"_s)});
    f.doubleClickOnly(GeGu, row);
    // Once a tree with 14355 arrives, the same double-click uses that template, with the date in
    // %3.
    f.news.receiveRelativeNewsTreeData({treeNode(14355, u"http://n.example/jp/%3/{guid}"_s)});
    f.doubleClickOnly(GeGu, row);
    EXPECT_EQ(f.opened, QStringList({u"http://n.example/gg/abc#code=1A0001&view_type=desktop_client"_s,
                                     u"http://n.example/jp/20160305/abc#code=1A0001&view_type=desktop_client"_s}));
}

TEST(RelativeNewsViewController, OpensNothingButHttpAndNothingBeforeTheTreeOrASelection)
{
    NewsViewFixture f;
    // No tree yet.
    f.doubleClickOnly(GeGu, newsRow(1457141700, u"甲"_s));
    // No selected row.
    f.news.receiveRelativeNewsTreeData({treeNode(14339, NewsTemplate)});
    f.table(GeGu)->clearSelection();
    f.news.geGuZixunTableDoubleClicked();
    // Neither the missing tree nor the missing selection opened anything.
    EXPECT_TRUE(f.opened.isEmpty());

    // Templates with file, javascript or ftp schemes open nothing in either table.
    for (const QString& bad : {u"file:///etc/{guid}"_s, u"javascript:alert('{guid}')"_s, u"ftp://n.example/{guid}"_s}) {
        f.news.receiveRelativeNewsTreeData({treeNode(14339, bad), treeNode(14340, bad)});
        f.doubleClickOnly(GeGu, newsRow(1457141700, u"甲"_s));
        f.doubleClickOnly(HangYe, newsRow(1457141700, u"乙"_s));
    }
    NewsViewFixture hongKong(u"UHKG"_s, u"00005"_s);
    // A feed row with a file address opens nothing either.
    hongKong.doubleClickOnly(HangYe, feedRow(u"file:///tmp/news.html"_s));
    EXPECT_TRUE(f.opened.isEmpty());
    EXPECT_TRUE(hongKong.opened.isEmpty());

    // Without a callback a double-click is harmless.
    f.news.setMyOpenURLBlock({});
    f.news.receiveRelativeNewsTreeData({treeNode(14339, NewsTemplate)});
    f.doubleClickOnly(GeGu, newsRow(1457141700, u"甲"_s));
}

TEST(RelativeNewsViewController, AClickInOneTableDeselectsTheOtherAndKeepsTheClickedRow)
{
    NewsViewFixture f;
    f.news.receiveRelativeNewsData({newsRow(100, u"甲"_s), newsRow(200, u"乙"_s)}, GeGu);
    f.news.receiveRelativeNewsData({newsRow(100, u"丙"_s)}, HangYe);
    NotificationSpy spy(f.center, {FocusChanged});
    QTest::mouseClick(f.table(HangYe)->viewport(), Qt::LeftButton, {}, f.rowCentre(HangYe, 0));
    QTest::mouseClick(f.table(GeGu)->viewport(), Qt::LeftButton, {}, f.rowCentre(GeGu, 1));
    // Each click posts a focus change, and the last one names the GeGu table.
    EXPECT_EQ(spy.names(), QStringList({FocusChanged, FocusChanged}));
    EXPECT_EQ(spy.lastObject(FocusChanged).toString(), FocusSender::geGuZixunTableView);
    // The click in GeGu cleared HangYe's selection and kept exactly row 1.
    EXPECT_FALSE(f.table(HangYe)->selectionModel()->hasSelection());
    ASSERT_EQ(f.table(GeGu)->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(f.table(GeGu)->selectionModel()->selectedRows().front().row(), 1);
    EXPECT_TRUE(f.news.aRowIsSelected());
}

TEST(RelativeNewsViewController, APostFromAnotherViewClearsBothTablesOnlyAfterACompletedSelection)
{
    NewsViewFixture f;
    f.news.receiveRelativeNewsData({newsRow(100, u"甲"_s)}, GeGu);
    f.news.receiveRelativeNewsData({newsRow(100, u"乙"_s)}, HangYe);
    f.selectRow(HangYe, 0);
    // The mouse is still down: the selection is changing.
    QTest::mousePress(f.table(GeGu)->viewport(), Qt::LeftButton, {}, f.rowCentre(GeGu, 0));
    // A focus change from another view then resets aRowIsSelected but clears neither table.
    f.center.post(FocusChanged, u"FenshiGraphView"_s);
    EXPECT_FALSE(f.news.aRowIsSelected());
    EXPECT_TRUE(f.table(GeGu)->selectionModel()->hasSelection());
    EXPECT_TRUE(f.table(HangYe)->selectionModel()->hasSelection());

    QTest::mouseRelease(f.table(GeGu)->viewport(), Qt::LeftButton, {}, f.rowCentre(GeGu, 0));
    f.selectRow(HangYe, 0);
    // A non-string sender is ignored, and the HangYe selection stays.
    f.center.post(FocusChanged, QVariant(7));
    EXPECT_TRUE(f.table(HangYe)->selectionModel()->hasSelection());
    // After a completed selection, a post naming another view clears both tables.
    f.center.post(FocusChanged, u"FenshiGraphView"_s);
    EXPECT_FALSE(f.table(GeGu)->selectionModel()->hasSelection());
    EXPECT_FALSE(f.table(HangYe)->selectionModel()->hasSelection());
}

TEST(RelativeNewsViewController, StopsObservingWhenDestroyed)
{
    NotificationCenter center;
    FakeDataService service;
    FakeQuoteLoginService login;
    auto news = std::make_unique<RelativeNewsViewController>(RelativeNewsViewController::Services{
        &service, nullptr, nullptr, &login, &center});
    // Building the view registers the single focus-change observer.
    news->view();
    EXPECT_EQ(center.observerCount(FocusChanged), 1);
    news.reset();
    EXPECT_EQ(center.observerCount(FocusChanged), 0);
    // Posting after destruction must not reach the destroyed controller.
    center.post(FocusChanged, u"FenshiGraphView"_s);
}

TEST(RelativeNewsViewController, HidingTheRightViewWidensTheLeftPaneToTheWholeView)
{
    NewsViewFixture f;
    const QRect before = f.news.leftView()->geometry();
    ASSERT_LT(before.width(), 640);
    f.news.hideRightView();
    // The right pane collapses to an empty rectangle, and the left pane takes the full 640 width
    // at its old position and height.
    EXPECT_EQ(f.news.rightView()->geometry(), QRect());
    EXPECT_EQ(f.news.leftView()->geometry(), QRect(before.topLeft(), QSize(640, before.height())));
    // A later layout keeps it so.
    f.news.view()->resize(700, 220);
    // Flushes the resize and forces the layout so the checks see the new geometry; the left pane
    // then spans 700.
    QApplication::sendPostedEvents();
    f.news.view()->layout()->activate();
    EXPECT_EQ(f.news.leftView()->width(), 700);
    EXPECT_EQ(f.news.rightView()->geometry(), QRect());
}
