#pragma once

#include "GUI_Layer/Drawing/CrosshairOverlay.h"
#include "GUI_Layer/Drawing/CurveObject.h"
#include "GUI_Layer/Drawing/PlotItem.h"
#include "Platform/ChartAxisDelegate.h"
#include "Platform/ChartPlotDataSource.h"

#include <QColor>
#include <QPointer>
#include <QPointF>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class ChartAnnotation;
class ChartAxis;
class ChartAxisLabel;
class ChartPlotSpace;
class PointerService;
class QEvent;
class QMouseEvent;
class TextMeasurer;
class VirtualPointer;

// The drawing item of the intraday chart: three graphs stacked in the chart view (price
// over half the height, volume and indicator a quarter each), built from the curve list
// and the scale values the view hands over, with their ranges, tick positions and label
// tables, and the data source of all their plots.
//
// Scale values the view sets (base price, day high and low, largest minute volume) are
// kept apart from the drawn ranges that generateData() stores in the same fields, so a
// reload without new values (a resize) gives the same ranges again.
//
// Label tables map a tick position, the number read back from the position's own text,
// to the label text; the axis-label callback looks labels up by position.
//
// The crosshair: switched on by a double-click in the price graph or a key step, it
// follows the pointer over all three graphs at whole minutes (or stays pinned on the
// newest minute after a key step reaches it), hides while the pointer is outside the
// chart, and goes off with a second double-click or Esc while showCrossLine is set.
// showCrossLine allows its lines and value labels, showFloatBox the floating box and the
// moving indicator title. Lines, labels and the box are overlay items made once and then
// only moved and re-texted. Key steps move the pointer through a VirtualPointer, so they
// work where the system pointer cannot be moved.
// Main thread only.
class FenshiPlotItem : public PlotItem, public ChartPlotDataSource, public ChartAxisDelegate
{
public:
    using Series = std::vector<CurvePoint>;
    using LabelTable = std::map<double, QString>;

    FenshiPlotItem();
    ~FenshiPlotItem() override;

    // Rendering and reloading.
    void renderInGraphHostingView(ChartHostView* hostingView, std::optional<ChartTheme> theme, bool animated) override;
    void renderPlotViewPlotInHostingView(ChartHostView* hostingView, std::optional<ChartTheme> theme);
    void renderQuotaViewInHostingView(ChartHostView* hostingView, std::optional<ChartTheme> theme);
    void renderIndexViewInHostingView(ChartHostView* hostingView, std::optional<ChartTheme> theme);
    void generateData() override;
    void calculateMaxMinValue();
    void calculateXaxis();
    void calculateFenShiY();
    void calculateVolumeY();
    void calculateIndexY();
    void reloadData() override;
    void killGraph() override;

    void resetaxis(ChartGraph* graph);
    void resetXaxis(ChartGraph* graph);
    void resetYaxis(ChartGraph* graph);
    void resetYRightaxis(ChartGraph* graph);
    void resetCrossRange(ChartGraph* graph);
    void resetQuotaYaxis(ChartGraph* graph);
    void resetIndexYaxis(ChartGraph* graph);
    void resetPlotBaseValue(ChartGraph* graph);
    void addPlotToGraph();
    // Data units of one point of the volume plot area; 0 while it has no width.
    double perBarWidth() const;

    // Position 2 hides or shows the indicator graph; other positions do nothing.
    void setCurvePosition(std::int64_t position, bool hidden);
    void setHostingView(ChartHostView* hostingView, bool hidden);
    void setVolumeAreaBottomPadding(double padding);

    // Indicator graph.
    void showIndex_LiangBi();
    void showIndex_MACD();
    void resetAllObjectsForGraph(ChartGraph* graph);
    void showIndexPlotsWithIdentifiers(const QStringList& identifiers);

    // Data source of every plot.
    qsizetype numberOfRecords(const ChartPlot& plot) override;
    std::optional<double> numberForPlot(const ChartPlot& plot, int field, qsizetype recordIndex) override;
    std::optional<QColor> barFillForBarPlot(const ChartBarPlot& plot, qsizetype recordIndex) override;
    QColor getIndexBarColorsAccordingIndexData(std::uint64_t index) const;
    bool isVeryLittleVolume(double volume) const;
    double veryLittleVolumeToOnepx(double volume) const;

    // Values of one minute; see the source for the texts of missing values.
    std::int64_t currentDataCount() const;
    QString timeWithXPoint(std::int32_t index) const;
    QString newPriceWithXPoint(std::int32_t index) const;
    QString junJiaWithXPoint(std::int32_t index) const;
    QString jinEWithXPoint(std::int32_t index) const;
    QString volumeWithXPoint(std::int32_t index) const;
    std::optional<double> LiangBiWithXPoint(std::int32_t index) const;
    std::optional<double> MACD_MACD_WithXPoint(std::int32_t index) const;
    std::optional<double> MACD_DIFF_WithXPoint(std::int32_t index) const;
    std::optional<double> MACD_DEA_WithXPoint(std::int32_t index) const;
    std::optional<QVariantMap> getIndexIndicatorDataWithXPoint(std::int32_t index) const;
    void initIndexTitle(ChartGraph* graph);

    // Volume texts: the number in the unit its maximum (or itself) selects, no unit word.
    static QString withUnit(double value);
    static QString withUnit(const QString& value);
    static QString withUnit(const QString& value, const QString& maxValue);
    // The unit word of a maximum, "0" below ten thousand.
    static QString getUnit(double maxValue);

    void resetThemeToWhite();
    void resetThemeToBlack();

    // Crosshair layer. Key steps: -1 one minute left, any other direction one right.
    void resetFenShiCrossLinePositionToLeft(std::uint64_t fenShiType);
    void resetFenShiCrossLinePositionToRight(std::uint64_t fenShiType);
    void resetFenShiCrossLineWithDirection(int direction, std::uint64_t fenShiType);
    // A move of the pointer over the chart view (null does nothing): followed in the one
    // graph under the pointer.
    void mouseMovedEvent(const QMouseEvent* event);
    void mouseEnteredEvent(const QEvent* event);
    void mouseExitedEvent(const QEvent* event);
    // Pointer callbacks of a plot space, with the point in its graph's coordinates (y up);
    // they answer true (handled). Only the price graph's default space takes presses.
    bool pointerDownInPlotSpace(ChartPlotSpace* space, const QMouseEvent* event, const QPointF& graphPoint);
    bool pointerMovedInPlotSpace(ChartPlotSpace* space, const QMouseEvent* event, const QPointF& graphPoint);
    // True when it switched a shown crosshair off.
    bool escToCancelCross();
    // The minute of a data x: the integer part of x + 0.5.
    static double snappedMinute(double x);
    void drawCrossLine(double x, double y, ChartGraph* graph);
    void cancelCrossLine();
    void displayPriceAndDataAtPoint(double x, double y, ChartGraph* graph, ChartPlotSpace* space);
    void cancelDisplayPriceAndData();
    void displayDetailDataAtPoint(const QPointF& pointerPoint, const QPointF& dataPoint, ChartGraph* graph,
                                  ChartPlotSpace* space);
    void showFloatAnnotationInGraph(ChartGraph* graph, const std::optional<QPointF>& anchor, const QVariantMap& data);
    // Moves the pointer onto a data point of the space and draws the crosshair there.
    void moveCursorCenterTo(ChartPlotSpace* space, double x, double y);
    // A data point in a hosting view's points (y up); the left padding when the time axis
    // has a single slot.
    QPointF convertPointToView(const ChartHostView* view, const QPointF& dataPoint) const;
    // Every graph; a past day without data shows an empty chart.
    void hideAllGraphs();
    void showAllGraphs();
    void resetIndexIndicatorAnnotationInGraph(ChartGraph* graph, const std::optional<QPointF>& anchor,
                                              const std::optional<QVariantMap>& data);

    // Axis labels: one per location on the time, price, volume and indicator axes, the
    // price graph's time axis none; see the source for colours and offsets.
    void axisWillRelabelMinorTicks(ChartAxis& axis, const std::set<double>& minorTickLocations) override;

    // Hosting views, axes and flags.
    ChartHostView* plotView() const;
    ChartHostView* quotaView() const;
    ChartHostView* indexView() const;
    const std::shared_ptr<ChartAxis>& yRightAxis() const { return m_yRightAxis; }
    const std::shared_ptr<ChartAxis>& yRightAxis_quota() const { return m_yRightAxis_quota; }
    const std::shared_ptr<ChartAxis>& yRightAxis_index() const { return m_yRightAxis_index; }
    bool curvesExist() const { return m_curvesExist; }
    // Shown on the price graph; killGraph() takes it off.
    const std::shared_ptr<ChartAnnotation>& symbolTextAnnotation() const { return m_symbolTextAnnotation; }
    void setSymbolTextAnnotation(const std::shared_ptr<ChartAnnotation>& annotation) { m_symbolTextAnnotation = annotation; }
    bool showCrossLine() const { return m_showCrossLine; }
    void setShowCrossLine(bool show) { m_showCrossLine = show; }
    bool showFloatBox() const { return m_showFloatBox; }
    void setShowFloatBox(bool show) { m_showFloatBox = show; }
    bool isCrossLineShowed() const { return m_isCrossLineShowed; }
    void setIsCrossLineShowed(bool showed) { m_isCrossLineShowed = showed; }
    bool isCrossLineShouldMoveWhenDataReload() const { return m_isCrossLineShouldMoveWhenDataReload; }
    void setIsCrossLineShouldMoveWhenDataReload(bool move) { m_isCrossLineShouldMoveWhenDataReload = move; }
    std::uint64_t currentFenShiTypeItem() const { return m_currentFenShiTypeItem; }
    void setCurrentFenShiTypeItem(std::uint64_t type) { m_currentFenShiTypeItem = type; }
    bool isCrossLineWillShow() const { return m_isCrossLineWillShow; }
    // The last pointer event seen; null before any.
    const QMouseEvent* currentEvent() const { return m_currentEvent.get(); }
    void setCurrentEvent(const QMouseEvent* event);
    double cursor_position_x() const { return m_cursor_position_x; }
    double floatBox_x() const { return m_cross.floatBoxX(); }
    // Null services mean the shared ones.
    void setTextMeasurer(TextMeasurer* measurer) { m_cross.setTextMeasurer(measurer); }
    void setPointerService(PointerService* service);
    VirtualPointer& pointer() const { return *m_pointer; }
    // Crosshair lines, labels, box and title row.
    const CrosshairOverlay& crosshair() const { return m_cross; }

    // Crosshair items; null while not made.
    const std::shared_ptr<ChartAnnotation>& yValueTextAnnotation() const { return m_cross.yValueTextAnnotation(); }
    const std::shared_ptr<ChartAnnotation>& yRightValueTextAnnotation() const
    {
        return m_cross.yRightValueTextAnnotation();
    }
    const std::shared_ptr<ChartAnnotation>& yValueTextAnnotation_quota() const
    {
        return m_cross.yValueTextAnnotation_quota();
    }
    const std::shared_ptr<ChartAnnotation>& yRightValueTextAnnotation_quota() const
    {
        return m_cross.yRightValueTextAnnotation_quota();
    }
    const std::shared_ptr<ChartAnnotation>& yValueTextAnnotation_index() const
    {
        return m_cross.yValueTextAnnotation_index();
    }
    const std::shared_ptr<ChartAnnotation>& yRightValueTextAnnotation_index() const
    {
        return m_cross.yRightValueTextAnnotation_index();
    }
    const std::shared_ptr<ChartAnnotation>& xValueTextAnnotation() const { return m_cross.xValueTextAnnotation(); }
    const std::shared_ptr<ChartAnnotation>& xValueTextAnnotation_withoutIndex() const
    {
        return m_cross.xValueTextAnnotation_withoutIndex();
    }
    const std::shared_ptr<ChartAnnotation>& floatAnnotation() const { return m_cross.floatAnnotation(); }
    const std::shared_ptr<ChartAnnotation>& indexIndicatorTitleAnnotation() const
    {
        return m_cross.titleAnnotation(CrosshairOverlay::IndexTitle);
    }

    // Time scale.
    double xaxis_length() const { return m_xaxis_length; }
    void setXaxis_length(double length) { m_xaxis_length = length; }
    std::int32_t xStartPosition() const { return m_xStartPosition; }
    void setXStartPosition(std::int32_t position) { m_xStartPosition = position; }

    // Price scale. The setters of centre, top and bottom also keep the value for the passes.
    double yxias_center() const { return m_yxias_center; }
    void setYxias_center(double value);
    double yxias_max() const { return m_yxias_max; }
    void setYxias_max(double value);
    double yxias_min() const { return m_yxias_min; }
    void setYxias_min(double value);
    std::int32_t ystepCount() const { return m_ystepCount; }
    void setYstepCount(std::int32_t count) { m_ystepCount = count; }
    double ymin_text() const { return m_ymin_text; }
    void setYmin_text(double value) { m_ymin_text = value; }
    std::uint64_t currentPrecisionType() const { return m_currentPrecisionType; }
    void setCurrentPrecisionType(std::uint64_t type) { m_currentPrecisionType = type; }
    QString market() const { return m_market; }
    // A null code, or the one stored, changes nothing.
    void setMarket(const QString& market);
    double yMax() const { return m_yMax; }
    void setYMax(double value) { m_yMax = value; }
    double yMin() const { return m_yMin; }
    void setYMin(double value) { m_yMin = value; }

    // Volume scale; the setter of the top also keeps the value for the passes.
    double quota_yxias_max() const { return m_quota_yxias_max; }
    void setQuota_yxias_max(double value);
    std::int32_t quotaSapLineCount() const { return m_quotaSapLineCount; }
    void setQuotaSapLineCount(std::int32_t count) { m_quotaSapLineCount = count; }

    // Indicator scale.
    std::uint64_t indexType() const { return m_indexType; }
    void setIndexType(std::uint64_t type) { m_indexType = type; }
    double index_yxias_max() const { return m_index_yxias_max; }
    void setIndex_yxias_max(double value) { m_index_yxias_max = value; }
    double index_yxias_min() const { return m_index_yxias_min; }
    void setIndex_yxias_min(double value) { m_index_yxias_min = value; }
    double index_liangbi_yxias_max() const { return m_index_liangbi_yxias_max; }
    void setIndex_liangbi_yxias_max(double value) { m_index_liangbi_yxias_max = value; }
    double index_liangbi_yxias_min() const { return m_index_liangbi_yxias_min; }
    void setIndex_liangbi_yxias_min(double value) { m_index_liangbi_yxias_min = value; }
    double index_macd_yxias_max() const { return m_index_macd_yxias_max; }
    void setIndex_macd_yxias_max(double value) { m_index_macd_yxias_max = value; }
    double index_macd_yxias_min() const { return m_index_macd_yxias_min; }
    void setIndex_macd_yxias_min(double value) { m_index_macd_yxias_min = value; }
    std::int64_t indexSapLineCount() const { return m_indexSapLineCount; }
    void setIndexSapLineCount(std::int64_t count) { m_indexSapLineCount = count; }

    // Ticks and label tables.
    const std::set<double>& xminorTickLocations() const { return m_xminorTickLocations; }
    const std::set<double>& xmajorTickLocations() const { return m_xmajorTickLocations; }
    const LabelTable& xlabelTexts() const { return m_xlabelTexts; }
    const std::set<double>& yminorTickLocations() const { return m_yminorTickLocations; }
    const std::set<double>& ymajorTickLocations() const { return m_ymajorTickLocations; }
    const LabelTable& ylabelTexts_realLine() const { return m_ylabelTexts_realLine; }
    const std::set<double>& yminorTickLocations_quota() const { return m_yminorTickLocations_quota; }
    const std::set<double>& ymajorTickLocations_quota() const { return m_ymajorTickLocations_quota; }
    const LabelTable& ylabelTexts_quota() const { return m_ylabelTexts_quota; }
    const std::set<double>& yminorTickLocations_index() const { return m_yminorTickLocations_index; }
    const std::set<double>& ymajorTickLocations_index() const { return m_ymajorTickLocations_index; }
    const LabelTable& ylabelTexts_index() const { return m_ylabelTexts_index; }

    // Curves and series.
    const std::vector<CurveObject>& curvesMArray() const { return m_curvesMArray; }
    void setCurvesMArray(const std::vector<CurveObject>& curves) { m_curvesMArray = curves; }
    void setProperties();
    const Series& realLineData() const { return m_realLineData; }
    const Series& volumeData() const { return m_volumeData; }
    const Series& liangBi_Data() const { return m_liangBi_Data; }
    const Series& MACD_MACD_Data() const { return m_MACD_MACD_Data; }
    const Series& MACD_DIFF_Data() const { return m_MACD_DIFF_Data; }
    const Series& MACD_DEA_Data() const { return m_MACD_DEA_Data; }
    const Series& jinEData() const { return m_jinEData; }
    void setJinEData(const Series& data) { m_jinEData = data; }
    const QStringList& timeArrayHHmm() const { return m_timeArrayHHmm; }
    void setTimeArrayHHmm(const QStringList& minutes) { m_timeArrayHHmm = minutes; }
    const QList<int>& timeAxis() const { return m_timeAxis; }
    void setTimeAxis(const QList<int>& axis) { m_timeAxis = axis; }
    const QStringList& allCurvesInIndexGraphIdentifierMArr() const { return m_allCurvesInIndexGraphIdentifierMArr; }

    // Theme colours.
    QColor labelColor() const { return m_cross.palette().label; }
    void setLabelColor(const QColor& color) { m_cross.palette().label = color; }
    QColor floatLayerColor() const { return m_cross.palette().floatLayer; }
    void setFloatLayerColor(const QColor& color) { m_cross.palette().floatLayer = color; }
    QColor floatLayerTextColor() const { return m_cross.palette().floatLayerText; }
    void setFloatLayerTextColor(const QColor& color) { m_cross.palette().floatLayerText = color; }
    QColor crossLineColor() const { return m_cross.palette().crossLine; }
    void setCrossLineColor(const QColor& color) { m_cross.palette().crossLine = color; }

private:
    struct GraphLayout;
    struct PriceRange;
    ChartGraph* buildGraph(ChartHostView* hostingView, std::optional<ChartTheme> theme, const GraphLayout& layout);
    PriceRange priceRangeFromKeptValues() const;
    void fillPriceLabels(double labelMargin);
    double priceLabelStep() const;
    double priceRangeLocation() const;
    double priceRangeLength() const;
    void fillIndexLabels(double top, double bottom);
    void setYRange(ChartGraph* graph, ChartPlotSpace* space) const;
    void updateMacdBarWidth();
    void addPlotForCurve(const CurveObject& curve, ChartGraph* target);
    void applyThemeColours();
    const CurveObject* curveWithIdentifier(const QString& identifier) const;
    const CurvePoint* pointOfCurve(const QString& identifier, std::int32_t index) const;
    static std::optional<double> lastOrAt(const Series& series, std::int32_t index);
    QColor volumeBarColor(qsizetype index) const;
    std::shared_ptr<ChartAxisLabel> timeLabel(double location) const;
    std::shared_ptr<ChartAxisLabel> priceLabel(const ChartAxis& axis, double location, bool percentage) const;
    std::shared_ptr<ChartAxisLabel> volumeLabel(const ChartAxis& axis, double location) const;
    std::shared_ptr<ChartAxisLabel> indexLabel(const ChartAxis& axis, double location) const;
    QColor colourAgainst(double location, double base) const;
    ChartHostView* hostingViewUnderPointer() const;
    void followPointer(ChartPlotSpace* space, const QMouseEvent* event, const QPointF& graphPoint);
    double valueOfMinuteIn(const ChartHostView* view, std::int32_t index) const;

    QPointer<ChartHostView> m_plotView;
    QPointer<ChartHostView> m_quotaView;
    QPointer<ChartHostView> m_indexView;
    std::shared_ptr<ChartAxis> m_yRightAxis;
    std::shared_ptr<ChartAxis> m_yRightAxis_quota;
    std::shared_ptr<ChartAxis> m_yRightAxis_index;
    bool m_curvesExist = false;
    std::shared_ptr<ChartAnnotation> m_symbolTextAnnotation;

    bool m_showCrossLine = false;
    bool m_showFloatBox = false;
    bool m_isCrossLineShowed = false;
    bool m_isCrossLineShouldMoveWhenDataReload = false;
    bool m_isCrossLineWillShow = false;
    std::uint64_t m_currentFenShiTypeItem = 0;
    std::unique_ptr<QMouseEvent> m_currentEvent;
    double m_cursor_position_x = 0;
    std::unique_ptr<VirtualPointer> m_pointer;
    CrosshairOverlay m_cross;

    double m_xaxis_length = 10.0;
    std::int32_t m_xStartPosition = 0;

    double m_yxias_center = 5.0;
    double m_yxias_max = 10.0;
    double m_yxias_min = 0;
    double m_keptCenter = 5.0;
    double m_keptMax = 10.0;
    double m_keptMin = 0;
    double m_keptQuotaMax = 0;
    // The volume maximum of the current pass: the kept one, or a stand-in without data.
    double m_volumeMaximum = 0;
    std::int32_t m_ystepCount = 0;
    double m_ymin_text = 0;
    std::uint64_t m_currentPrecisionType = 0;
    QString m_market;
    double m_yMax = 0;
    double m_yMin = 0;

    double m_quota_yxias_max = 0;
    std::int32_t m_quotaSapLineCount = 4;

    std::uint64_t m_indexType = 0;
    double m_index_yxias_max = 0;
    double m_index_yxias_min = 0;
    double m_index_liangbi_yxias_max = 0;
    double m_index_liangbi_yxias_min = 0;
    double m_index_macd_yxias_max = 0;
    double m_index_macd_yxias_min = 0;
    std::int64_t m_indexSapLineCount = 0;

    std::set<double> m_xminorTickLocations;
    std::set<double> m_xmajorTickLocations;
    LabelTable m_xlabelTexts;
    std::set<double> m_yminorTickLocations;
    std::set<double> m_ymajorTickLocations;
    LabelTable m_ylabelTexts_realLine;
    std::set<double> m_yminorTickLocations_quota;
    std::set<double> m_ymajorTickLocations_quota;
    LabelTable m_ylabelTexts_quota;
    std::set<double> m_yminorTickLocations_index;
    std::set<double> m_ymajorTickLocations_index;
    LabelTable m_ylabelTexts_index;

    std::vector<CurveObject> m_curvesMArray;
    Series m_realLineData;
    Series m_volumeData;
    Series m_liangBi_Data;
    Series m_MACD_MACD_Data;
    Series m_MACD_DIFF_Data;
    Series m_MACD_DEA_Data;
    Series m_jinEData;
    QStringList m_timeArrayHHmm;
    QList<int> m_timeAxis;
    QStringList m_allCurvesInIndexGraphIdentifierMArr;

};
