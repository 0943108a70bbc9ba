#pragma once

#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/WindowController/WebWindow.h"

#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/FamilyPageContainerController.h"

// The page container of A shares, and of every market the single-stock page's table does not
// name: intraday or candlestick chart under a title strip, the indicator strip, the news or
// related quotes in the bottom pane, and the A-share quote panel over the tick list on the right.
// F9 anywhere in the application switches it to the diagnosis page while it lives.
//
// Contract: GUI thread only. Start-up (viewDidLoad) makes every child once; a page update moves
// them all to the stock in the parameters.
class AGuPageContainerController : public FamilyPageContainerController
{
    Q_OBJECT

public:
    static constexpr int IntradayInstanceId = QuoteInstanceIds::AShareIntraday;

    using Parts = FamilyPageParts;

    explicit AGuPageContainerController(Parts parts = {}, QObject* parent = nullptr,
                                        NotificationCenter* center = nullptr);
    ~AGuPageContainerController() override;

    // The program's children: the real charts, header, bars, lists and panels.
    static FamilyPageChildren programChildren();

    void viewDidLoad() override;
    void initAllView() override;

    WebWindow* aGuWebViewWC() const { return forumWindow(); }
    // The F9 monitor, an event filter on the application object; it goes with the container.
    QObject* f9Event() const { return m_f9Event; }

protected:
    FamilyPageContainerLayout::Menu layoutMenu() const override
    {
        return FamilyPageContainerLayout::Menu::ChartsAndDiagnosis;
    }
    void viewDidDisappear() override;
    void changeViewStateToGeGu() override;

private:
    void installF9Monitor();

    QObject* m_f9Event = nullptr;
};
