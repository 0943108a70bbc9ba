#pragma once

#include "FakeDataService.h"
#include "FakeHttpServer.h"
#include "FakeTimerFactory.h"
#include "FakeWebPagesServer.h"
#include "NotificationSpy.h"
#include "RecordingChartHeader.h"
#include "RecordingIntradayChart.h"
#include "RecordingKLineChart.h"
#include "RecordingNewsList.h"
#include "RecordingPageChildren.h"
#include "RecordingRelatedQuotes.h"
#include "RecordingTickList.h"
#include "RecordingTopPanel.h"
#include "RecordingWebView.h"
#include "RecordingWebWindow.h"
#include "UrlOpenerCapture.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/FamilyPageContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerRegistry.h"
#include "GUI_Layer/ViewController/个股控制器/个股/FenShiCurveStateViewController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/KLineCurveStateControlViewController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/RelativeControlViewController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/RightColumnHolderController.h"
#include "Platform/Endpoints.h"
#include "Platform/Notification.h"
#include "Platform/NotificationCenter.h"
#include "Platform/PropertyList.h"
#include "Platform/UserDefaults.h"
#include "Public/AppNotifications.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

// The family containers' tests: a container of any family over recording children.
namespace family_page {

using namespace Qt::StringLiterals;

// A forum window that also notes each address in a log, when it is given one, so that the order
// against the children's calls and the notifications shows.
class NotingWebWindow : public RecordingWebWindow
{
public:
    NotingWebWindow(QObject* parent, QStringList* log)
        : RecordingWebWindow(parent)
        , m_log(log)
    {
    }

    void requestURLWithString(const QString& address) override
    {
        RecordingWebWindow::requestURLWithString(address);
        if (m_log)
            m_log->append(u"web "_s + address);
    }

private:
    QStringList* m_log;
};

// A container of class Container on recording children, the frames of a test layout (the
// holder's top slot `holderTopHeight` tall), web services on a loopback HTTP server, its own user
// defaults and timers, and a fake data service whose removals join the children's log; started,
// shown, its start-up log kept apart. With logPostsAndPages the log also gets a line "post
// closeHistoryFSNotification" for each such post and "web <address>" for each forum page.
template <typename Container>
struct FamilyPage
{
    using Layout = std::function<QWidget*(FamilyPageOutlets&)>;
    // A family's own parts beyond the shared ones, made on the doubles.
    using MoreParts = std::function<void(typename Container::Parts&, RecordingPageChildren&)>;

    FamilyPage(Layout testLayout, int holderTopHeight, bool logPostsAndPages = false, MoreParts familyParts = {})
        : doubles(holderTopHeight)
        , layout(std::move(testLayout))
        , moreParts(std::move(familyParts))
        , pageLog(logPostsAndPages ? &doubles.log : nullptr)
    {
        service.onRemoval = [this](ReceiveDispatchData* requester) { doubles.noteRemoval(requester); };
        EXPECT_TRUE(http.listen());
        PropertyList::write(QVariantMap{{u"ForumHost"_s, http.baseAddress()},
                                        {u"CompanyProfileBase"_s, http.baseAddress() + u"/f10"_s},
                                        {u"DiagnosisBase"_s, http.baseAddress() + u"/diagnosis"_s}},
                            dir.filePath(u"Endpoints.plist"_s));
        endpoints = Endpoints::load(dir.filePath(u"Endpoints.plist"_s));
        if (pageLog)
            center.addObserver(&observer, QString(AppNotification::closeHistoryFSNotification),
                               [this](const Notification&) { pageLog->append(u"post closeHistoryFSNotification"_s); });
        container = std::make_unique<Container>(parts(), nullptr, &center);
        container->view()->show();
        startLog = doubles.log;
        doubles.log.clear();
    }

    typename Container::Parts parts()
    {
        typename Container::Parts made;
        made.children = doubles.children();
        made.services = {&service, &cycles, &endpoints, &defaults, &timers};
        made.layout = layout;
        made.children.makeWebWindow = [this](QObject* parent, NotificationCenter*) {
            ++webWindowsMade;
            web = new NotingWebWindow(parent, pageLog);
            return web;
        };
        if (moreParts)
            moreParts(made, doubles);
        return made;
    }

    void show(const QString& code, const QString& market)
    {
        container->setParams(QVariantMap{{u"StockCode"_s, code}, {u"Market"_s, market}});
        container->updatePageControllerView();
    }
    PageContainerPaneFrames frames() const { return container->paneFrames(); }
    const FamilyPageOutlets& outlets() const { return container->outlets(); }
    const FamilyMenuOutlets& menu() const { return container->menu(); }
    RelativeControlViewController& bar() const { return *container->relativeControlVC(); }
    QString bottomToggle() const { return FamilyPageContainerController::toggleImage(bar().ziXunControlBtn()); }
    QString rightToggle() const
    {
        return FamilyPageContainerController::toggleImage(outlets().showAndHideRightBtn);
    }
    static void runMainQueue() { QCoreApplication::processEvents(); }
    // The selected item of the menu; null when none is.
    QVButton* selectedItem() const
    {
        const FamilyMenuOutlets& m = menu();
        for (QVButton* item : {m.fenshiBtn.data(), m.riKBtn.data(), m.sixtyMinute.data(), m.thirtyMinute.data(),
                               m.cycleSelectBtn.data(), m.geguZiliaoBtn.data(), m.zhenGuBtn.data()})
            if (item && item->isSelected())
                return item;
        return nullptr;
    }

    QTemporaryDir dir;
    FakeHttpServer http;
    FakeWebPagesServer pages{http};
    Endpoints endpoints;
    UserDefaults defaults{dir.filePath(u"defaults.ini"_s)};
    FakeTimerFactory timers;
    FakeDataService service;
    EnvironmentVariablesManager cycles;
    NotificationCenter center;
    QObject observer;
    NotificationSpy spy{center,
                        {QString(AppNotification::closeHistoryFSNotification),
                         QString(AppNotification::FocusDidChangedBetweenViews),
                         QString(AppNotification::GeGuViewControllerLeftViewStateChange)}};
    RecordingPageChildren doubles;
    Layout layout;
    MoreParts moreParts;
    QStringList* pageLog;
    NotingWebWindow* web = nullptr;
    int webWindowsMade = 0;
    std::unique_ptr<Container> container;
    QStringList startLog;
};

// Both charts, then both panels, cancelled and taken off the data service.
inline QStringList cancelCalls()
{
    return {u"fenshi deleteOrder"_s, u"fenshi remove"_s, u"kline deleteOrder"_s, u"kline remove"_s,
            u"top deleteOrder"_s,    u"top remove"_s,    u"ticks deleteOrder"_s,  u"ticks remove"_s};
}

// The calls of a page update of the stock ("600000 USHA") up to the chart of the mode: the
// cancels, then the panels restarted.
inline QStringList updateCalls(const QString& stock)
{
    return cancelCalls() +
           QStringList{u"top deleteOrder"_s,
                       u"top remove"_s,
                       u"top clearCacheDataAndReset"_s,
                       u"top requestForStateData "_s + stock,
                       u"ticks deleteOrder"_s,
                       u"ticks remove"_s,
                       u"ticks clearCacheDataAndReset"_s,
                       u"ticks requestForDealDetailData "_s + stock,
                       u"ticks order"_s};
}

inline QStringList without(const QStringList& log, const QString& prefix)
{
    QStringList kept;
    for (const QString& line : log)
        if (!line.startsWith(prefix))
            kept.append(line);
    return kept;
}

// Two clicks on the statistics table from a top slot `top` tall: the first gives the top slot
// `topAfterFirst` (the bottom slot the difference, the column's outer edges kept) and its tool
// tip, its completion runs from the main queue; the second gives every frame back. The tick list
// has scrolled to its last row as often as the case says after each completion; every click
// tells the focus change with the top panel's class name.
struct StatisticsClicks
{
    int top;
    double topAfterFirst;
    const char* firstToolTip;
    const char* secondToolTip;
    int scrollsAfterFirst;
    int scrollsAfterSecond;
};

template <typename Page>
void expectStatisticsClicksMoveTheSeamAndBack(const StatisticsClicks& c)
{
    SCOPED_TRACE(c.top);
    Page p(c.top);
    const auto scrolls = [&p] { return p.doubles.log.count(u"ticks scrollDealDetailsToLastRow"_s); };
    const PageContainerPaneFrames start = p.frames();
    p.doubles.top->clickStatistics();
    const PageContainerPaneFrames first = p.frames();
    EXPECT_EQ(first.topSlot.height(), c.topAfterFirst);
    EXPECT_EQ(first.bottomSlot.height() - start.bottomSlot.height(), c.top - c.topAfterFirst);
    EXPECT_EQ(first.topSlot.y() + first.topSlot.height(), start.topSlot.y() + start.topSlot.height())
        << "the outer edges stay";
    EXPECT_EQ(first.bottomSlot.y(), start.bottomSlot.y());
    EXPECT_EQ(p.doubles.top->statisticsTable()->toolTip(), QString::fromUtf8(c.firstToolTip));
    EXPECT_TRUE(p.container->isDuringAnimation());
    EXPECT_EQ(scrolls(), 0) << "not before the completion";
    Page::runMainQueue();
    EXPECT_FALSE(p.container->isDuringAnimation());
    EXPECT_EQ(scrolls(), c.scrollsAfterFirst);

    p.doubles.top->clickStatistics();
    EXPECT_EQ(p.doubles.top->statisticsTable()->toolTip(), QString::fromUtf8(c.secondToolTip));
    Page::runMainQueue();
    EXPECT_EQ(p.frames(), start);
    EXPECT_EQ(scrolls(), c.scrollsAfterSecond);
    EXPECT_EQ(p.spy.count(AppNotification::FocusDidChangedBetweenViews), 2);
    EXPECT_EQ(p.spy.lastObject(AppNotification::FocusDidChangedBetweenViews).toString(), u"RecordingTopPanel"_s);
}

// A statistics click, then a second one and a right-column toggle before its completion has run:
// the second click and the toggle change no frame, tool tip, face or rightDeltaX, and the second
// click still tells the focus change.
template <typename Page>
void expectAClickBeforeTheCompletionChangesNothing(Page& p)
{
    p.doubles.top->clickStatistics();
    const PageContainerPaneFrames moved = p.frames();
    const QString toolTip = p.doubles.top->statisticsTable()->toolTip();
    p.spy.clear();
    p.doubles.top->clickStatistics();
    p.outlets().showAndHideRightBtn->click();
    EXPECT_EQ(p.frames(), moved);
    EXPECT_EQ(p.doubles.top->statisticsTable()->toolTip(), toolTip);
    EXPECT_EQ(p.rightToggle(), u"switchright"_s) << "not even the image";
    EXPECT_EQ(p.outlets().showAndHideRightBtn->toolTip(), u"收起右侧栏"_s);
    EXPECT_EQ(p.container->rightDeltaX(), 260);
    EXPECT_EQ(p.spy.count(AppNotification::FocusDidChangedBetweenViews), 1);
}

// On a page in day K of a family without ex-rights, company profile or diagnosis: both ex-rights
// shortcuts, F10 (the company-profile action with the family's button) and F9 change nothing: no
// child is called, nothing is posted, the panes, the mode and the stored ex-rights choice stay.
template <typename Page>
void expectExRightsShortcutsF9AndF10ChangeNothing(Page& p)
{
    p.doubles.log.clear();
    p.spy.clear();
    const PageContainerPaneFrames frames = p.frames();
    p.container->shortcutKeyToQianFuQuan();
    p.container->shortcutKeyToHouFuQuan();
    p.container->geguClick(p.container->companyProfileButton());
    QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    QApplication::sendEvent(p.container->view(), &f9);
    EXPECT_TRUE(p.doubles.log.isEmpty()) << p.doubles.log.join(u'\n').toStdString();
    EXPECT_TRUE(p.spy.names().isEmpty());
    EXPECT_EQ(p.frames(), frames);
    EXPECT_EQ(p.selectedItem(), p.menu().riKBtn.data());
    EXPECT_FALSE(p.defaults.contains(u"ExRightType"_s));
}

// setMyOpenURLBlock: an empty block changes nothing; a block goes to the news list, and the
// container keeps none.
template <typename Page>
void expectTheOpenURLBlockGoesToTheNewsListOnly(Page& p)
{
    QStringList opened;
    p.container->setMyOpenURLBlock({});
    EXPECT_FALSE(p.doubles.news->openURLBlock);
    p.container->setMyOpenURLBlock([&](const QString& url) { opened.append(url); });
    EXPECT_FALSE(p.container->myOpenURLBlock()) << "the container keeps none";
    ASSERT_TRUE(p.doubles.news->openURLBlock);
    p.doubles.news->openURLBlock(u"http://127.0.0.1:9/news"_s);
    EXPECT_EQ(opened, QStringList{u"http://127.0.0.1:9/news"_s});
}

// Both themes paint every pane of the container's view white but the top bar (`paneCount` of
// them), and pass the theme on to the children logged under `themed`, in that order: by default
// the A-share page's chart area, state strip, switch bar, bottom pane and right column, and both
// panels and both charts.
template <typename Page>
void expectBothThemesPaintEveryPaneButTheTopBarWhiteAndPassTheThemeOn(
    int paneCount = 5, const QStringList& themed = {u"top"_s, u"ticks"_s, u"fenshi"_s, u"kline"_s})
{
    const std::pair<void (FamilyPageContainerController::*)(), QString> themes[] = {
        {&FamilyPageContainerController::resetThemeToBlack, u"resetThemeToBlack"_s},
        {&FamilyPageContainerController::resetThemeToWhite, u"resetThemeToWhite"_s}};
    for (const auto& [reset, call] : themes) {
        SCOPED_TRACE(call.toStdString());
        Page p;
        (p.container.get()->*reset)();
        int panes = 0;
        for (QObject* child : p.container->view()->children()) {
            auto* pane = qobject_cast<QVBaseView*>(child);
            if (!pane || pane == p.outlets().topView)
                continue;
            ++panes;
            EXPECT_EQ(pane->backgroundColor(), QColor(Qt::white));
        }
        EXPECT_EQ(panes, paneCount);
        EXPECT_EQ(p.outlets().topView->backgroundColor(), QColor(226, 233, 239));
        QStringList calls;
        for (const QString& child : themed)
            calls.append(child + u' ' + call);
        EXPECT_EQ(p.doubles.log, calls);
    }
}

// The program's container registry makes a Container under its class name.
template <typename Container>
void expectTheProgramsRegistryMakes(const QString& className)
{
    NotificationCenter center;
    std::unique_ptr<ViewController> made(PageContainerRegistry::shared().create(className, nullptr, &center));
    EXPECT_NE(dynamic_cast<Container*>(made.get()), nullptr);
}

} // namespace family_page
