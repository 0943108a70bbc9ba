#pragma once

#include "Deep_Layer/QuoteInstanceIds.h"

#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/FamilyPageContainerController.h"

class MeiGuPanKouContainerController;
class MeiGuRightBottomViewController;
class MeiGuRightTopViewController;

// The page container of US stocks: intraday or candlestick chart under a title strip, the
// indicator strip, the news list alone in the bottom pane, and the US quote panel over the US
// tick list in a holder that fills the right column. Its K-line cycle is the US stocks' own; the
// ex-rights control shows for A shares and US stocks. It has no diagnosis page, no F9 monitor, no
// related quotes and no forum window. Two flags tell what the company-profile page must give
// back: whether the right column was shown and whether the bottom pane was open.
//
// Contract: GUI thread only. Start-up (viewDidLoad) makes every child once; a page update moves
// them all to the stock in the parameters; leaving the screen cancels every push.
class MeiGuPageContainerController : public FamilyPageContainerController
{
    Q_OBJECT

public:
    static constexpr int IntradayInstanceId = QuoteInstanceIds::MeiGuPageIntraday;

    using Parts = FamilyPageParts;

    explicit MeiGuPageContainerController(Parts parts = {}, QObject* parent = nullptr,
                                          NotificationCenter* center = nullptr);

    // The program's children: the real charts, header, bars, news list, the US holder and panels.
    static FamilyPageChildren programChildren();

    // ---- Start-up.
    void initSelfObjects() override;
    void initAllView() override;
    void initMemberVariables();
    void initBtns();
    void initFrameViews();
    void initDetailViews();

    // ---- The US names of the operations.
    void fenShiBtnClicked(QVButton* sender);
    void KlineBtnClicked(QVButton* sender);
    void cycleBtnClicked(QVButton* sender);
    void subMenuBtnClicked(QPushButton* sender);
    void leftPageCtrlBtnClicked(QPushButton* sender);
    void eX_RightSubMenuClick() { EX_RightSubMenuClick(); }
    void updateKLineView() { upDateKLineView(); }
    void updateExRightKLine() { upDateExRightKLine(); }
    // Cancels the pushes of both charts and both panels and takes them off the data service.
    void deleteOrderMeiGuVC();

    // ---- What differs from the A-share page.
    // The column goes or comes by the flag, whatever the toggle's face.
    void rightPageCtrlBtnClicked(QPushButton* sender);
    // A null item changes nothing.
    void setSelectedItem(QVButton* item);
    // A null view changes nothing.
    void resetRelativeNewsView(QWidget* shown);
    void changeFrameFromFK() override;
    void changeFrameFromGeGuZiLiao() override;
    // In a chart mode the bottom pane comes back only if it was open before the web page.
    void changeRelativeNewsViewFrame() override;
    bool isVisiblePanKou() const { return m_isVisiblePanKou; }
    bool isVisibleZiXun() const { return m_isVisibleZiXun; }

    // ---- The US names of the outlets and children.
    QVBaseView* topView() { return outlets().topView; }
    QVButton* fenShiBtn() { return menu().fenshiBtn; }
    QVButton* riBtn() { return menu().riKBtn; }
    QVButton* sixtyBtn() { return menu().sixtyMinute; }
    QVButton* thirtyBtn() { return menu().thirtyMinute; }
    QVButton* cycleBtn() { return menu().cycleSelectBtn; }
    QPushButton* squareBtn() { return menu().subMenuBtn; }
    QVButton* geGuZiliaoBtn() { return menu().geguZiliaoBtn; }
    QPushButton* leftPageCtrlBtn() { return outlets().showAndHideLeftBtn; }
    QPushButton* rightPageCtrlBtn() { return outlets().showAndHideRightBtn; }
    QVBaseView* fktitleView() { return outlets().viewForFKTitle; }
    QVBaseView* superViewForFK() { return outlets().superViewForFK; }
    QVBaseView* fkView() { return outlets().viewForFK; }
    QVBaseView* fkStateCtrlView() { return outlets().fenShiKLineStateControlView; }
    QVBaseView* relativeNewsCtrlView() { return outlets().relativeControlView; }
    QVBaseView* relativeNewsView() { return outlets().relativeNewsView; }
    QVBaseView* rightView() { return outlets().rightView; }
    QVBaseView* viewForWeb() { return outlets().viewForWebView; }
    EmbeddedWebView* geGuWebview() { return webViewForGeGu(); }
    PageChartHeader* fenshiTitleView() const { return fenShiTitleView(); }
    PageIntradayChart* fenshiGraphView() const { return fenshiView(); }
    PageKLineChart* klineGraphView() const { return klineView(); }
    FenShiCurveStateViewController* fenshiStateCtrlVC() const { return fenShiStateControlVC(); }
    KLineCurveStateControlViewController* klineStateCtrlVC() const { return kLineStateControlVC(); }
    RelativeControlViewController* relativeCtrlVC() const { return relativeControlVC(); }
    RightColumnHolderController* panKouContainerController() const { return rightColumnHolder(); }
    PageTopPanel* rightTopViewController() const { return topPanel(); }
    PageTickList* rightBottomViewController() const { return tickList(); }
    GeguSubMenuViewController* geguSubMenuVC() const { return subMenuPopOverVC(); }
    QVHUDTipsWindowController* hubTipsWC() const { return hudTipsWC(); }

protected:
    QWidget* buildLayout(FamilyPageOutlets& outlets) override;
    void viewDidDisappear() override;
    bool showsExRightsFor(int stockType) const override;
    // The holder fills the right column itself.
    QWidget* rightColumnHost() override;
    // A missing code and market stay missing until a page update brings a stock.
    bool startsWithEmptyStock() const override { return false; }
    // The US panel has neither a statistics table nor a forum button.
    void connectTopPanel() override {}
    bool hasPlainTickList() const override { return true; }
    // The news list is the bottom pane's only view.
    bool newsListOnly() const override { return true; }

private:
    // The right column goes or comes back: its frames move, then rightDeltaX changes sign.
    void swingRightColumn();

    bool m_isVisiblePanKou = true;
    bool m_isVisibleZiXun = true;
};
