#pragma once

#include "Deep_Layer/QuoteInstanceIds.h"

#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/FamilyPageContainerController.h"

// The page container of stock-index futures: intraday or candlestick chart under a title strip,
// the indicator strip, the contract's news in the bottom pane (no related quotes, the news list
// at full width), and the futures quote panel over the futures tick list on the right. Its menu
// has the charts only: no company profile, no diagnosis, no F9. The K-line bar never shows the
// ex-rights control. The statistics table moves the seam between the panels by 152 points and
// counts as collapsed up to a top slot of 214. The K-line cycle is the futures' own, and a theme
// change reaches the charts only.
//
// Contract: GUI thread only. Start-up (viewDidLoad) makes every child once; a page update moves
// them all to the contract in the parameters; leaving the screen cancels every push.
class GuZhiQiHuoPageContainerController : public FamilyPageContainerController
{
    Q_OBJECT

public:
    static constexpr int IntradayInstanceId = QuoteInstanceIds::FuturesIntraday;
    static constexpr double StatisticsStep = 152;
    static constexpr double StatisticsCollapsedAbove = 214;

    using Parts = FamilyPageParts;

    explicit GuZhiQiHuoPageContainerController(Parts parts = {}, QObject* parent = nullptr,
                                               NotificationCenter* center = nullptr);

    // The program's children: the real charts, header, bars, news list, the futures holder and
    // the futures panels.
    static FamilyPageChildren programChildren();

    void initAllView() override;
    // Cancels the pushes of both charts and both panels and takes them off the data service.
    void deleteOrderBlockVC();
    // Each panel reset before its new request, the tick list subscribed again.
    void reloadDataForGeGuPanKou() override;

protected:
    FamilyPageContainerLayout::Menu layoutMenu() const override { return FamilyPageContainerLayout::Menu::ChartsOnly; }
    void viewDidDisappear() override;
    double statisticsStep() const override { return StatisticsStep; }
    double statisticsCollapsedAbove() const override { return StatisticsCollapsedAbove; }
    bool scrollsTicksAfterStatisticsExpand() const override { return false; }
    bool hasExRights() const override { return false; }
    bool opensForumPage() const override { return false; }
    bool passesThemeToPanels() const override { return false; }
    bool paintsStateStrip() const override { return false; }
    bool newsListOnly() const override { return true; }
    // The self-stock button waits for the panel's state of the new contract.
    bool enablesSelfStockButtonOnUpdate() const override { return false; }
    bool hidesNewsListRightView() const override { return true; }
};
