#pragma once

#include "FamilyMenuOutlets.h"
#include "FamilyPageContainerLayout.h"
#include "PageContainerCompanyProfile.h"
#include "PageContainerExRights.h"
#include "PageContainerGestures.h"
#include "PageContainerKeys.h"
#include "PageContainerLeftPane.h"
#include "PageContainerPanes.h"
#include "PageContainerStockHooks.h"
#include "PageContainerUpdating.h"
#include "QVPageBaseViewController.h"
#include "GUI_Layer/ViewController/ExRightSwitchDelegate.h"
#include "GUI_Layer/ViewController/GeGuSubMenuDelegate.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/RightColumnPlacement.h"
#include "Public/EnvironmentVariablesManager.h"

#include <QPointer>

#include <functional>
#include <initializer_list>
#include <memory>

class EmbeddedWebView;
class Endpoints;
class ExRightSubMenuViewController;
class GeguSubMenuViewController;
class Popover;
class QVHUDTipsWindowController;
class TimerFactory;
class UserDefaults;
class FenShiCurveStateViewController;
class KLineCurveStateControlViewController;
class MacDataService;
class PageChart;
class PageChartHeader;
class PageIntradayChart;
class PageKLineChart;
class PageNewsList;
class PageRelatedQuotes;
class PageTickList;
class PageTopPanel;
class QAbstractButton;
class QPushButton;
class QUrl;
class QVBaseView;
class QVButton;
class ReceiveDispatchData;
class RelativeControlViewController;
class RightColumnHolderController;
class WebWindow;

// The outlets a family's layout makes (the view owns them; a missing one stays null).
struct FamilyPageOutlets
{
    QPointer<QVBaseView> topView;
    QPointer<QVBaseView> showAndHideView;
    QPointer<QPushButton> showAndHideLeftBtn;
    QPointer<QPushButton> showAndHideRightBtn;
    QPointer<QVBaseView> viewForFKTitle;
    QPointer<QVBaseView> superViewForFK;
    QPointer<QVBaseView> viewForFK;
    QPointer<QVBaseView> fenShiKLineStateControlView;
    QPointer<QVBaseView> relativeControlView;
    QPointer<QVBaseView> relativeNewsView;
    QPointer<QVBaseView> rightView;
    QPointer<QVBaseView> rightBottomView;
    QPointer<QVBaseView> viewForWebView;
    FamilyMenuOutlets menu;
};

// How a family container makes its children. The program's containers fill every member with
// their real classes; tests put recording doubles in. A chart is its own view.
struct FamilyPageChildren
{
    std::function<std::unique_ptr<PageChartHeader>()> makeHeader;
    std::function<PageIntradayChart*()> makeIntradayChart;
    std::function<PageKLineChart*()> makeKLineChart;
    std::function<std::unique_ptr<FenShiCurveStateViewController>()> makeIntradayStateBar;
    std::function<std::unique_ptr<KLineCurveStateControlViewController>()> makeKLineStateBar;
    std::function<std::unique_ptr<PageNewsList>()> makeNewsList;
    std::function<std::unique_ptr<PageRelatedQuotes>()> makeRelatedQuotes;
    std::function<std::unique_ptr<RightColumnHolderController>()> makeHolder;
    std::function<std::unique_ptr<PageTopPanel>()> makeTopPanel;
    std::function<std::unique_ptr<PageTickList>()> makeTickList;
    std::function<EmbeddedWebView*(QWidget* parent)> makeWebView;
    // The forum window of the top panel's forum button.
    std::function<WebWindow*(QObject* parent, NotificationCenter* center)> makeWebWindow;
};

// The services a family container works with; null members take the shared ones.
struct FamilyPageServices
{
    MacDataService* dataService = nullptr;
    EnvironmentVariablesManager* cycles = nullptr;
    // The forum's, the company profile's and the diagnosis' bases.
    const Endpoints* endpoints = nullptr;
    // The ex-rights choice and the tip's flag.
    UserDefaults* defaults = nullptr;
    // The tip's delayed close.
    TimerFactory* timers = nullptr;
};

// What a family container is made with; empty members take the program's.
struct FamilyPageParts
{
    FamilyPageChildren children;
    FamilyPageServices services;
    // The layout resource, outlets filled in.
    std::function<QWidget*(FamilyPageOutlets&)> layout;
};

// The base of the single-stock page's family containers (A shares, funds, indices, HK stocks,
// sectors, US stocks, index futures, HK and major indices): the family's cycle store, the
// children each family has and the slots they sit in, the steps of a page update, and the pane
// moves of the pane model. A family adds its layout, its menu and its traits.
//
// Contract: GUI thread only. The layout (buildLayout) runs when the view loads; the children
// are made by the family's start-up, once each. The pane moves read the outlets' frames (origin
// bottom-left, y up), run the model and put back only what changed. A right-column or statistics
// animation completes on the main queue; until then both toggles do nothing.
class FamilyPageContainerController : public QVPageBaseViewController,
                                      public PageContainerUpdating,
                                      public PageContainerStockHooks,
                                      public PageContainerLeftPane,
                                      public PageContainerKeys,
                                      public PageContainerExRights,
                                      public PageContainerCompanyProfile,
                                      public PageContainerGestures,
                                      public GeGuSubMenuDelegate,
                                      public ExRightSwitchDelegate
{
    Q_OBJECT

public:
    static constexpr const char* ImageNameProperty = "imageName";

    // The children a family has none of, whatever its parts offer.
    enum class LackedChild
    {
        NewsList,
        RelatedQuotes,
        TickList,
        WebView,
        WebWindow,
    };

    ~FamilyPageContainerController() override;

    // The panes' styles, the menu, then the family's children.
    void viewDidLoad() override;
    // Makes the family's children, each once, and enters the intraday mode.
    virtual void initAllView() = 0;

    // Toggle faces: the image shown and its name kept beside it, which the rules compare.
    static void setToggleImage(QAbstractButton* button, const QString& imageName, const QString& toolTip);
    static QString toggleImage(const QAbstractButton* button);

    // ---- The family's cycle store.
    quint64 storedCycle() const;
    void storeCycle(quint64 cycle);

    // ---- Page update.
    // Shows the stock in the parameters; a missing or empty market changes nothing.
    void updatePageControllerView() override;
    void refreshAllModules() override;
    void actionForSelfStockUpdate() override;
    void deleteOrderForFK();
    // Both panels of the right column; a family with another bottom panel adds it.
    virtual void deleteOrderForPanKou();
    void deleteOrderForGuLianBaoJiao();
    void deleteOrderAGuVC();
    // Families whose panels take a new stock otherwise override it.
    virtual void reloadDataForGeGuPanKou();
    void reloadDataForZiXunTable();
    void reloadDataForGuanLianBaoJiaTables();
    void reloadDataForSuoShuBanKuaiTable();
    void upDateKLineView();
    // The intraday chart gets the stock and asks for it, in the chart slot.
    void reloadIntradayChart();
    // The news list takes a non-empty block; the container keeps none.
    void setMyOpenURLBlock(const OpenURLBlock& block) override;
    void resetThemeToWhite() override;
    void resetThemeToBlack() override;

    // ---- Pane moves.
    PageContainerPaneFrames paneFrames() const;
    PageContainerToggleFaces toggleFaces() const;
    double rightDeltaX() const { return m_rightDeltaX; }
    bool isDuringAnimation() const { return m_isDuringAnimation; }
    void showOrHideRelativeNewsView();
    // The news tab: the bar selects the pressed tab, then the news tab's rule.
    void geGuXinWenZiXunBtnSelected(QObject* sender);
    // Opens a closed pane and shows the news list; the bar's selection is left to the pane.
    void xinWenZiXunBtnSelected(QObject* sender);
    void guanLianBaoJiaBtnSelected(QObject* sender);
    void changeFrameForRelativeNewsViewWithDelta(double delta, double relativeControlViewHeight);
    void setZiXunControlBtnState();
    // The bottom toggle's face for the pane as the layout has it.
    void showBottomToggleFace();
    void resetRelativeNewsView(QWidget* shown);
    void showAndHideRightClick(QObject* sender);
    void showAndHideLeftClick(QObject* sender);
    void leftViewHiddenChange() override;
    void changeFenShiKLineStateControlViewFrame(double duration);
    void panKouStateFrameChanged();
    void setViewForFKTitleHidden(bool hidden);
    void setFenShiKLineIndexStateControlViewHidden(bool hidden);
    virtual void changeFrameFromFK();
    virtual void changeFrameFromGeGuZiLiao();
    virtual void changeRelativeNewsViewFrame();

    // ---- The second-level menu and the chart modes.
    void setErJiMenuState();
    // Selects that menu item and deselects the others.
    void setSelectedItem(QObject* item);
    void fenshiClick(QObject* sender);
    // Families without a mode leave its action empty.
    virtual void kLineClick(QObject* sender);
    void geguClick(QObject* sender) override;
    virtual void zhenGuClick(QObject* sender);
    // The state bar of the shown chart into the state strip.
    void resetFenShiKLineStateControlView(QWidget* control);
    // The header follows the mode and the right column.
    virtual void changeFKTitleState();
    // Made on first use; the container answers its pages' new-window requests.
    EmbeddedWebView* webViewForGeGu();

    // ---- Cycles, ex-rights, keys, gestures and web pages (FamilyPageContainerModes.cpp,
    // FamilyPageContainerExRights.cpp, FamilyPageContainerInput.cpp, FamilyPageContainerWebPages.cpp).
    // A menu button the family lacks is a mode it lacks: what would show that mode does nothing.
    // The K-line button of the stored cycle, if the family has one.
    QVButton* buttonOfCycle(quint64 cycle) const;
    // The cycle pop-over under the arrow button, marking the cycle button's title.
    void subMenuClick(QObject* sender);
    // A row of the cycle pop-over: the cycle button takes that cycle and shows it.
    void callBackWhenItemSelected(qint64 row) override;
    // The cycle button's title from its tag, then its K-line.
    void changeCycleForSelf(QVButton* button);
    // The cycle pop-over is hiding, whether or not a row was chosen.
    void popoverWillClose();
    // Present only while the cycle pop-over is open.
    GeguSubMenuViewController* subMenuPopOverVC() const;
    void switchKLineCycleWithType(quint64 cycle);
    // F8: the next cycle after the stored one; nothing while the cycle pop-over is open.
    void switchKLineCycle() override;
    // "30" to "39": a cycle; anything else is ignored.
    void quickKeyFromSuper(const QString& code) override;
    // F5: intraday to the stored cycle's K-line, anything else to intraday.
    void switchFenShiKLine() override;

    // The ex-rights control's toggle part and arrow part.
    void switchEX_RightState();
    void EX_RightSubMenuClick();
    bool handlesExRightSubMenuItemSelected() const override { return true; }
    void exRightSubMenuItemSelected(qint64 row) override;
    ExRightSubMenuViewController* exRightSubMenuVC() const;
    // In a K-line mode only.
    void shortcutKeyToQianFuQuan() override;
    void shortcutKeyToHouFuQuan() override;
    // Stored under "ExRightType", written out at once.
    void rememberExRightType(const QString& fragment);
    // The shown bars again with the chart's fragment, keeping the scroll position.
    void upDateExRightKLine();

    // Return, keypad Enter and Space reach the K-line in day K only.
    bool keyDownInMainWindow(QKeyEvent* event) override;
    bool ESCKeyDown() override;
    void upArrowKeyDown() override;
    void downArrowKeyDown() override;
    void leftArrowKeyDown() override;
    void rightArrowKeyDown() override;
    // Over the K-line in a K-line mode only.
    void passScrollingToGeGuWithEvent(const PageInputEvent& event) override;
    void passMagnifyToGeGuWithEvent(const PageInputEvent& event) override;
    // Event time of the last pinch or scroll handed to the K-line.
    double currentTime() const { return m_currentTime; }

    QVButton* companyProfileButton() const override;
    // The web page's address into the web view, the view's holder over the charts.
    void loadWebViewForGeGu(const QString& address);
    // The stock's page: the base, "/" and the percent-encoded code.
    QString companyProfileAddress() const;
    QString diagnosisAddress() const;
    // Once per user: the tip window, closed 5 s later.
    void showHUDTipsWindow();
    QVHUDTipsWindowController* hudTipsWC() const { return m_hudTipsWC.get(); }

    // ---- Outlets and children.
    const FamilyPageOutlets& outlets();
    const FamilyMenuOutlets& menu() { return outlets().menu; }
    // As loaded: empty before the view is.
    const FamilyMenuOutlets& menu() const { return m_outlets.menu; }
    PageChartHeader* fenShiTitleView() const { return m_fenShiTitleView.get(); }
    PageIntradayChart* fenshiView() const;
    PageKLineChart* klineView() const;
    FenShiCurveStateViewController* fenShiStateControlVC() const { return m_fenShiStateControlVC.get(); }
    KLineCurveStateControlViewController* kLineStateControlVC() const { return m_kLineStateControlVC.get(); }
    RelativeControlViewController* relativeControlVC() const { return m_relativeControlVC.get(); }
    PageNewsList* relativeNewsVC() const { return m_relativeNewsVC.get(); }
    PageRelatedQuotes* guanLianBaoJiaVC() const { return m_guanLianBaoJiaVC.get(); }
    RightColumnHolderController* rightColumnHolder() const { return m_holder.get(); }
    PageTopPanel* topPanel() const { return m_topPanel.get(); }
    PageTickList* tickList() const { return m_tickList.get(); }
    const QVariantList& titleDataArray() const { return m_titleDataArray; }
    bool shouldReloadGuanLianBaoJiaTable() const { return m_shouldReloadGuanLianBaoJiaTable; }

    // ---- Start-up and forum page shared by the families (FamilyPageContainerStartup.cpp).
    // Title data of the shown stock to the header and the K-line chart; another stock's is dropped.
    void updateFenShiKLineTitle(const Notification& notification) override;
    // The program's children every family has; a family adds its panels and related quotes.
    static FamilyPageChildren familyProgramChildren();
    // Toggle faces, borders and colours of the panes, and rightDeltaX from the column's slot.
    virtual void initSelfObjects();
    // The top panel's forum button: the stock shown at the click, in the forum window.
    void openForumPage();
    // Made at the first forum page.
    WebWindow* forumWindow() const;

protected:
    // Parts without children take the family's program children.
    FamilyPageContainerController(EnvironmentVariablesManager::Kind cycleKind, const FamilyPageParts& parts,
                                  FamilyPageChildren (*programChildren)(), std::initializer_list<LackedChild> lacked,
                                  QObject* parent, NotificationCenter* center);

    QWidget* loadView() override;
    // The parts' layout, else the family's layout resource under the class's name: the view with
    // its outlets filled in.
    virtual QWidget* buildLayout(FamilyPageOutlets& outlets);
    virtual FamilyPageContainerLayout::Geometry layoutGeometry() const { return FamilyPageContainerLayout::standard(); }
    virtual FamilyPageContainerLayout::Menu layoutMenu() const { return FamilyPageContainerLayout::Menu::Charts; }

    // Page-update steps a family fills in.
    virtual void changeViewStateToGeGu();
    // The chart of the mode shown follows the stock, or its web page.
    virtual void updateMainDataWithSecondMenuState();
    virtual void showOrHideExRightBtn();
    bool isKLineMode() const;
    // Web modes replace the charts (company profile, diagnosis).
    bool isWebMode() const;
    QWidget* webWidget() const { return m_webWidget; }

    // Start-up steps: each child made once and placed in its slot.
    void placeHeader();
    void makeCharts(int intradayInstanceId);
    void makeStateBars();
    void placeSwitchBar();
    void placeBottomPane();
    // The holder, the top panel and the tick list; a family with another bottom panel places
    // that one instead.
    virtual void placeRightColumnPanels();
    // The stock's identity from a top panel's title notification, for the shown code: kept and
    // handed to the K-line chart.
    void takeTitleData(const QVariantList& identity);
    void setRightDeltaX(double delta) { m_rightDeltaX = delta; }
    // The chart into the chart slot, following its size.
    void placeChartInSlot(PageChart* chart);
    bool isNewsListVisible() const;
    bool isRelatedQuotesVisible() const;
    MacDataService& dataService() const { return *m_dataService; }
    const FamilyPageChildren& childFactory() const { return m_children; }
    const Endpoints& endpoints() const { return *m_endpoints; }
    // Whether the K-line of that stock type shows the ex-rights control (A shares: type 0).
    virtual bool showsExRightsFor(int stockType) const { return stockType == 0; }
    bool showsExRightsForShownStock() const;
    // The web view and its holder go; the holder would take the charts' pointer events.
    void hideWebPage();

    // ---- Start-up steps and traits shared by the families (FamilyPageContainerStartup.cpp).
    // How far the statistics table moves the seam between the right column's panels.
    virtual double statisticsStep() const { return PageContainerPanes::StatisticsStep; }
    // The top panel's statistics click and forum button; both hold the container weakly.
    virtual void connectTopPanel();
    // The header, both charts and their state bars, each made once, the bars' switches bound (the
    // K-line bar's ex-rights segments only where the family has ex-rights); no stock yet is the
    // empty one.
    void initChartChildren(int intradayInstanceId);
    // The chart children, the switch bar, the bottom pane and the right column, then the intraday
    // mode.
    void initFamilyChildren(int intradayInstanceId);
    // Wheel events over the web page's holder stop there and never scroll the page.
    void interdictWheelOverWebPage();
    void setUpdateSelfStockButtonEnabled(bool enabled);

    // ---- Hooks of the US page (MeiGuPageContainerController).
    // The view the right column's holder goes into.
    virtual QWidget* rightColumnHost();
    // Whether start-up turns a missing code and market into the empty text.
    virtual bool startsWithEmptyStock() const { return true; }
    // The top panel's part of a page update: cancelled, off the data service, reset (where the
    // family resets it), asked.
    void reloadTopPanel();
    // Whether a page update resets the top panel before its request.
    virtual bool resetsTopPanelOnUpdate() const { return true; }
    // Whether the tick list is a plain one (the HK and US lists): a page update hands it the stock
    // after its cancel and neither resets it (its request clears its rows) nor shows its capital
    // flow.
    virtual bool hasPlainTickList() const { return false; }

    // ---- Traits of the index-futures family; the defaults are the A-share page's.
    // The top slot's height above which the statistics table counts as expanded.
    virtual double statisticsCollapsedAbove() const { return PageContainerPanes::StatisticsCollapsedAbove; }
    // Whether the tick list also scrolls to its last row after the statistics table expands.
    virtual bool scrollsTicksAfterStatisticsExpand() const { return true; }
    // Whether the family has the ex-rights choice at all: without it the K-line bar's ex-rights
    // control neither shows (its indicator switch takes the place) nor calls the container, and
    // the shortcuts do nothing.
    virtual bool hasExRights() const { return true; }
    // Whether the top panel's forum button opens the forum page.
    virtual bool opensForumPage() const { return true; }
    // Whether the state strip gets the page's strip colour (else it keeps its layout's).
    virtual bool paintsStateStrip() const { return true; }
    // Whether a theme change reaches the right column's panels (the charts always get it).
    virtual bool passesThemeToPanels() const { return true; }

    // ---- Traits of the bottom pane where the news list is its only view (the US, index-futures,
    // index, HK and sector pages); the defaults are the A-share page's.
    // Whether the news list is the bottom pane's only view: the news tab is then selected whenever
    // the pane is open (a press on it selecting nothing), and a page update hides the
    // related-quotes tab and shows the news list alone.
    virtual bool newsListOnly() const { return false; }
    // Whether a page update enables the top panel's self-stock button before the panel's state
    // of the new stock (else it stays disabled until then).
    virtual bool enablesSelfStockButtonOnUpdate() const { return true; }
    // Whether the news list made at start-up shows its table alone, at full width.
    virtual bool hidesNewsListRightView() const { return false; }

    // ---- Traits of the index and sector pages.
    // Whether a web page leaves the chart title strip as it is (else the strip hides).
    virtual bool keepsTitleStripForWebPage() const { return false; }
    // Whether a K-line mode asks for bars only with both a code and a market (else either will do).
    virtual bool kLineNeedsCodeAndMarket() const { return true; }

    // ---- Families with a right column but no bottom pane (the HK and major-index page).
    // Whether the right column makes the state strip as wide as the bottom pane (else the strip
    // widens by itself).
    virtual bool stateStripFollowsBottomPane() const { return true; }
    // The holder and the top panel as for every family, and below them the family's own bottom
    // panel (one that is no tick list), each made once.
    template <typename Bottom, typename MakeBottom>
    void placeRightColumnPanels(std::unique_ptr<Bottom>& bottom, MakeBottom makeBottom)
    {
        if (m_children.makeHolder && m_children.makeTopPanel)
            placeRightColumn(m_outlets.rightBottomView, m_holder, m_children.makeHolder, m_topPanel,
                             m_children.makeTopPanel, bottom, std::move(makeBottom));
    }

private:
    // A menu may be calling its container from its own selection: it goes once that returns.
    template <typename Menu>
    static void dropMenu(QPointer<Menu>& menu)
    {
        if (menu)
            menu->deleteLater();
        menu.clear();
    }
    void removeFromDataService(ReceiveDispatchData* requester);
    void showNewsAlone();
    // The code, the market and the stock's identity, before the K-line asks for bars.
    void pointKLineAtStock(PageKLineChart& chart) const;
    void openNewWindowInBrowser(const QUrl& address);
    void selectSwitchButtonForPane(QObject* sender);
    void movePanes(const std::function<void(PageContainerPanes&)>& move);
    void moveForWebPage(const std::function<void(PageContainerPanes&)>& move);
    void applyPanes(const PageContainerPanes& panes, const PageContainerPaneFrames& before);
    void applyFaces(const PageContainerPanes& panes);
    PageContainerPanes currentPanes() const;
    void runAnimationGroup(std::function<void()> completion);
    void applyTheme(void (PageTopPanel::*panel)(), void (PageTickList::*ticks)(), void (PageChart::*chart)());
    // Cycles, ex-rights, keys, gestures and web pages.
    bool isKLineButton(const QObject* item) const;
    void showChartMode(QObject* item, PageChart* shown, PageChart* hidden);
    void swipeCross(void (PageChart::*step)());
    void showMenu(Popover& popover, ViewController* content, QWidget* anchor);
    void takeExRightRow(qsizetype row);
    void switchExRightFrom(qsizetype row);
    bool isPointerOverKLine(const PageInputEvent& event) const;
    void showWebPage(QObject* sender, QVButton* button, const QString& address);
    void placeWebViewHolder();
    Popover& submenuPopover();
    Popover& exRightSubmenuPopover();
    // For families without ex-rights: the K-line bar's control goes once the bar is placed.
    void hideExRightControl(QWidget* placed);

    EnvironmentVariablesManager::Kind m_cycleKind;
    FamilyPageChildren m_children;
    std::function<QWidget*(FamilyPageOutlets&)> m_layout;
    MacDataService* m_dataService;
    EnvironmentVariablesManager* m_cycles;
    FamilyPageOutlets m_outlets;

    std::unique_ptr<PageChartHeader> m_fenShiTitleView;
    PageIntradayChart* m_fenshiView = nullptr;
    QPointer<QWidget> m_fenshiWidget;
    PageKLineChart* m_klineView = nullptr;
    QPointer<QWidget> m_klineWidget;
    std::unique_ptr<FenShiCurveStateViewController> m_fenShiStateControlVC;
    std::unique_ptr<KLineCurveStateControlViewController> m_kLineStateControlVC;
    std::unique_ptr<RelativeControlViewController> m_relativeControlVC;
    std::unique_ptr<PageNewsList> m_relativeNewsVC;
    std::unique_ptr<PageRelatedQuotes> m_guanLianBaoJiaVC;
    std::unique_ptr<RightColumnHolderController> m_holder;
    std::unique_ptr<PageTopPanel> m_topPanel;
    std::unique_ptr<PageTickList> m_tickList;
    EmbeddedWebView* m_webViewForGeGu = nullptr;
    QPointer<QWidget> m_webWidget;

    QVariantList m_titleDataArray;
    double m_rightDeltaX = 0;
    bool m_isDuringAnimation = false;
    bool m_shouldReloadGuanLianBaoJiaTable = false;
    QString m_savedRightToggleImage;
    QString m_savedBottomToggleImage;

    // Cycles, ex-rights, keys, gestures and web pages.
    UserDefaults* m_defaults;
    TimerFactory* m_timers;
    const Endpoints* m_endpoints;
    QPointer<WebWindow> m_forumWindow;
    std::unique_ptr<Popover> m_submenuPopover;
    QPointer<GeguSubMenuViewController> m_subMenuPopOverVC;
    std::unique_ptr<Popover> m_exRightSubmenuPopover;
    QPointer<ExRightSubMenuViewController> m_exRightSubMenuVC;
    std::unique_ptr<QVHUDTipsWindowController> m_hudTipsWC;
    double m_currentTime = 0;
};
