#pragma once

#include "Deep_Layer/ReceiveDispatchData.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/Drawing/CurveObject.h"
#include "GUI_Layer/Drawing/KLineRequestModule.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageKLineChart.h"
#include "GUI_Layer/WindowController/KLineSettingDelegate.h"

#include <QString>
#include <QVariantList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class KLinePlotItem;
class KLineViewModel;
class MacDataService;
class ModalRunner;
class QKeyEvent;
class QMenu;
class QPushButton;
class QVKLineSettingWindowController;
class QuoteLoginService;
class SelfStockStore;
class TimerFactory;

// The candlestick chart of one stock and cycle: shows the bars its request module loads,
// asks it for older bars as the user zooms out or scrolls back, and hands the view model's
// series to its plot item as curves.
//
// A host sets stockCode, market, the flags and instanceId (1045 unless set; refreshes go
// under instanceId + 1), then calls requestData with a cycle (5 day, 11 week, 12 month,
// 13 quarter, 14 year, 15 to 19 one to sixty minutes; other cycles send nothing). The view is
// the receiver of its requests, so a host takes it off the data service by itself; its
// request module (KLineRequestModule) decides what is sent and taken. Destroying the view
// takes it off the data service, stops the refresh and sends nothing.
//
// The user works the chart through the page's keys, the pointer (moves, presses, a context
// menu that adds the stock to or removes it from the self stocks) and the two setting
// buttons of the plot item, which open the moving-average settings window modally; the
// window's changes redraw the chart at once.
//
// The class is spread over four sources: this one's (host interface, plot item),
// KlineGraphViewZoom.cpp (zoom levels, paging and scrolling), KlineGraphViewCurves.cpp
// (curves and the indicator panel) and KlineGraphViewInput.cpp (keys, pointer, context
// menu and settings). Main thread only.
class KlineGraphView : public QVBaseView,
                       public ReceiveDispatchData,
                       public PageKLineChart,
                       public KLineSettingDelegate,
                       private KLineRequestModule::Host
{
    Q_OBJECT

public:
    static constexpr std::uint64_t DefaultLevel = 5;
    static constexpr std::uint64_t LevelCount = 11;

    // Null services mean the shared ones.
    explicit KlineGraphView(QWidget* parent = nullptr, MacDataService* dataService = nullptr,
                            QuoteLoginService* login = nullptr, TimerFactory* timers = nullptr,
                            SelfStockStore* selfStock = nullptr, ModalRunner* modalRunner = nullptr);
    ~KlineGraphView() override;

    // Host properties. Flags are copied into the plot item when it is installed.
    QString stockCode() const { return m_requests.stockCode(); }
    void setStockCode(const QString& code) override { m_requests.setStockCode(code); }
    QString market() const { return m_requests.market(); }
    void setMarket(const QString& market) override { m_requests.setMarket(market); }
    // "", "fuquan=Q" or "fuquan=B"; read from the user default "ExRightType" at creation.
    QString exRightStateStr() const override { return m_requests.exRightStateStr(); }
    void setExRightStateStr(const QString& state) override { m_requests.setExRightStateStr(state); }
    const QVariantList& titleDataArray() const { return m_titleDataArray; }
    // A different array goes to the plot item and redraws the price title row.
    void setTitleDataArray(const QVariantList& titles) override;
    bool showCrossLine() const override { return m_showCrossLine; }
    void setShowCrossLine(bool show) override { m_showCrossLine = show; }
    bool showFloatBox() const { return m_showFloatBox; }
    void setShowFloatBox(bool show) override { m_showFloatBox = show; }
    bool disableKLineSettingBtn() const { return m_disableKLineSettingBtn; }
    void setDisableKLineSettingBtn(bool disable) { m_disableKLineSettingBtn = disable; }
    bool disableKLineIndexTitle() const { return m_disableKLineIndexTitle; }
    void setDisableKLineIndexTitle(bool disable) { m_disableKLineIndexTitle = disable; }

    // State.
    std::uint64_t currentKLineCycleType() const { return m_requests.currentKLineCycleType(); }
    std::uint64_t currentLevel() const { return m_currentLevel; }
    void setCurrentLevel(std::uint64_t level) { m_currentLevel = level; }
    std::uint64_t accumulateStepSize() const { return m_accumulateStepSize; }
    void setAccumulateStepSize(std::uint64_t step) { m_accumulateStepSize = step; }
    std::uint64_t localDataCount() const { return m_requests.localDataCount(); }
    std::uint64_t requireDataCount() const { return m_requests.requireDataCount(); }
    void setRequireDataCount(std::uint64_t count) { m_requests.setRequireDataCount(count); }
    bool isKLineDataAllPulled() const { return m_requests.isKLineDataAllPulled(); }
    void setIsKLineDataAllPulled(bool pulled) { m_requests.setIsKLineDataAllPulled(pulled); }
    bool isFirstRequest() const { return m_requests.isFirstRequest(); }
    bool canRequestRequiredDataFlag() const { return m_requests.canRequestRequiredDataFlag(); }
    // True once a reply has been taken since the last reset; hosts cancel pushes only then.
    bool kLineHasData() const { return m_requests.kLineHasData(); }
    bool isIndexGraphHidden() const override { return m_isIndexGraphHidden; }
    KLineViewModel* viewModel() const { return m_requests.viewModel(); }
    KLinePlotItem* plotItem() const { return m_plotItem.get(); }
    const std::vector<CurveObject>& curvesMArray() const { return m_curvesMArray; }
    bool isRefreshRunning() const { return m_requests.isRefreshRunning(); }

    // ---- Requests ----
    // The newest 399 bars of the cycle, from scratch (level 5, step size 1, no scroll).
    QWidget* chartView() override { return this; }
    ReceiveDispatchData* dataRequester() override { return this; }
    void requestData(std::uint64_t cycle) override;
    // The cycle again after an ex-rights change, as many bars as were loaded; level, step
    // size and scroll offset stay.
    void requestExRight(std::uint64_t cycle) override;
    // requireDataCount bars older than the earliest loaded one; one at a time.
    void requestRequiredData() { m_requests.requestRequiredData(); }
    void order() override { m_requests.order(); }
    // Cancels the pushes and stops the refresh.
    void deleteOrder() override { m_requests.deleteOrder(); }
    void replacePushWithRequest() { m_requests.replacePushWithRequest(); }
    void resetProperties();

    // ---- Replies (handled by the request module) ----
    void receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model) override;
    bool handlesFailures() const override { return true; }
    void failToReceiveStuffData(long instanceId) override;

    // ---- Zoom and scrolling ----
    // Level 0 counts as 1, levels above 11 as 11.
    static double barWidthForCurrentLevel(std::uint64_t level);
    static double barIntervalForCurrentLevel(std::uint64_t level);
    // Bar slots of the price graph's plot area; 0 without a plot item or graph.
    std::int64_t calculateBarCountWithBarWidth(double barWidth, double barInterval) const;
    void calculateKLinePlotItemState();
    void zoomInKLine() override;
    void zoomOutKLine() override;
    void newChangeScaleRuleToBig();
    void newChangeScaleRuleToSmall();
    // Negative steps go toward older bars; past the first loaded bar 400 older ones are asked for.
    void moveKLineWithSteps(std::int32_t steps) override;

    // ---- Curves and the indicator panel ----
    void makeCurves();
    void makeOHLCAndMACurves();
    void makeVolumeAndMACurves();
    void makeMACDCurves();
    void makeKDJCurves();
    void makeRSICurves();
    void makeBOLLCurves();
    void makeCCICurves();
    // Replaces the curve of the same identifier (which moves to the end) or appends it.
    void addCurveObject(const CurveObject& curve);
    // 0 MACD, 1 KDJ, 2 RSI, 3 BOLL, 4 CCI; other ids do nothing.
    void showIndexWithIdentifier(int identifier) override;
    void MACDDataIsRequired();
    void KDJDataIsRequired();
    void RSIDataIsRequired();
    void BOLLDataIsRequired();
    void CCIDataIsRequired();
    void setIndexViewHidden(bool hidden) override;

    // ---- Plot item ----
    // Installs the item (a new KLinePlotItem when null) with the view's flags, as on first
    // show.
    void installPlotItem(std::unique_ptr<KLinePlotItem> item = nullptr);
    // Installs an item (null: none), killing the old one's graphs; the indicator panel
    // starts hidden.
    void resetPlotItem(std::unique_ptr<KLinePlotItem> item);
    void KLineViewFrameDidChanged();
    void resetThemeToWhite() override;
    void resetThemeToBlack() override;

    // ---- Keys and crosshair (KlineGraphViewInput.cpp) ----
    // Space, Return and keypad Enter answer the plot item's history pop-up (false without a
    // crosshair or a plot item); any other key is left to the page (false).
    bool keyDownInGeGuController(const QKeyEvent* event) override;
    // True when a crosshair was hidden; false without a plot item.
    bool escToCancelCross() override;
    void swipeCrossToLeft() override;
    void swipeCrossToRight() override;

    // ---- Context menu ----
    // One item: "删除自选" for a self stock, "加入自选" otherwise; the item does what it says.
    std::unique_ptr<QMenu> contextMenu();

    // ---- Moving-average settings ----
    // The plot item's two setting buttons open the settings window (tag 0 price, 1 volume).
    void addActionForSettingBtns();
    void kLineSettingBtnClicked(QPushButton* button);
    // Makes the window on first use, shows the pane of the type and runs the window modally.
    void showKLineSettingWindow(std::uint64_t settingType);
    QVKLineSettingWindowController* kLineSettingWC() const { return m_kLineSettingWC.get(); }
    // A changed period is recomputed here, a reset restyles and recomputes its group, every
    // other change goes to the plot item; the chart redraws each time.
    void KLineSettingCallBack(const QString& key, std::uint64_t index, const QVariant& value,
                              std::uint64_t indexSettingType) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // KLineRequestModule::Host
    long requestInstanceId() const override { return instanceId(); }
    std::uint64_t zoomLevel() const override { return m_currentLevel; }
    bool isScrolledAway() const override;
    void barsDidChange() override;
    void barsDidEmpty() override;

    void redraw();
    // The graphs' pointer events reach the view too; the view tracks the pointer.
    void addMyTrackingArea();
    void mouseDown();
    void rightMouseUp(const QPoint& globalPosition);
    QString stockKey() const { return market() + stockCode(); }
    void redrawCurves();
    void setPlotStateForCurrentLevel(std::uint64_t stepSize);
    void requestMoreBars();
    void addLine(const QString& identifier, std::int64_t position, const std::optional<std::vector<CurvePoint>>& data,
                 const std::optional<CurveProperty>& style);
    void addBars(const QString& identifier, std::int64_t position, const std::optional<std::vector<CurvePoint>>& data);
    void addTradingRange(const QString& identifier, std::int64_t position);

    QVariantList m_titleDataArray;
    bool m_showCrossLine = false;
    bool m_showFloatBox = false;
    bool m_disableKLineSettingBtn = false;
    bool m_disableKLineIndexTitle = false;
    std::uint64_t m_currentLevel = DefaultLevel;
    std::uint64_t m_accumulateStepSize = 1;
    bool m_isIndexGraphHidden = false;
    // Resizes recompute the plot state only once a reply has been drawn.
    bool m_postsFrameChanges = false;
    SelfStockStore* m_selfStock;
    ModalRunner* m_modalRunner;
    std::unique_ptr<KLinePlotItem> m_plotItem;
    std::vector<CurveObject> m_curvesMArray;
    std::unique_ptr<QVKLineSettingWindowController> m_kLineSettingWC;
    // Last, so that it goes first: no reply or refresh reaches a view being torn down.
    KLineRequestModule m_requests;
};
