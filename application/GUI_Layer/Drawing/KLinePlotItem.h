#pragma once

#include "GUI_Layer/Drawing/ThreePanePlotItem.h"
#include "Platform/ChartRange.h"

#include <QDateTime>
#include <QPointF>
#include <QVariantList>
#include <QVariantMap>

#include <array>
#include <functional>
#include <optional>
#include <utility>

class ChartAnnotation;
class ChartBarPlot;
class ChartLinePlot;
class ChartPlotSpace;
class ChartTradingRangePlot;
class EnvironmentVariablesManager;
class NotificationCenter;
class QObject;
class QuoteLoginService;
struct KLineMASettings;
class QPushButton;

// The drawing item of the candlestick chart: three graphs (price, volume, indicator) fed by
// the curve list the chart view hands over, and the values its read-outs, title rows and
// axis labels show for any bar index.
//
// The class is spread over several sources: this one's (data model, curve binding),
// KLinePlotItemValues.cpp (value lookups and units), KLinePlotItemBarRules.cpp (bar
// colours and visibility rules), KLinePlotItemLayout.cpp (graphs, window, extremes,
// axes and the reload sequence), KLinePlotItemPlots.cpp (plots and their data source) and
// KLinePlotItemTicks.cpp (tick and label tables), KLinePlotItemIndicators.cpp (indicator
// panel, plot visibility, title data), KLinePlotItemPopUp.cpp (history pop-up and
// notifications), KLinePlotItemMASettings.cpp (moving-average setting
// reactions), KLinePlotItemMarkers.cpp (extreme markers), KLinePlotItemAxisLabels.cpp
// (axis labels), KLinePlotItemCrosshair.cpp (crosshair lines, read-out, floating box and
// title rows) and KLinePlotItemPointer.cpp (pointer, clicks, keyboard steps and the
// conversions onto the screen).
//
// Value texts: "" when the series has no value for the bar, "--" when a per-bar lookup's
// index lies outside the price records. Numbers print in their shortest round-trip form.
// Main thread only.
class KLinePlotItem : public ThreePanePlotItem
{
public:
    using Bars = std::vector<CurveBar>;

    // The indicator shown in the indicator graph; the hosts number CCI 4, the item 5.
    enum IndexType : std::uint64_t { MACD = 0, KDJ = 1, RSI = 2, BOLL = 3, CCI = 5 };

    // The line series bound from the curve list by identifier.
    enum Line {
        MA1, MA2, MA3, MA4, MA5, MA6, MA7, MA8,
        VOLMA1, VOLMA2, VOLMA3, VOLMA4, VOLMA5,
        MACD_MACD, MACD_DIFF, MACD_DEA,
        KDJ_K, KDJ_D, KDJ_J,
        RSI_RSI6, RSI_RSI12, RSI_RSI24,
        BOLL_MID, BOLL_UPPER, BOLL_LOWER,
        CCI_CCI,
        LineCount
    };

    // The environment (fallback of the cycle) and the notification centre default to the
    // shared instances.
    explicit KLinePlotItem(EnvironmentVariablesManager* environment = nullptr,
                           NotificationCenter* notifications = nullptr);
    ~KLinePlotItem() override;

    // Observes "closeHistoryFSNotificationAndChangeFlag" from any sender, as long as the
    // item lives.
    void addNotifications();
    void setLoginService(QuoteLoginService* login);

    // Stock.
    QString stockCode() const { return m_stockCode; }
    void setStockCode(const QString& code) { m_stockCode = code; }
    const QVariantList& titleDataArray() const { return m_titleDataArray; }
    void setTitleDataArray(const QVariantList& titles) { m_titleDataArray = titles; }
    // The cycle of the chart that owns the item; until one is set the environment's cycle
    // of the market's kind stands in.
    void setKLineCycleType(quint64 cycle) { m_kLineCycleType = cycle; }
    quint64 kLineCycleType() const;

    // The series bound from the curves.
    // Refills the series from the curve list by identifier (unknown ones are skipped) and
    // lowers existBarCount to the number of price records.
    void setProperties();
    const std::optional<Bars>& ohlcData() const { return m_ohlcData; }
    const std::optional<Series>& volumeData() const { return m_volumeData; }
    const std::optional<Series>& lineData(Line line) const { return m_lines[line]; }
    static QString identifierOfLine(Line line);
    const Series& huanShouLvData() const { return m_huanShouLvData; }
    void setHuanShouLvData(const Series& data) { m_huanShouLvData = data; }

    // Window of bars.
    double barWidth() const { return m_barWidth; }
    double barInterval() const { return m_barInterval; }
    std::int64_t visibleBarCount() const { return m_visibleBarCount; }
    void setVisibleBarCount(std::int64_t count) { m_visibleBarCount = count; }
    std::int64_t existBarCount() const { return m_existBarCount; }
    void setExistBarCount(std::int64_t count) { m_existBarCount = count; }
    std::int64_t start() const { return m_start; }
    void setStart(std::int64_t start) { m_start = start; }
    std::int32_t moveCount() const { return m_moveCount; }
    void setMoveCount(std::int32_t count) { m_moveCount = count; }
    double xxias_length() const { return m_xxias_length; }
    void setXxias_length(double length) { m_xxias_length = length; }

    // Scales.
    void setYxias_max(double value) { m_yxias_max = value; }
    void setYxias_min(double value) { m_yxias_min = value; }
    std::int64_t ystepCount() const { return m_ystepCount; }
    void setYstepCount(std::int64_t count) { m_ystepCount = count; }
    void setQuota_yxias_max(double value) { m_quota_yxias_max = value; }
    std::int64_t quotaSapLineCount() const { return m_quotaSapLineCount; }
    void setQuotaSapLineCount(std::int64_t count) { m_quotaSapLineCount = count; }
    IndexType indexType() const { return m_indexType; }
    void setIndexType(IndexType type) { m_indexType = type; }
    double index_kdj_yxias_max() const { return m_index_kdj_yxias_max; }
    void setIndex_kdj_yxias_max(double value) { m_index_kdj_yxias_max = value; }
    double index_kdj_yxias_min() const { return m_index_kdj_yxias_min; }
    void setIndex_kdj_yxias_min(double value) { m_index_kdj_yxias_min = value; }
    double index_rsi_yxias_max() const { return m_index_rsi_yxias_max; }
    void setIndex_rsi_yxias_max(double value) { m_index_rsi_yxias_max = value; }
    double index_rsi_yxias_min() const { return m_index_rsi_yxias_min; }
    void setIndex_rsi_yxias_min(double value) { m_index_rsi_yxias_min = value; }

    // Host flags.
    bool disableAllSettingBtn() const { return m_disableAllSettingBtn; }
    void setDisableAllSettingBtn(bool disable) { m_disableAllSettingBtn = disable; }
    bool disableAllIndexTitle() const { return m_disableAllIndexTitle; }
    void setDisableAllIndexTitle(bool disable) { m_disableAllIndexTitle = disable; }

    // Hosting views of the price, volume and indicator graphs.
    void setPlotView(ChartHostView* view);
    void setQuotaView(ChartHostView* view);
    void setIndexView(ChartHostView* view);

    // Colour of the title rows.
    QColor indicatorTitleColor() const { return m_indicatorTitleColor; }

    // ---- Layout ----
    // The zoom state: bar width and gap in points, bar slots. Three bars fewer than slots
    // are drawn; with graphs the window returns to the newest bars.
    void setKLinePlotItemStateWithBarWidth(double barWidth, double barInterval, std::int64_t barCount);
    // Back to the newest bars.
    void resetProperties();
    // Scrolls by whole bars (negative toward older ones) and redraws; a step past the first
    // loaded bar moves nothing and calls requestMore instead (KLinePlotItemScrolling.cpp).
    // Virtual so that tests can keep the callback.
    virtual void moveKLineWithSteps(std::int32_t steps, const std::function<void()>& requestMore);
    // Three hosting views (price half, volume and indicator a quarter each, resizing with
    // the view), their graphs, and the setting buttons unless disabled.
    void renderInGraphHostingView(ChartHostView* hostingView, std::optional<ChartTheme> theme, bool animated) override;
    void renderPlotViewPlotInHostingView(ChartHostView* hostingView, std::optional<ChartTheme> theme);
    void renderQuotaViewInHostingView(ChartHostView* hostingView, std::optional<ChartTheme> theme);
    void renderIndexViewInHostingView(ChartHostView* hostingView, std::optional<ChartTheme> theme);
    void addKLineMASettingBtn();
    void addKLineVOLMASettingBtn();
    // Bind the curves, place the window, scan its extremes, then the label passes.
    void generateData() override;
    // Nothing before the first render.
    void calculateVisibleCount();
    // Over start ... start + existBarCount. Without candles the window is empty and the price
    // range stands at 0 ... 10; a window past the records keeps every range.
    void calcuMaxMinValue();
    void setDefaultValue();
    void reloadData() override;
    void resetaxis(ChartGraph* graph);
    void resetXaxis(ChartGraph* graph);
    void resetYaxis(ChartGraph* graph);
    void resetYRightaxis(ChartGraph* graph);
    void resetQuotaYaxis(ChartGraph* graph);
    void resetIndexYaxis(ChartGraph* graph);
    void resetCrossRange(ChartGraph* graph);
    void resetPlotBaseValue(ChartGraph* graph);
    // The newest bar's title row, unless a crosshair is drawn.
    void initOHLCTitle(ChartGraph* graph);
    void initVolumeTitle(ChartGraph* graph);
    void initIndexTitle(ChartGraph* graph);
    void killGraph() override;

    // ---- Plots and their data source ----
    // The plots of the curve list, made once into the graphs of the curves' positions;
    // later calls restyle the price lines. Virtual so that tests can watch the reloads.
    virtual void addPlotToGraph();
    // Width, colour and visibility of the price lines from their descriptions.
    void resetCurvesProperty();
    // Candle bodies, bar ticks, volume and MACD bars follow the zoom state.
    void resetCurvesWidths();
    ChartTradingRangePlot* ohlcPlot() const { return m_ohlcPlot; }
    ChartTradingRangePlot* bollOHLCPlot() const { return m_bollOHLCPlot; }
    ChartBarPlot* volumePlot() const { return m_volumePlot; }
    ChartBarPlot* macd_macdPlot() const { return m_macd_macdPlot; }
    // A plot shows the window's records: candles at start + 1 ... start + existBarCount
    // (0 ... existBarCount - 1 from start 0), lines that start later from their first
    // point, every plot up to the newest candle shown.
    qsizetype numberOfRecords(const ChartPlot& plot) override;
    std::optional<double> numberForPlot(const ChartPlot& plot, int field, qsizetype recordIndex) override;
    std::optional<QColor> barFillForBarPlot(const ChartBarPlot& plot, qsizetype recordIndex) override;
    // The position of the first candle shown.
    std::int64_t firstShownPosition() const;

    // ---- Ticks and labels ----
    // The largest 1, 2 or 5 times a power of ten not above v; 0 for a v that is not positive.
    static double selectYWithOriginY(double v);
    void calculateOHLCY();
    void calculateVolumeY();
    void calculateIndexY();
    // Month labels on the cycles of a day and longer, day changes on the minute cycles.
    void selectXaxisType();
    void calculateXaxis();
    void calculateXaxisMinute();

    // ---- Indicator panel and plot visibility ----
    void showIndex_MACD();
    void showIndex_KDJ();
    void showIndex_RSI();
    void showIndex_BOLL();
    void showIndex_CCI();
    void resetAllObjectsForGraph(ChartGraph* graph);

    // ---- Title data (x: a record index); virtual so that tests can watch the title rows ----
    // "Title" and "MA1" ... "MA8" in the market's decimals; "--" for an average without a
    // value at the record.
    virtual std::optional<QVariantMap> getOHLCIndicatorDataWithXPoint(std::int32_t x) const;
    // "Title", "Volume", "Color" (the bar's) and "VOLMA1" ... "VOLMA5" as they read.
    virtual std::optional<QVariantMap> getVolumeIndicatorDataWithXPoint(std::int32_t x) const;
    // The shown indicator's title and values; nothing for an indicator type without one.
    virtual std::optional<QVariantMap> getIndexIndicatorDataWithXPoint(std::int32_t x) const;

    // ---- History pop-up ----
    // With a crosshair drawn: asks for the window and answers true, or, when one was asked
    // for already, clears that flag and answers false. Without a crosshair, false.
    bool popHistoryFenshiWindow();
    // Posts "PopHistoryFenshiGraphNotification" for the bar under the keyboard crosshair or
    // the pointer; nothing when no bar is there.
    void methodToPopHistoryFenshiWindow();
    void closeWindowThenChangeIsHistoryFenShiPoped() { m_isHistoryFenShiPoped = false; }
    bool isHistoryFenShiPoped() const { return m_isHistoryFenShiPoped; }
    void setIsHistoryFenShiPoped(bool poped) { m_isHistoryFenShiPoped = poped; }
    bool isFocusOnKLine() const { return m_isFocusOnKLine; }
    void setIsFocusOnKLine(bool focus) { m_isFocusOnKLine = focus; }
    std::int32_t focusPointXIndex() const { return m_focusPointXIndex; }
    void setFocusPointXIndex(std::int32_t index) { m_focusPointXIndex = index; }

    // ---- Moving-average setting reactions ----
    // Type 0 the price averages, 1 the volume averages; others are ignored.
    void kLineSettingFinishedWithKey(const QString& key, std::uint64_t index, const QVariant& value,
                                     std::uint64_t indexSettingType);
    void OHLCMASettingFinishedWithKey(const QString& key, std::uint64_t index, const QVariant& value);
    void VOLMASettingFinishedWithKey(const QString& key, std::uint64_t index, const QVariant& value);
    // Flags, widths and colours onto the lines, each walk stopping at its array's end or
    // the first missing line; nothing reloads.
    void factoryResetOHLCMASetting(const KLineMASettings& settings);
    void factoryResetVOLMASetting(const KLineMASettings& settings);
    void factoryResetScatterLineHidden(const QList<int>& flags, const QStringList& identifiers);
    void factoryResetScatterLineBorder(const QList<int>& widths, const QStringList& identifiers);
    void factoryResetScatterLineColor(const QList<QColor>& colours, const QStringList& identifiers);

    // ---- Markers of the highest high and lowest low in view ----
    // Both markers follow the window's extremes at each reload; while the window has no
    // price record both are hidden. Virtual so that tests can watch the reloads.
    virtual void showYMaxYMinInGraph(ChartGraph* graph, ChartPlotSpace* space);
    // Makes the marker on first use, then moves and re-texts it. The anchor is (bar index,
    // price) in the graph's default plot space; side 1 sets the text right of it, 0 left.
    void showYMaxAnnotation(ChartGraph* graph, const QPointF& anchor, const QString& text, std::int32_t side);
    void showYMinAnnotation(ChartGraph* graph, const QPointF& anchor, const QString& text, std::int32_t side);
    const std::shared_ptr<ChartAnnotation>& yMaxAnnotation() const { return m_yMaxAnnotation; }
    const std::shared_ptr<ChartAnnotation>& yMinAnnotation() const { return m_yMinAnnotation; }

    // ---- Axis labels (the axes' delegate) ----
    // Vertical axes lose their labels; horizontal ones keep theirs.
    void axisWillRelabelMajorTicks(ChartAxis& axis, const std::set<double>& majorTickLocations) override;
    // Labels from the label tables: value axes with the shifts that keep their end labels
    // inside the graph, dates under the lowest graph shown. Other axes are left alone.
    void axisWillRelabelMinorTicks(ChartAxis& axis, const std::set<double>& minorTickLocations) override;

    // ---- Crosshair, read-out, floating box and title rows (x: a bar index) ----
    // Both lines at (x, y) clamped into the crosshair spaces: the vertical one in every
    // graph, the horizontal one only in `graph`. Nothing without graphs.
    virtual void drawCrossLine(double x, double y, ChartGraph* graph);
    // Every graph keeps its x, y and right axes only.
    void cancelCrossLine() override;
    // The graph's value labels at the clamped point and the bar's time under the lowest
    // graph. After a key step the labels show the bar's value ("--" without one), else the
    // value at the line.
    void displayPriceAndDataAtPoint(const QPointF& dataPoint, ChartGraph* graph, ChartPlotSpace* space);
    void cancelDisplayPriceAndData() override;
    // The title rows and the floating box for the bar; the box keeps clear of the pointer
    // (`pointerPoint`, price graph points).
    void displayDetailDataAtPoint(const QPointF& pointerPoint, const QPointF& dataPoint, ChartGraph* graph,
                                  ChartPlotSpace* space);
    void showFloatAnnotationInGraph(ChartGraph* graph, const std::optional<QPointF>& anchor, const QVariantMap& data);
    // Nothing while disableAllIndexTitle is set. Virtual so that tests can watch them.
    virtual void resetOHLCIndicatorAnnotationInGraph(ChartGraph* graph, const std::optional<QPointF>& anchor,
                                                     const std::optional<QVariantMap>& data);
    virtual void resetVolumeIndicatorAnnotationInGraph(ChartGraph* graph, const std::optional<QPointF>& anchor,
                                                       const std::optional<QVariantMap>& data);
    virtual void resetIndexIndicatorAnnotationInGraph(ChartGraph* graph, const std::optional<QPointF>& anchor,
                                                      const std::optional<QVariantMap>& data);
    // The box's texts for a bar: "昨收" is the close of the bar before, bar 0's its own.
    QVariantMap floatBoxDataWithXPoint(std::int32_t x, double y) const;
    bool isCrossMovedByKBLeftRight() const { return m_isCrossMovedByKBLeftRight; }
    void setIsCrossMovedByKBLeftRight(bool moved) { m_isCrossMovedByKBLeftRight = moved; }

    // ---- Pointer and keyboard crosshair (points in graph coordinates, y up) ----
    // A move over the chart view (null: the last one stands): the three flags go; with the
    // crosshair on it follows the pointer in the one graph under it.
    virtual void mouseMovedEvent(const QMouseEvent* event);
    // The move handler of a graph's default plot space; answers true.
    bool pointerMovedInPlotSpace(ChartPlotSpace* space, const QMouseEvent* event, const QPointF& graphPoint);
    // A left press in a graph; a double click switches the crosshair, or on the day cycle
    // in the price graph asks for the history window. A press seen before counts once.
    // Answers true.
    bool pointerDownInPlotSpace(ChartPlotSpace* space, const QMouseEvent* event, const QPointF& graphPoint);
    // A candle was clicked: two clicks within 0.4 s on the server clock ask for the history
    // window on the day cycle.
    void barClicked();
    QDateTime clickDate() const { return m_clickDate; }
    // Key steps: -1 one bar left, any other direction one right; at the window's edges the
    // chart scrolls by one bar.
    void resetKLineCrossLinePositionToLeft();
    virtual void resetKLineCrossLinePositionToRight();
    void resetKLineCrossLineWithDirection(int direction);
    // Moves the pointer onto a data point (bar index, value) of the space and draws there.
    void moveCursorCenterTo(ChartPlotSpace* space, const QPointF& dataPoint);
    // A data point in the hosting view's points (y up); nothing without bar slots.
    std::optional<QPointF> convertPointToView(const ChartHostView* view, const QPointF& dataPoint) const;
    // A hosting view's point (y up) on the screen (Qt's global coordinates).
    static QPointF convertPointToWindowWithPoint(const QPointF& viewPoint, const ChartHostView* view);

    // ---- Layout state ----
    bool isWindowEmpty() const { return m_isWindowEmpty; }
    double ohlc_yrange_origin() const { return m_ohlc_yrange_origin; }
    void setOhlc_yrange_origin(double value) { m_ohlc_yrange_origin = value; }
    double ohlc_yrange_length() const { return m_ohlc_yrange_length; }
    void setOhlc_yrange_length(double value) { m_ohlc_yrange_length = value; }
    double ymax_text() const { return m_ymax_text; }
    void setYmax_text(double value) { m_ymax_text = value; }
    double index_boll_yxias_max() const { return m_index_boll_yxias_max; }
    void setIndex_boll_yxias_max(double value) { m_index_boll_yxias_max = value; }
    double index_boll_yxias_min() const { return m_index_boll_yxias_min; }
    void setIndex_boll_yxias_min(double value) { m_index_boll_yxias_min = value; }
    double index_cci_yxias_max() const { return m_index_cci_yxias_max; }
    void setIndex_cci_yxias_max(double value) { m_index_cci_yxias_max = value; }
    double index_cci_yxias_min() const { return m_index_cci_yxias_min; }
    void setIndex_cci_yxias_min(double value) { m_index_cci_yxias_min = value; }
    void setXminorTickLocations(const std::set<double>& locations) { m_xminorTickLocations = locations; }
    void setXlabelTexts(const LabelTable& texts) { m_xlabelTexts = texts; }
    const LabelTable& ylabelTexts() const { return m_ylabelTexts; }
    void setYlabelTexts(const LabelTable& texts) { m_ylabelTexts = texts; }
    void setYlabelTexts_quota(const LabelTable& texts) { m_ylabelTexts_quota = texts; }
    void setYlabelTexts_index(const LabelTable& texts) { m_ylabelTexts_index = texts; }
    QPushButton* kLineMASettingBtn() const;
    QPushButton* kLineVOLMASettingBtn() const;
    void setIsCrossLineWillShow(bool willShow) { m_isCrossLineWillShow = willShow; }

    // ---- Value lookups (x: a bar index) ----
    std::int64_t currentDataCount() const;
    // The times of `length` records from `location`, a position past the end reading the
    // newest and one before the first the first; nothing without price records.
    std::optional<std::vector<double>> getTimeArray(std::int64_t location, std::int64_t length) const;
    // The date number on the cycles of a day and longer, "MM-dd HH:mm" on the minute cycles.
    QString timeWithXPoint(std::int32_t x) const;
    // Field 0 time, 1 open, 2 high, 3 low, 4 close.
    QString ohlcWithXPoint(std::int32_t x, int field) const;
    // The volume's magnitude.
    QString volumeWithXPoint(std::int32_t x) const;
    QString jinEWithXPoint(std::int32_t x) const;
    QString huanShouLVWithXPoint(std::int32_t x) const;
    // A line's value at the bar: lines aligned on the newest bar are read x - lead (the lead
    // being the price records the line lacks), per-bar lines at x; past the end the last.
    QString lineWithXPoint(Line line, std::int32_t x) const;
    QString MAWithXPoint(int k, std::int32_t x) const { return lineWithXPoint(Line(MA1 + k - 1), x); }
    QString VOLMAWithXPoint(int k, std::int32_t x) const { return lineWithXPoint(Line(VOLMA1 + k - 1), x); }
    QString MACD_MACD_WithXPoint(std::int32_t x) const { return lineWithXPoint(MACD_MACD, x); }
    QString MACD_DIFF_WithXPoint(std::int32_t x) const { return lineWithXPoint(MACD_DIFF, x); }
    QString MACD_DEA_WithXPoint(std::int32_t x) const { return lineWithXPoint(MACD_DEA, x); }
    QString KDJ_K_WithXPoint(std::int32_t x) const { return lineWithXPoint(KDJ_K, x); }
    QString KDJ_D_WithXPoint(std::int32_t x) const { return lineWithXPoint(KDJ_D, x); }
    QString KDJ_J_WithXPoint(std::int32_t x) const { return lineWithXPoint(KDJ_J, x); }
    QString RSI_RSI6_WithXPoint(std::int32_t x) const { return lineWithXPoint(RSI_RSI6, x); }
    QString RSI_RSI12_WithXPoint(std::int32_t x) const { return lineWithXPoint(RSI_RSI12, x); }
    QString RSI_RSI24_WithXPoint(std::int32_t x) const { return lineWithXPoint(RSI_RSI24, x); }
    QString BOLL_MID_WithXPoint(std::int32_t x) const { return lineWithXPoint(BOLL_MID, x); }
    QString BOLL_UPPER_WithXPoint(std::int32_t x) const { return lineWithXPoint(BOLL_UPPER, x); }
    QString BOLL_LOWER_WithXPoint(std::int32_t x) const { return lineWithXPoint(BOLL_LOWER, x); }
    QString CCI_CCI_WithXPoint(std::int32_t x) const { return lineWithXPoint(CCI_CCI, x); }

    // ---- Units (万, 亿, 万亿 from their thresholds on) ----
    // The value in its own unit; "--" for the no-value mark or a NaN value; a NaN basis
    // gives the value as given.
    static QString withUnit(double value);
    static QString withUnit(const QString& value);
    // The value in the unit its maximum selects; the same no-value rules.
    static QString withUnit(const QString& value, const QString& maxValue);
    // The unit word of a maximum, "0" below 10^4.
    static QString getUnit(double maxValue);
    // Halves go up: 2.5 gives 3, -2.5 gives -2.
    static double theNearestInt(double value);

    // ---- Bar rules ----
    // Rising (233/51/51) when close >= open, and past the records; falling (68/169/80) else.
    QColor getVolumeBarColorsAccordingToOHLCState(std::uint64_t index) const;
    // Rising when the MACD bar is 0 or more, and past the series; falling else.
    QColor getIndexBarColorsAccordingIndexData(std::uint64_t index) const;
    // High equal to low, or open equal to close.
    static bool isHighEqualToLow(const CurveBar& bar);
    static bool isStockUpWithCurrentData(const CurveBar& bar, const CurveBar& previous);
    // Open and close of a flat candle moved apart by an eighth of a point's worth of price,
    // up or down; other fields as they are. No stretch while the volume view has no height.
    double changeOHCLDataToVisibleInData(const CurveBar& bar, int field, bool up) const;
    // The drawn tip of a volume bar: a very little volume raised, else the magnitude.
    double volumeTipOf(double volume) const;
    // The highest (kind != 0) or lowest (kind 0) value of a price field over the window
    // start ... start + existBarCount (clamped to the newest record), later bars winning
    // ties, into (index, value). Nothing changes without a record at start.
    void getExtremumValueAndIndexInOHLCWithContainer(std::pair<double, double>& container, int field, int kind) const;

    static QColor riseColor();
    static QColor fallColor();
    static double fieldOfBar(const CurveBar& bar, int field);

private:
    struct ShownElements
    {
        std::int64_t first = 0;
        std::int64_t count = 0;
        std::int64_t last = -1;
    };
    ShownElements shownElementsOf(const CurveObject& curve) const;
    std::optional<std::size_t> elementOf(const CurveObject& curve, qsizetype recordIndex) const;
    std::optional<double> tradingRangeField(const CurveObject& curve, std::size_t element, int field) const;
    void addPlotForCurve(const CurveObject& curve, ChartGraph* target);
    void addTradingRangePlot(const CurveObject& curve, ChartGraph* target);
    void addBarPlot(const CurveObject& curve, ChartGraph* target);
    double pointsPerBar() const;
    void thinDateLabels(std::set<double>& ticks);
    // The graph's axes label themselves again.
    void relabelAxes(ChartGraph* graph);
    struct MALines;
    void showIndex(IndexType type);
    void applyMASetting(const MALines& lines, const QString& key, std::uint64_t index, const QVariant& value);
    void factoryReset(const MALines& lines, const KLineMASettings& settings);
    ChartLinePlot* linePlotWithIdentifier(const QString& identifier) const;
    // The pointer's x in records over the price graph.
    double pointerPosition(const QPointF& global) const;
    const CurveBar* barAt(std::int64_t index) const;
    void buildGraph(ChartHostView* hostingView, std::optional<ChartTheme> theme, const QString& identifier,
                    double bottomPadding, double plotAreaTopPadding);
    void addSettingButton(QPointer<QPushButton>& button, ChartHostView* hostingView, int tag);
    void scanPosition(std::int32_t x);
    ChartRange windowXRange() const;
    std::optional<ChartRange> yRangeOf(const QString& graph) const;
    const std::set<double>& majorYTicksOf(const QString& graph) const;
    const std::set<double>& minorYTicksOf(const QString& graph) const;
    bool isCrossLineDrawn() const;
    std::int32_t newestBarIndex() const;
    // The crosshair follows a reload (KLinePlotItemPointer.cpp).
    void followReload();
    void listenToPointer(ChartGraph* graph);
    void pointerPressed(ChartGraph* graph, const QMouseEvent* event);
    void toggleCrossLine(ChartPlotSpace* space, const QPointF& graphPoint);
    void drawAt(ChartPlotSpace* space, const QPointF& graphPoint, const QPointF& dataPoint, const QPointF& linePoint);
    ChartHostView* viewOfGraph(const ChartGraph* graph) const;
    std::int32_t keyStepTarget(int direction, ChartHostView* view);
    // The bar's value in the graph, clamped into its crosshair range.
    double pointerValue(const ChartGraph& graph, std::int32_t bar) const;
    // The text of a bar's value in a graph: the close, the volume, or the shown indicator's
    // line; nothing for an indicator without one.
    std::optional<QString> barValueText(const QString& graph, std::int32_t bar) const;
    QString valueLabelText(const QString& graph, double value) const;
    bool isDayCycle() const;
    // The vertical shift of a value label at that tick (points, up positive).
    double priceLabelShift(const QString& text, double location, bool right) const;
    double volumeLabelShift(const QString& text, bool right) const;
    double indexLabelShift(double value, bool right) const;
    void relabelTimeAxis(ChartAxis& axis, const std::set<double>& locations);

    EnvironmentVariablesManager* m_environment;
    std::optional<quint64> m_kLineCycleType;
    QString m_stockCode;
    QVariantList m_titleDataArray;

    std::optional<Bars> m_ohlcData;
    std::optional<Series> m_volumeData;
    std::array<std::optional<Series>, LineCount> m_lines;
    Series m_huanShouLvData;

    double m_barWidth = 5.0;
    double m_barInterval = 2.0;
    std::int64_t m_visibleBarCount = 80;
    std::int64_t m_existBarCount = 0;
    std::int64_t m_start = 0;
    std::int32_t m_moveCount = 0;
    double m_xxias_length = 10.0;

    std::int64_t m_ystepCount = 5;
    std::int64_t m_quotaSapLineCount = 4;
    IndexType m_indexType = MACD;
    double m_index_kdj_yxias_max = 0;
    double m_index_kdj_yxias_min = 0;
    double m_index_rsi_yxias_max = 0;
    double m_index_rsi_yxias_min = 0;

    bool m_disableAllSettingBtn = false;
    bool m_disableAllIndexTitle = false;

    QPointer<QPushButton> m_kLineMASettingBtn;
    QPointer<QPushButton> m_kLineVOLMASettingBtn;

    ChartTradingRangePlot* m_ohlcPlot = nullptr;
    ChartTradingRangePlot* m_bollOHLCPlot = nullptr;
    ChartBarPlot* m_volumePlot = nullptr;
    ChartBarPlot* m_macd_macdPlot = nullptr;

    bool m_isWindowEmpty = false;
    double m_ohlc_yrange_origin = 0;
    double m_ohlc_yrange_length = 10;
    double m_ymax_text = 0;
    double m_index_boll_yxias_max = 0;
    double m_index_boll_yxias_min = 0;
    double m_index_cci_yxias_max = 0;
    double m_index_cci_yxias_min = 0;

    std::shared_ptr<ChartAnnotation> m_yMaxAnnotation;
    std::shared_ptr<ChartAnnotation> m_yMinAnnotation;

    QColor m_indicatorTitleColor;

    NotificationCenter* m_notifications;
    // Bears the item's registrations, which end with it.
    std::unique_ptr<QObject> m_notificationOwner;
    QuoteLoginService* m_login;
    bool m_isHistoryFenShiPoped = false;
    bool m_isFocusOnKLine = false;
    std::int32_t m_focusPointXIndex = 0;
    bool m_isCrossMovedByKBLeftRight = false;
    // A key step's own scroll leaves the crosshair to the step.
    bool m_isKeyStepping = false;
    QDateTime m_clickDate;
};
