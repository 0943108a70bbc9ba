#pragma once

#include "Deep_Layer/QuoteInstanceIds.h"

#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/FamilyPageContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/指数/BlockTopViewDidGetDataDelegate.h"

#include <functional>
#include <memory>

class BlockStockRightBottomViewController;
class RequestCodeListModule;

// The page container of the sectors: intraday or candlestick chart under a title strip, the
// indicator strip, the sector's news alone in the bottom pane (the news list's table at full
// width), and on the right the sector's quote panel over its member stocks or capital-flow pie.
// The menu has the charts only: no company profile. The K-line bar never shows the ex-rights
// control; the K-line cycle is the sectors' own, and a theme change reaches the charts only.
//
// The bottom panel follows the top panel: each snapshot of a sector ("URFI") that the top panel
// takes is reported to the container, which then points the pie at the sector and asks the
// bottom panel for it; on any other market the bottom panel stays as it is.
//
// Contract: GUI thread only. Start-up (viewDidLoad) makes every child once; a page update moves
// the charts and the top panel to the sector in the parameters; a page update and leaving the
// screen cancel the pushes of the charts and of both panels.
class BlockPageContainerController : public FamilyPageContainerController, public BlockTopViewDidGetDataDelegate
{
    Q_OBJECT

public:
    static constexpr int IntradayInstanceId = QuoteInstanceIds::SectorPageIntraday;
    static constexpr const char* SectorMarket = "URFI";

    using MakeBottomPanel = std::function<std::unique_ptr<BlockStockRightBottomViewController>()>;
    // An empty maker takes the program's panel.
    struct Parts : FamilyPageParts
    {
        MakeBottomPanel makeBottomPanel;
    };

    explicit BlockPageContainerController(Parts parts = {}, QObject* parent = nullptr,
                                          NotificationCenter* center = nullptr);
    ~BlockPageContainerController() override;

    // The program's children: the real charts, header, bars, news list, the sector's holder and
    // top panel.
    static FamilyPageChildren programChildren();

    void initAllView() override;
    // Cancels the pushes of both charts and both panels and takes them off the data service.
    void deleteOrderBlockVC();
    void deleteOrderForPanKou() override;
    // Only the top panel: the bottom panel waits for its report.
    void reloadDataForGeGuPanKou() override;
    // The top panel's report of the sector it shows (link code: market and code).
    void getBlockTopViewDataWithLinkCode(const QString& linkCode, const QString& stockName) override;

    BlockStockRightBottomViewController* blockPanKouBottomVC() const { return m_bottomPanel.get(); }
    WebWindow* blockWebViewWC() const { return forumWindow(); }
    // Never filled: no request goes through it.
    RequestCodeListModule* requestCodeModule() const { return m_requestCodeModule.get(); }

protected:
    FamilyPageContainerLayout::Menu layoutMenu() const override { return FamilyPageContainerLayout::Menu::ChartsOnly; }
    void viewDidDisappear() override;
    void placeRightColumnPanels() override;
    // The forum page as every family's, and the container as the panel's delegate.
    void connectTopPanel() override;
    bool startsWithEmptyStock() const override { return false; }
    bool paintsStateStrip() const override { return false; }
    bool hasExRights() const override { return false; }
    bool passesThemeToPanels() const override { return false; }
    bool kLineNeedsCodeAndMarket() const override { return false; }
    bool newsListOnly() const override { return true; }
    bool enablesSelfStockButtonOnUpdate() const override { return false; }
    bool hidesNewsListRightView() const override { return true; }

private:
    MakeBottomPanel m_makeBottomPanel;
    std::unique_ptr<BlockStockRightBottomViewController> m_bottomPanel;
    std::unique_ptr<RequestCodeListModule> m_requestCodeModule;
};
