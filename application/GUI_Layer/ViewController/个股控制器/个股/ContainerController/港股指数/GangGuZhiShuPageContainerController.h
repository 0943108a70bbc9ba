#pragma once

#include "Deep_Layer/QuoteInstanceIds.h"

#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/FamilyPageContainerController.h"

#include <functional>
#include <memory>

class GangGuZhiShuRightBottomViewController;

// The page container of the Hong Kong and overseas indices ("UHKI", "UFII"): the intraday or
// candlestick chart under a title strip with the indicator strip below, and on the right the
// index's quote panel over the fixed list of major indices, which runs on its own and never
// follows the page's stock. There is no bottom pane, news, web page, forum or ex-rights choice;
// both markets share one K-line cycle.
//
// Contract: GUI thread only. Start-up (viewDidLoad) makes every child once; a page update moves
// the charts and the top panel to the stock in the parameters; leaving the screen cancels their
// pushes.
class GangGuZhiShuPageContainerController : public FamilyPageContainerController
{
    Q_OBJECT

public:
    static constexpr int IntradayInstanceId = QuoteInstanceIds::GangGuZhiShuIntraday;

    using MakeMajorIndexList = std::function<std::unique_ptr<GangGuZhiShuRightBottomViewController>()>;
    // An empty maker takes the program's list.
    struct Parts : FamilyPageParts
    {
        MakeMajorIndexList makeMajorIndexList;
    };

    explicit GangGuZhiShuPageContainerController(Parts parts = {}, QObject* parent = nullptr,
                                                 NotificationCenter* center = nullptr);
    ~GangGuZhiShuPageContainerController() override;

    // The program's children: the real charts, header, bars, holder and the index's top panel.
    static FamilyPageChildren programChildren();

    void initAllView() override;
    GangGuZhiShuRightBottomViewController* zhongYaoZhiShuPanKouBottomVC() const { return m_majorIndexList.get(); }

    // Kept as the host gives it; nothing on this page opens a page through it.
    void setMyOpenURLBlock(const OpenURLBlock& block) override;
    // The list after the panel and the charts.
    void resetThemeToWhite() override;
    void resetThemeToBlack() override;

protected:
    FamilyPageContainerLayout::Menu layoutMenu() const override { return FamilyPageContainerLayout::Menu::ChartsOnly; }
    // No bottom pane and no switch bar.
    FamilyPageContainerLayout::Geometry layoutGeometry() const override;
    void viewDidDisappear() override;
    // The self-stock button follows the list at the end of the update; nothing else changes here.
    void changeViewStateToGeGu() override {}
    // The page has no ex-rights choice: the K-line bar's indicator switch takes the control's place.
    bool hasExRights() const override { return false; }
    bool stateStripFollowsBottomPane() const override { return false; }

private:
    MakeMajorIndexList m_makeMajorIndexList;
    std::unique_ptr<GangGuZhiShuRightBottomViewController> m_majorIndexList;
};
