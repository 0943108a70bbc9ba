#pragma once

#include "Deep_Layer/QuoteInstanceIds.h"

#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/FamilyPageContainerController.h"

// The page container of Hong Kong stocks ("UHKM", "UHKG"): intraday or candlestick chart under a
// title strip, the indicator strip, the news view in the bottom pane (no related quotes), and the
// HK quote panel over the HK tick list on the right. Its K-line cycle is the HK stocks' own; the
// ex-rights control shows for A shares and HK stocks. A click on the quote panel never moves the
// right column's seam, and wheel events over the company-profile page reach the page.
//
// Contract: GUI thread only. Start-up (viewDidLoad) makes every child once; a page update moves
// them all to the stock in the parameters; leaving the screen cancels every push.
class GangGuPageContainerController : public FamilyPageContainerController
{
    Q_OBJECT

public:
    static constexpr int IntradayInstanceId = QuoteInstanceIds::GangGuPageIntraday;

    using Parts = FamilyPageParts;

    explicit GangGuPageContainerController(Parts parts = {}, QObject* parent = nullptr,
                                           NotificationCenter* center = nullptr);

    // The program's children: the real charts, header, bars, news list, the HK holder and panels.
    static FamilyPageChildren programChildren();

    void initAllView() override;
    // Cancels the pushes of both charts and both panels and takes them off the data service.
    void deleteOrderGangGuVC();

    RightColumnHolderController* rightCustomViewForGangGuVC() const { return rightColumnHolder(); }
    PageTopPanel* geGuPanKouTopVC() const { return topPanel(); }
    PageTickList* geGuPanKouBottomVC() const { return tickList(); }

protected:
    void viewDidDisappear() override;
    bool showsExRightsFor(int stockType) const override;
    // The HK panel has neither a statistics table nor a forum button.
    void connectTopPanel() override {}
    // Neither panel is reset before its request.
    bool resetsTopPanelOnUpdate() const override { return false; }
    bool hasPlainTickList() const override { return true; }
    // The news view is the bottom pane's only view, both its panes shown.
    bool newsListOnly() const override { return true; }
};
