#pragma once

#include "Deep_Layer/QuoteInstanceIds.h"

#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/FamilyPageContainerController.h"

#include <functional>
#include <memory>

class IndexStockRightBottomViewController;
class RequestCodeListModule;

// The page container of the Shanghai and Shenzhen indices: intraday or candlestick chart under a
// title strip, the indicator strip, the index's news alone in the bottom pane (the news list with
// both its tables), and the index's quote panel over its constituents table on the right. Indices
// have no price adjustment: the K-line bar never shows the ex-rights control and the shortcuts do
// nothing. The K-line cycle is the indices' own. The company-profile page keeps the title strip.
//
// Contract: GUI thread only. Start-up (viewDidLoad) makes every child once; a page update moves
// the charts and the top panel to the index in the parameters and the constituents to its market;
// leaving the screen cancels the charts' and the top panel's pushes.
class IndexPageContainerController : public FamilyPageContainerController
{
    Q_OBJECT

public:
    static constexpr int IntradayInstanceId = QuoteInstanceIds::IndexPageIntraday;

    using MakeConstituents = std::function<std::unique_ptr<IndexStockRightBottomViewController>()>;
    // An empty maker takes the program's table.
    struct Parts : FamilyPageParts
    {
        MakeConstituents makeConstituents;
    };

    explicit IndexPageContainerController(Parts parts = {}, QObject* parent = nullptr,
                                          NotificationCenter* center = nullptr);
    ~IndexPageContainerController() override;

    // The program's children: the real charts, header, bars, news list, holder and the index's
    // top panel.
    static FamilyPageChildren programChildren();

    void initAllView() override;
    // Cancels the pushes of both charts and the top panel and takes them off the data service.
    void deleteOrderIndexVC();
    // The top panel cleared and asked again; the constituents follow the market.
    void reloadDataForGeGuPanKou() override;

    IndexStockRightBottomViewController* indexPanKouBottomVC() const { return m_constituents.get(); }
    WebWindow* indexWebViewWC() const { return forumWindow(); }
    // Never filled: no request goes through it.
    RequestCodeListModule* requestCodeModule() const { return m_requestCodeModule.get(); }

protected:
    void viewDidDisappear() override;
    void placeRightColumnPanels() override;
    bool startsWithEmptyStock() const override { return false; }
    bool paintsStateStrip() const override { return false; }
    bool hasExRights() const override { return false; }
    bool keepsTitleStripForWebPage() const override { return true; }
    bool newsListOnly() const override { return true; }
    // The self-stock button waits for the panel's state of the new index.
    bool enablesSelfStockButtonOnUpdate() const override { return false; }

private:
    MakeConstituents m_makeConstituents;
    std::unique_ptr<IndexStockRightBottomViewController> m_constituents;
    std::unique_ptr<RequestCodeListModule> m_requestCodeModule;
};
