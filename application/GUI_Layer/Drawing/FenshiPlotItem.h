#pragma once

#include "GUI_Layer/Drawing/ThreePanePlotItem.h"

#include <QPointF>
#include <QVariantMap>

#include <optional>

class ChartAnnotation;
class ChartAxisLabel;
class ChartPlotSpace;

// The drawing item of the intraday chart: three graphs stacked in the chart view (price
// over half the height, volume and indicator a quarter each), built from the curve list
// and the scale values the view hands over, with their ranges, tick positions and label
// tables, and the data source of all their plots.
//
// Scale values the view sets (base price, day high and low, largest minute volume) are
// kept apart from the drawn ranges that generateData() stores in the same fields, so a
// reload without new values (a resize) gives the same ranges again.
//
// Label tables are keyed by the number read back from the tick position's own text.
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
class FenshiPlotItem : public ThreePanePlotItem
{
public:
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

    // Indicator graph.
    void showIndex_LiangBi();
    void showIndex_MACD();
    void resetAllObjectsForGraph(ChartGraph* graph);

    // Data source of every plot.
    qsizetype numberOfRecords(const ChartPlot& plot) override;
    std::optional<double> numberForPlot(const ChartPlot& plot, int field, qsizetype recordIndex) override;
    std::optional<QColor> barFillForBarPlot(const ChartBarPlot& plot, qsizetype recordIndex) override;
    QColor getIndexBarColorsAccordingIndexData(std::uint64_t index) const;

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

    // Crosshair layer. Key steps: -1 one minute left, any other direction one right.
    void resetFenShiCrossLinePositionToLeft(std::uint64_t fenShiType);
    void resetFenShiCrossLinePositionToRight(std::uint64_t fenShiType);
    void resetFenShiCrossLineWithDirection(int direction, std::uint64_t fenShiType);
    // A move of the pointer over the chart view (null does nothing): followed in the one
    // graph under the pointer.
    void mouseMovedEvent(const QMouseEvent* event);
    // Pointer callbacks of a plot space, with the point in its graph's coordinates (y up);
    // they answer true (handled). Only the price graph's default space takes presses.
    bool pointerDownInPlotSpace(ChartPlotSpace* space, const QMouseEvent* event, const QPointF& graphPoint);
    bool pointerMovedInPlotSpace(ChartPlotSpace* space, const QMouseEvent* event, const QPointF& graphPoint);
    // The minute of a data x: the integer part of x + 0.5.
    static double snappedMinute(double x);
    void drawCrossLine(double x, double y, ChartGraph* graph);
    void cancelCrossLine() override;
    void displayPriceAndDataAtPoint(double x, double y, ChartGraph* graph, ChartPlotSpace* space);
    void cancelDisplayPriceAndData() override;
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

    // Shown on the price graph; killGraph() takes it off.
    const std::shared_ptr<ChartAnnotation>& symbolTextAnnotation() const { return m_symbolTextAnnotation; }
    void setSymbolTextAnnotation(const std::shared_ptr<ChartAnnotation>& annotation) { m_symbolTextAnnotation = annotation; }
    std::uint64_t currentFenShiTypeItem() const { return m_currentFenShiTypeItem; }
    void setCurrentFenShiTypeItem(std::uint64_t type) { m_currentFenShiTypeItem = type; }
    void setCurrentEvent(const QMouseEvent* event);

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
    void setYxias_max(double value);
    void setYxias_min(double value);
    std::int32_t ystepCount() const { return m_ystepCount; }
    void setYstepCount(std::int32_t count) { m_ystepCount = count; }
    double ymin_text() const { return m_ymin_text; }
    void setYmin_text(double value) { m_ymin_text = value; }
    void setCurrentPrecisionType(std::uint64_t type) { m_currentPrecisionType = type; }
    double yMax() const { return m_yMax; }
    void setYMax(double value) { m_yMax = value; }
    double yMin() const { return m_yMin; }
    void setYMin(double value) { m_yMin = value; }

    // Volume scale; the setter of the top also keeps the value for the passes.
    void setQuota_yxias_max(double value);
    std::int32_t quotaSapLineCount() const { return m_quotaSapLineCount; }
    void setQuotaSapLineCount(std::int32_t count) { m_quotaSapLineCount = count; }

    // Indicator scale.
    std::uint64_t indexType() const { return m_indexType; }
    void setIndexType(std::uint64_t type) { m_indexType = type; }
    double index_liangbi_yxias_max() const { return m_index_liangbi_yxias_max; }
    void setIndex_liangbi_yxias_max(double value) { m_index_liangbi_yxias_max = value; }
    double index_liangbi_yxias_min() const { return m_index_liangbi_yxias_min; }
    void setIndex_liangbi_yxias_min(double value) { m_index_liangbi_yxias_min = value; }

    // Ticks and label tables.
    const LabelTable& ylabelTexts_realLine() const { return m_ylabelTexts; }

    // Curves and series.
    void setProperties();
    const Series& realLineData() const { return m_realLineData; }
    const Series& volumeData() const { return m_volumeData; }
    const Series& liangBi_Data() const { return m_liangBi_Data; }
    const Series& MACD_MACD_Data() const { return m_MACD_MACD_Data; }
    const Series& MACD_DIFF_Data() const { return m_MACD_DIFF_Data; }
    const Series& MACD_DEA_Data() const { return m_MACD_DEA_Data; }
    const QStringList& timeArrayHHmm() const { return m_timeArrayHHmm; }
    void setTimeArrayHHmm(const QStringList& minutes) { m_timeArrayHHmm = minutes; }
    const QList<int>& timeAxis() const { return m_timeAxis; }
    void setTimeAxis(const QList<int>& axis) { m_timeAxis = axis; }

    // Theme colours.
    void setLabelColor(const QColor& color) { m_cross.palette().label = color; }
    void setFloatLayerColor(const QColor& color) { m_cross.palette().floatLayer = color; }
    void setFloatLayerTextColor(const QColor& color) { m_cross.palette().floatLayerText = color; }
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
    const CurvePoint* pointOfCurve(const QString& identifier, std::int32_t index) const;
    static std::optional<double> lastOrAt(const Series& series, std::int32_t index);
    QColor volumeBarColor(qsizetype index) const;
    std::shared_ptr<ChartAxisLabel> timeLabel(double location) const;
    std::shared_ptr<ChartAxisLabel> priceLabel(const ChartAxis& axis, double location, bool percentage) const;
    std::shared_ptr<ChartAxisLabel> volumeLabel(const ChartAxis& axis, double location) const;
    std::shared_ptr<ChartAxisLabel> indexLabel(const ChartAxis& axis, double location) const;
    QColor colourAgainst(double location, double base) const;
    void followPointer(ChartPlotSpace* space, const QMouseEvent* event, const QPointF& graphPoint);
    double valueOfMinuteIn(const ChartHostView* view, std::int32_t index) const;

    std::shared_ptr<ChartAnnotation> m_symbolTextAnnotation;

    std::uint64_t m_currentFenShiTypeItem = 0;

    double m_xaxis_length = 10.0;
    std::int32_t m_xStartPosition = 0;

    double m_yxias_center = 5.0;
    double m_keptCenter = 5.0;
    double m_keptMax = 10.0;
    double m_keptMin = 0;
    double m_keptQuotaMax = 0;
    // The volume maximum of the current pass: the kept one, or a stand-in without data.
    double m_volumeMaximum = 0;
    // Without a base price or a volume the scales are stand-ins: their lines are drawn, their
    // labels left empty rather than showing numbers no data gave.
    bool m_priceScaleKnown = false;
    bool m_volumeScaleKnown = false;
    std::int32_t m_ystepCount = 0;
    double m_ymin_text = 0;
    double m_yMax = 0;
    double m_yMin = 0;

    std::int32_t m_quotaSapLineCount = 4;

    std::uint64_t m_indexType = 0;
    double m_index_liangbi_yxias_max = 0;
    double m_index_liangbi_yxias_min = 0;

    Series m_realLineData;
    Series m_volumeData;
    Series m_liangBi_Data;
    Series m_MACD_MACD_Data;
    Series m_MACD_DIFF_Data;
    Series m_MACD_DEA_Data;
    QStringList m_timeArrayHHmm;
    QList<int> m_timeAxis;
};
