#pragma once

#include "AGuTestLayout.h"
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
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/沪深/AGuPageContainerController.h"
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

// The A-share container's tests: the container over recording children.
namespace agu_page {

using namespace Qt::StringLiterals;

// An A-share container on recording children, the test layout's frames and a fake data service
// whose removals join the children's log; started, shown, its start-up log kept apart.
struct AGuPage
{
    explicit AGuPage(int holderTopHeight = 360)
        : doubles(holderTopHeight)
    {
        service.onRemoval = [this](ReceiveDispatchData* requester) { doubles.noteRemoval(requester); };
        EXPECT_TRUE(http.listen());
        PropertyList::write(QVariantMap{{u"ForumHost"_s, http.baseAddress()},
                                        {u"CompanyProfileBase"_s, http.baseAddress() + u"/f10"_s},
                                        {u"DiagnosisBase"_s, http.baseAddress() + u"/diagnosis"_s}},
                            dir.filePath(u"Endpoints.plist"_s));
        endpoints = Endpoints::load(dir.filePath(u"Endpoints.plist"_s));
        container = std::make_unique<AGuPageContainerController>(parts(), nullptr, &center);
        container->view()->show();
        startLog = doubles.log;
        doubles.log.clear();
    }

    AGuPageContainerController::Parts parts()
    {
        AGuPageContainerController::Parts made;
        made.children = doubles.children();
        made.services = {&service, &cycles, &endpoints, &defaults, &timers};
        made.layout = aGuTestLayout();
        made.children.makeWebWindow = [this](QObject* parent, NotificationCenter*) {
            web = new RecordingWebWindow(parent);
            return web;
        };
        return made;
    }

    void show(const QString& code, const QString& market)
    {
        container->setParams(QVariantMap{{u"StockCode"_s, code}, {u"Market"_s, market}});
        container->updatePageControllerView();
    }
    PageContainerPaneFrames frames() const { return container->paneFrames(); }
    const FamilyPageOutlets& outlets() const { return container->outlets(); }
    RelativeControlViewController& bar() const { return *container->relativeControlVC(); }
    QString bottomToggle() const
    {
        return FamilyPageContainerController::toggleImage(bar().ziXunControlBtn());
    }
    QString rightToggle() const
    {
        return FamilyPageContainerController::toggleImage(outlets().showAndHideRightBtn);
    }
    static void runMainQueue() { QCoreApplication::processEvents(); }

    QTemporaryDir dir;
    FakeHttpServer http;
    FakeWebPagesServer pages{http};
    Endpoints endpoints;
    UserDefaults defaults{dir.filePath(u"defaults.ini"_s)};
    FakeTimerFactory timers;
    FakeDataService service;
    EnvironmentVariablesManager cycles;
    NotificationCenter center;
    NotificationSpy spy{center,
                        {QString(AppNotification::closeHistoryFSNotification),
                         QString(AppNotification::FocusDidChangedBetweenViews),
                         QString(AppNotification::GeGuViewControllerLeftViewStateChange)}};
    RecordingPageChildren doubles;
    RecordingWebWindow* web = nullptr;
    std::unique_ptr<AGuPageContainerController> container;
    QStringList startLog;
};

// The calls of a page update up to the self-stock button, which every update makes.
inline const QStringList UpdateCalls{u"fenshi deleteOrder"_s,
                              u"fenshi remove"_s,
                              u"kline deleteOrder"_s,
                              u"kline remove"_s,
                              u"top deleteOrder"_s,
                              u"top remove"_s,
                              u"ticks deleteOrder"_s,
                              u"ticks remove"_s,
                              u"top deleteOrder"_s,
                              u"top remove"_s,
                              u"top clearCacheDataAndReset"_s,
                              u"top requestForStateData 600000 USHA"_s,
                              u"ticks deleteOrder"_s,
                              u"ticks remove"_s,
                              u"ticks clearCacheDataAndReset"_s,
                              u"ticks requestForDealDetailData 600000 USHA"_s,
                              u"ticks order"_s};

inline QStringList without(const QStringList& log, const QString& prefix)
{
    QStringList kept;
    for (const QString& line : log)
        if (!line.startsWith(prefix))
            kept.append(line);
    return kept;
}

} // namespace agu_page
