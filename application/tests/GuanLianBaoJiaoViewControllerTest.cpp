/*
 * Checks the linked-quote pane, which holds a sector table and a constituent table inside one
 * frame with a left border. The pane is built on the fixture's fake service, pool, timers,
 * notification center, self stocks and static texts, so f.serve answers the pane's requests.
 * Loading a stock's sectors makes the pane load the first sector's constituents and set a title of
 * the sector name plus 板块个股. Other tests cover repeated and malformed sector objects, the order of
 * cancelling and subscribing, each pane following only its own sector table, and a render.
 */
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/ViewController/GuanLianBaoJiaoViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/个股/关联报价/BanKuaiGeGuTableController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/个股/关联报价/SuoShuBanKuaiTableController.h"

#include "Public/AppNotifications.h"

#include "NotificationSpy.h"
#include "QuoteListFixture.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
const QString SectorChanged = AppNotification::SuoShuBanKuaiDidChangedNotification;

// The services of a quote-list fixture; its own sector table stands for another pane's.
using PaneServices = QuoteListFixture<SuoShuBanKuaiTableController>;

QVTableServices paneServicesOf(PaneServices& f)
{
    return {&f.service, &f.pool, &f.timers, &f.center, &f.selfStocks, &f.staticTexts};
}

std::unique_ptr<GuanLianBaoJiaoViewController> shownPane(PaneServices& f)
{
    auto pane = std::make_unique<GuanLianBaoJiaoViewController>(paneServicesOf(f));
    pane->view()->resize(700, 147);
    pane->view()->show();
    return pane;
}

// Three sectors with consecutive codes starting at first, with field 199112 set to 3, 2 and 1.
QList<QuoteRecord> paneSectors(int first)
{
    QList<QuoteRecord> rows;
    for (int i = 0; i < 3; ++i)
        rows.append(listRow(u"USHI%1"_s.arg(first + i), u"板块%1"_s.arg(first + i), {{199112, 3.0 - i}}));
    return rows;
}

// A shown pane of USHA600000 with its sectors and the first sector's constituents loaded.
std::unique_ptr<GuanLianBaoJiaoViewController> loadedPane(PaneServices& f, int constituents)
{
    auto pane = shownPane(f);
    pane->requestForSuoShuBanKuaiWithLinkCode(u"USHA600000"_s);
    // The first serve answers the sector request. The pane then asks for the first sector's
    // constituents, and the second serve answers that request.
    f.serve(paneSectors(880301), 3);
    f.serve(listRows(constituents), constituents);
    return pane;
}

QString titleOf(const GuanLianBaoJiaoViewController& pane) { return pane.banKuaiGeGuTableTitleTF()->text(); }
}

TEST(GuanLianBaoJiaoViewController, BuildsBothTablesIntoItsFramePanel)
{
    PaneServices f;
    auto pane = shownPane(f);
    ASSERT_TRUE(pane->suoShuBanKuaiVC() && pane->banKuaiGeGuVC());
    EXPECT_EQ(pane->suoShuBanKuaiVC()->view()->parentWidget(), pane->suoShuBanKuaiView());
    EXPECT_EQ(pane->banKuaiGeGuVC()->view()->parentWidget(), pane->banKuaiGeGuView());
    EXPECT_EQ(pane->suoShuBanKuaiVC()->view()->geometry(), pane->suoShuBanKuaiView()->rect());
    EXPECT_EQ(pane->banKuaiGeGuVC()->view()->geometry(), pane->banKuaiGeGuView()->rect());
    const QVBaseView* frame = pane->geGuContentView();
    EXPECT_EQ(frame, pane->view());
    EXPECT_TRUE(frame->leftBorder());
    EXPECT_FALSE(frame->topBorder() || frame->rightBorder() || frame->bottomBorder());
    EXPECT_EQ(frame->borderWidth(), 1.0);
    EXPECT_EQ(frame->borderColor(), QColor(212, 221, 226));
}

TEST(GuanLianBaoJiaoViewController, ANewStockLoadsItsFirstSectorsConstituentsAndTitle)
{
    PaneServices f;
    auto pane = shownPane(f);
    NotificationSpy spy(f.center, {SectorChanged});
    pane->requestForSuoShuBanKuaiWithLinkCode(u"USHA600000"_s);
    // The sector table is queried by the stock's link code, then the constituent table by the
    // first sector's code.
    EXPECT_EQ(f.lastRequest(7).value(u"linkcode"_s), u"USHA600000"_s);
    f.serve(paneSectors(880301), 3);
    EXPECT_EQ(f.lastRequest(7).value(u"linkcode"_s), u"USHI880301"_s);
    EXPECT_EQ(pane->banKuaiGeGuVC()->linkCode(), u"USHI880301"_s);
    EXPECT_EQ(pane->banKuaiGeGuVC()->blockName(), u"板块880301"_s);
    EXPECT_EQ(titleOf(*pane), u"板块880301板块个股"_s);
    // Other observers still hear the notification, unchanged.
    ASSERT_EQ(spy.count(SectorChanged), 1);
    EXPECT_EQ(spy.lastObject(SectorChanged).toMap(),
              (QVariantMap{{u"linkCode"_s, u"USHI880301"_s}, {u"name"_s, u"板块880301"_s}}));

    // The key already shown: nothing reloaded, nothing posted.
    const qsizetype writes = f.service.writes().size();
    pane->requestForSuoShuBanKuaiWithLinkCode(u"USHA600000"_s);
    EXPECT_EQ(f.service.writes().size(), writes);
    EXPECT_EQ(spy.count(SectorChanged), 1);
}

TEST(GuanLianBaoJiaoViewController, ASectorThatIsNoDictionaryClearsTheTitleOnly)
{
    PaneServices f;
    auto pane = shownPane(f);
    pane->requestForBanKuaiGeGuWithLinkCode(QVariantMap{{u"linkCode"_s, u"USHI880301"_s}, {u"name"_s, u"银行"_s}});
    const qsizetype writes = f.service.writes().size();
    // A null value, a bare string and a list are all missing a map of linkCode and name. The title
    // drops to the bare suffix, and the constituent table keeps its sector without sending a
    // request.
    for (const QVariant& object : {QVariant(), QVariant(u"USHI880302"_s), QVariant(QVariantList{u"USHI880302"_s})}) {
        pane->requestForBanKuaiGeGuWithLinkCode(object);
        EXPECT_EQ(titleOf(*pane), u"板块个股"_s);
        EXPECT_EQ(pane->banKuaiGeGuVC()->linkCode(), u"USHI880301"_s);
    }
    EXPECT_EQ(f.service.writes().size(), writes);
}

TEST(GuanLianBaoJiaoViewController, TheSameSectorTwiceReloadsNothingButSetsTheTitleAgain)
{
    PaneServices f;
    auto pane = shownPane(f);
    const QVariantMap sector{{u"linkCode"_s, u"USHI880301"_s}, {u"name"_s, u"银行"_s}};
    pane->requestForBanKuaiGeGuWithLinkCode(sector);
    const qsizetype writes = f.service.writes().size();
    // Clearing the title first shows it is written again even though the sector has not changed.
    pane->banKuaiGeGuTableTitleTF()->clear();
    pane->requestForBanKuaiGeGuWithLinkCode(sector);
    EXPECT_EQ(f.service.writes().size(), writes);
    EXPECT_EQ(titleOf(*pane), u"银行板块个股"_s);
}

TEST(GuanLianBaoJiaoViewController, OrdersAndCancelsTheSectorTableFirst)
{
    PaneServices f;
    auto pane = loadedPane(f, 2);
    // Cancelling comes first, then ordering. Each sends exactly two subscription texts: the sector
    // table's three codes before the two constituents.
    for (const auto& [operation, action] : {std::pair{&GuanLianBaoJiaoViewController::deleteOrder, "action=delete"},
                                            std::pair{&GuanLianBaoJiaoViewController::order, "action=add"}}) {
        // Clearing the records leaves only this operation's subscription texts to read.
        f.service.clearRecords();
        (pane.get()->*operation)();
        QStringList codes;
        for (const QString& text : f.subscriptionTexts()) {
            EXPECT_TRUE(text.contains(QLatin1StringView(action))) << text.toStdString();
            codes.append(FakeQuoteRequest::parse(0, text).value(u"codelist"_s));
        }
        ASSERT_EQ(codes.size(), 2) << action;
        EXPECT_EQ(codes, QStringList({u"880301,880302,880303"_s, u"600000,600001"_s})) << action;
    }
}

TEST(GuanLianBaoJiaoViewController, FollowsOnlyItsOwnSectorTable)
{
    PaneServices f;
    auto first = shownPane(f);
    // Both panes share one notification center, so the second pane sees the first pane's post and
    // has to ignore it.
    auto second = shownPane(f);
    first->requestForSuoShuBanKuaiWithLinkCode(u"USHA600000"_s);
    f.serve(paneSectors(880301), 3);
    EXPECT_EQ(first->banKuaiGeGuVC()->linkCode(), u"USHI880301"_s);
    EXPECT_TRUE(second->banKuaiGeGuVC()->linkCode().isEmpty());
    EXPECT_TRUE(titleOf(*second).isEmpty());

    // A sector table of no pane posts as well; neither pane follows it.
    f.list.view()->show();
    f.list.requestForSuoShuBanKuaiWithLinkCode(u"USHA600001"_s);
    f.serve(paneSectors(880401), 3);
    EXPECT_EQ(first->banKuaiGeGuVC()->linkCode(), u"USHI880301"_s);
    EXPECT_TRUE(second->banKuaiGeGuVC()->linkCode().isEmpty());
}

TEST(GuanLianBaoJiaoViewController, AChangeAfterThePaneIsGoneReachesNothing)
{
    PaneServices f;
    auto pane = shownPane(f);
    NotificationSpy spy(f.center, {SectorChanged});
    // Once the pane is destroyed, the fixture's own sector table still posts its change exactly
    // once.
    pane.reset();
    f.list.view()->show();
    f.list.requestForSuoShuBanKuaiWithLinkCode(u"USHA600001"_s);
    f.serve(paneSectors(880401), 3);
    EXPECT_EQ(spy.count(SectorChanged), 1);
}

TEST(GuanLianBaoJiaoViewController, RendersBothTablesUnderTheTitle)
{
    PaneServices f;
    auto pane = loadedPane(f, 4);
    // The grab is taken at the pane's 700 x 147 size with four constituents loaded; it is saved
    // only when QOVAN_LIST_SNAPSHOT is set.
    const QImage image = pane->view()->grab().toImage();
    EXPECT_EQ(image.size(), QSize(700, 147));
    if (const QByteArray path = qgetenv("QOVAN_LIST_SNAPSHOT"); !path.isEmpty())
        image.save(QString::fromLocal8Bit(path));
}
