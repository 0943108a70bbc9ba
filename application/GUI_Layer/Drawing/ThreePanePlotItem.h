#pragma once

#include "GUI_Layer/Drawing/CrosshairOverlay.h"
#include "GUI_Layer/Drawing/CurveObject.h"
#include "GUI_Layer/Drawing/PlotItem.h"
#include "Platform/ChartAxisDelegate.h"
#include "Platform/ChartPlotDataSource.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

class ChartAxis;
class PointerService;
class QEvent;
class QMouseEvent;
class TextMeasurer;
class VirtualPointer;
enum class ChartCoordinate;
struct ChartLineStyle;

// What the intraday and candlestick drawing items share: three graphs stacked in the chart
// view (price "graph_plot", volume "graph_volume", indicator "graph_index"), each in a
// hosting view of its own with a right axis, the curve list their plots read, the scales
// and tick/label tables of the axes, and the crosshair state with its overlay.
//
// Label tables map a tick position to the label text; the axis-label callbacks look labels
// up by position. The subclass builds the graphs and draws the crosshair; hiding the
// indicator graph, entering and leaving, Escape and the themes work the same for both.
// Main thread only.
class ThreePanePlotItem : public PlotItem, public ChartPlotDataSource, public ChartAxisDelegate
{
public:
    using Series = std::vector<CurvePoint>;
    using LabelTable = std::map<double, QString>;

    static const QString PriceGraph;
    static const QString VolumeGraph;
    static const QString IndexGraph;
    // "plot", "quota" or "index" (any other graph): how a graph's axes and spaces are named.
    static QString namePrefixOf(const QString& graph);

    ~ThreePanePlotItem() override;

    // Hosting views of the price, volume and indicator graphs, and their right axes.
    ChartHostView* plotView() const;
    ChartHostView* quotaView() const;
    ChartHostView* indexView() const;
    const std::shared_ptr<ChartAxis>& yRightAxis() const { return m_yRightAxis; }
    const std::shared_ptr<ChartAxis>& yRightAxis_quota() const { return m_yRightAxis_quota; }
    const std::shared_ptr<ChartAxis>& yRightAxis_index() const { return m_yRightAxis_index; }

    // Position 2 hides or shows the indicator graph; other positions do nothing.
    void setCurvePosition(std::int64_t position, bool hidden);
    // Only the indicator view, and only on a change: the panes are stacked again and the
    // volume graph makes room for the time labels.
    void setHostingView(ChartHostView* hostingView, bool hidden);
    void setVolumeAreaBottomPadding(double padding);
    // Of the indicator graph's curves, the listed ones are shown and the others hidden.
    void showIndexPlotsWithIdentifiers(const QStringList& identifiers);
    // Takes the crosshair items and right axes off with the graphs.
    void killGraph() override;

    // Curves.
    const std::vector<CurveObject>& curvesMArray() const { return m_curvesMArray; }
    void setCurvesMArray(const std::vector<CurveObject>& curves) { m_curvesMArray = curves; }
    bool curvesExist() const { return m_curvesExist; }
    // Identifiers of the indicator graph's curves, in curve-list order.
    const QStringList& allCurvesInIndexGraphIdentifierMArr() const { return m_allCurvesInIndexGraphIdentifierMArr; }
    const Series& jinEData() const { return m_jinEData; }
    void setJinEData(const Series& data) { m_jinEData = data; }

    // Market; a null market, or the one stored, changes nothing, a new one sets the price
    // decimals.
    QString market() const { return m_market; }
    void setMarket(const QString& market);
    std::uint64_t currentPrecisionType() const { return m_currentPrecisionType; }

    // Scales.
    double yxias_max() const { return m_yxias_max; }
    double yxias_min() const { return m_yxias_min; }
    double quota_yxias_max() const { return m_quota_yxias_max; }
    double index_yxias_max() const { return m_index_yxias_max; }
    void setIndex_yxias_max(double value) { m_index_yxias_max = value; }
    double index_yxias_min() const { return m_index_yxias_min; }
    void setIndex_yxias_min(double value) { m_index_yxias_min = value; }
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
    const std::set<double>& yminorTickLocations_quota() const { return m_yminorTickLocations_quota; }
    const std::set<double>& ymajorTickLocations_quota() const { return m_ymajorTickLocations_quota; }
    const LabelTable& ylabelTexts_quota() const { return m_ylabelTexts_quota; }
    const std::set<double>& yminorTickLocations_index() const { return m_yminorTickLocations_index; }
    const std::set<double>& ymajorTickLocations_index() const { return m_ymajorTickLocations_index; }
    const LabelTable& ylabelTexts_index() const { return m_ylabelTexts_index; }

    // Volume bars: positive volumes below two points' worth of the volume axis are drawn
    // two points high (none while the volume view has no height).
    bool isVeryLittleVolume(double volume) const;
    double veryLittleVolumeToOnepx(double volume) const;

    // Crosshair state and items.
    bool showCrossLine() const { return m_showCrossLine; }
    void setShowCrossLine(bool show) { m_showCrossLine = show; }
    bool showFloatBox() const { return m_showFloatBox; }
    void setShowFloatBox(bool show) { m_showFloatBox = show; }
    bool isCrossLineShowed() const { return m_isCrossLineShowed; }
    void setIsCrossLineShowed(bool showed) { m_isCrossLineShowed = showed; }
    bool isCrossLineWillShow() const { return m_isCrossLineWillShow; }
    bool isCrossLineShouldMoveWhenDataReload() const { return m_isCrossLineShouldMoveWhenDataReload; }
    void setIsCrossLineShouldMoveWhenDataReload(bool move) { m_isCrossLineShouldMoveWhenDataReload = move; }
    // The last pointer event seen; null before any.
    const QMouseEvent* currentEvent() const { return m_currentEvent.get(); }
    double cursor_position_x() const { return m_cursor_position_x; }
    // Lines, labels, box and title rows.
    const CrosshairOverlay& crosshair() const { return m_cross; }
    double floatBox_x() const { return m_cross.floatBoxX(); }
    // Null services mean the shared ones.
    void setTextMeasurer(TextMeasurer* measurer) { m_cross.setTextMeasurer(measurer); }
    void setPointerService(PointerService* service);
    VirtualPointer& pointer() const { return *m_pointer; }

    // Leaving hides the drawings while the mode stays on; entering lets the next move draw.
    void mouseEnteredEvent(const QEvent* event);
    void mouseExitedEvent(const QEvent* event);
    // True when a shown crosshair was switched off.
    bool escToCancelCross();
    virtual void cancelCrossLine() = 0;
    virtual void cancelDisplayPriceAndData() = 0;

    // Both themes: white graphs and the standard crosshair colours.
    void resetThemeToWhite();
    void resetThemeToBlack();

    // Colours of the crosshair labels, floating box and crosshair lines.
    QColor labelColor() const { return m_cross.palette().label; }
    QColor floatLayerColor() const { return m_cross.palette().floatLayer; }
    QColor floatLayerTextColor() const { return m_cross.palette().floatLayerText; }
    QColor crossLineColor() const { return m_cross.palette().crossLine; }

protected:
    // Below this a difference counts as none (2^-23, single-precision epsilon).
    static constexpr double Epsilon = 1.1920928955078125e-7;
    // The volume axis's top while there is no volume.
    static constexpr double VolumeStandInMaximum = 9999;

    // `sideLabelWidth`: the axis margins left and right of every plot area.
    explicit ThreePanePlotItem(double sideLabelWidth);

    const CurveObject* curveWithIdentifier(const QString& identifier) const;
    ChartHostView* hostingViewUnderPointer() const;
    double quotaViewHeight() const;
    // The MACD range grows to ± the largest magnitude of one record's three values; a bar
    // or line of about zero does not count.
    void widenMacdRange(double macd, double diff, double dea);
    // The graph's first x and y axes label themselves again.
    static void relabelFirstAxes(ChartGraph* graph);
    static std::shared_ptr<ChartAxis> firstAxis(const ChartGraph* graph, ChartCoordinate coordinate);
    // No ticks drawn; the item labels the axis.
    static void prepareAxis(ChartAxis& axis, ChartAxisDelegate* delegate);
    static ChartLineStyle axisStyle(double width = 0.5);
    // The right axis of one of the three graphs; null for any other graph.
    std::shared_ptr<ChartAxis>* rightAxisOf(const QString& graph);
    // A new right axis of the graph, kept in `slot`, after its first x and y axes: labels
    // outside and no ticks; the caller styles its lines.
    ChartAxis& addRightAxis(ChartGraph& graph, std::shared_ptr<ChartAxis>& slot);
    // An axis of a graph's grid: prepared for this item, its line, major ticks and major
    // grid lines in the light axis style.
    void prepareGridAxis(ChartAxis& axis);

    QPointer<ChartHostView> m_plotView;
    QPointer<ChartHostView> m_quotaView;
    QPointer<ChartHostView> m_indexView;
    std::shared_ptr<ChartAxis> m_yRightAxis;
    std::shared_ptr<ChartAxis> m_yRightAxis_quota;
    std::shared_ptr<ChartAxis> m_yRightAxis_index;

    std::vector<CurveObject> m_curvesMArray;
    bool m_curvesExist = false;
    QStringList m_allCurvesInIndexGraphIdentifierMArr;
    Series m_jinEData;

    QString m_market;
    std::uint64_t m_currentPrecisionType = 0;
    double m_yxias_max = 10.0;
    double m_yxias_min = 0;
    double m_quota_yxias_max = 0;
    double m_index_yxias_max = 0;
    double m_index_yxias_min = 0;
    double m_index_macd_yxias_max = 0;
    double m_index_macd_yxias_min = 0;
    std::int64_t m_indexSapLineCount = 0;

    std::set<double> m_xminorTickLocations;
    std::set<double> m_xmajorTickLocations;
    LabelTable m_xlabelTexts;
    std::set<double> m_yminorTickLocations;
    std::set<double> m_ymajorTickLocations;
    LabelTable m_ylabelTexts;
    std::set<double> m_yminorTickLocations_quota;
    std::set<double> m_ymajorTickLocations_quota;
    LabelTable m_ylabelTexts_quota;
    std::set<double> m_yminorTickLocations_index;
    std::set<double> m_ymajorTickLocations_index;
    LabelTable m_ylabelTexts_index;

    bool m_showCrossLine = false;
    bool m_showFloatBox = false;
    bool m_isCrossLineShowed = false;
    bool m_isCrossLineWillShow = false;
    bool m_isCrossLineShouldMoveWhenDataReload = false;
    std::unique_ptr<QMouseEvent> m_currentEvent;
    double m_cursor_position_x = 0;
    std::unique_ptr<VirtualPointer> m_pointer;
    CrosshairOverlay m_cross;
};
