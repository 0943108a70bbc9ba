#pragma once

#include "Deep_Layer/QuoteInstanceIds.h"

#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/FamilyPageContainerController.h"

// The page container of funds: intraday or candlestick chart under a title strip, the indicator
// strip, the news list in the bottom pane (the fund page has no related quotes), and the fund's
// quote panel over its tick list on the right. Its statistics table moves the seam between the
// two panels by 76 points; its K-line cycle is the funds' own, and its K-lines of funds carry the
// ex-rights control. It has no diagnosis page.
//
// Contract: GUI thread only. Start-up (viewDidLoad) makes every child once; a page update moves
// them all to the stock in the parameters; leaving the screen cancels every push.
class FundPageContainerController : public FamilyPageContainerController
{
    Q_OBJECT

public:
    static constexpr int IntradayInstanceId = QuoteInstanceIds::FundIntraday;
    static constexpr double StatisticsStep = 76;

    using Parts = FamilyPageParts;

    explicit FundPageContainerController(Parts parts = {}, QObject* parent = nullptr,
                                         NotificationCenter* center = nullptr);

    // The program's children: the real charts, header, bars, news list and the fund's panels.
    static FamilyPageChildren programChildren();

    void initAllView() override;
    // Cancels the pushes of both charts and both panels and takes them off the data service.
    void deleteOrderFundVC();
    WebWindow* FundWebViewWC() const { return forumWindow(); }

protected:
    void viewDidDisappear() override;
    void changeViewStateToGeGu() override;
    double statisticsStep() const override { return StatisticsStep; }
    bool showsExRightsFor(int stockType) const override;
    bool hidesNewsListRightView() const override { return true; }
};
