#pragma once

#include "GUI_Layer/Drawing/CrosshairPalette.h"
#include "Platform/ChartTextStyle.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>

class ChartAnnotation;
class ChartCrosshairLine;
class ChartGraph;
class ChartHostView;
class ChartPlotSpace;
class PlotItem;
class TextMeasurer;

// The crosshair read-out shared by the intraday and candlestick items, whose three graphs
// are the price ("graph_plot"), volume ("graph_volume") and indicator ("graph_index") graph,
// each with a crosshair plot space ("plot_cross_space", "quota_cross_space",
// "index_cross_space"):
// - dashed lines on the overlay, the vertical one in every graph and the horizontal one only
//   in the graph under the pointer;
// - value labels whose inner edges touch the axis margins, the labels of the other graphs
//   taken off and kept;
// - the time label under the lowest graph shown;
// - the floating box in a top corner of the price graph, away from the pointer;
// - the title rows at the top-left corners of the plot-area frames.
// Every item is made on first use and then only moved and re-texted, so a pointer move
// redraws only the overlays. Main thread only.
class CrosshairOverlay
{
public:
    enum TitleRow { PriceTitle, VolumeTitle, IndexTitle, TitleRowCount };

    // The item's graphs are looked up by identifier at each call; `sideMargin` is the width
    // of the axis margins left and right of every plot area. Null measurer: the shared one.
    CrosshairOverlay(const PlotItem& item, double sideMargin, TextMeasurer* measurer = nullptr);
    ~CrosshairOverlay();
    CrosshairOverlay(const CrosshairOverlay&) = delete;
    CrosshairOverlay& operator=(const CrosshairOverlay&) = delete;

    CrosshairPalette& palette() { return m_palette; }
    const CrosshairPalette& palette() const { return m_palette; }
    TextMeasurer* textMeasurer() const { return m_measurer; }
    void setTextMeasurer(TextMeasurer* measurer);

    // The crosshair space of one of the item's three graphs; null for any other graph.
    ChartPlotSpace* crossSpaceOf(const ChartGraph* graph) const;
    // x into the price graph's crosshair x range, y into the given graph's crosshair y range.
    QPointF clamped(double x, double y, const ChartGraph* graph) const;
    // The one of the views whose bounds hold the global point, hidden ones not counted; null
    // when none or several do.
    static ChartHostView* soleViewUnder(const QPointF& globalPoint, std::initializer_list<ChartHostView*> views);
    // The crosshair cursor over the item's hosting view.
    void showCrossCursor() const;
    // The pointer left the chart while the crosshair is on (`showed`): true once, when its
    // drawings are to be taken off until it comes back (`willShow`).
    static bool pointerLeft(bool showed, bool& willShow);
    // The pointer came back: the next move draws again.
    static void pointerEntered(bool showed, bool& willShow);

    // Both lines at the clamped point; nothing for a graph without a crosshair space.
    void drawLines(double x, double y, ChartGraph* graph);
    void cancelLines();

    // The graph's two labels on the line at `at`: the left one ends at the left margin, the
    // right one starts at the right margin of a graph `viewWidth` wide.
    void showValueLabels(ChartGraph& graph, ChartPlotSpace& space, const QPointF& at, const QString& left,
                         const QString& right, double viewWidth);
    // 9 points under the anchor, in the indicator graph or, under the volume graph, in that
    // one; an empty text takes both time labels off (and lets the volume one go).
    void showTimeLabel(const QPointF& anchor, const QString& text, bool underVolume);
    // Takes the value labels, time labels and box off their graphs and lets go of those that
    // were shown; the title rows stay.
    void cancelReadOut();

    // Makes the box at the anchor, or re-texts it where it stands.
    void showFloatBox(ChartGraph& price, const std::optional<QPointF>& anchor, const QStringList& texts,
                      const QList<ChartTextStyle>& styles);
    // The box's centre goes left when the pointer's x (price graph points) comes under the
    // right slot, right when it comes under the left one, and otherwise stays on its side
    // (right at first); its top edge meets the plot-area frame's top.
    void placeFloatBox(ChartGraph& price, double pointerX, double viewWidth);
    double floatBoxX() const { return m_floatBoxX; }

    // Makes the row at the top-left corner of the graph's plot-area frame, or re-texts it;
    // it is at most twice the graph as wide.
    void showTitleRow(TitleRow row, ChartGraph& graph, const QStringList& texts, const QList<ChartTextStyle>& styles,
                      const QColor& background);

    // Forgets every item (the graphs are gone).
    void dropItems();

    // Items; null while not made.
    const std::shared_ptr<ChartAnnotation>& yValueTextAnnotation() const { return m_yValue; }
    const std::shared_ptr<ChartAnnotation>& yRightValueTextAnnotation() const { return m_yRightValue; }
    const std::shared_ptr<ChartAnnotation>& yValueTextAnnotation_quota() const { return m_yValueQuota; }
    const std::shared_ptr<ChartAnnotation>& yRightValueTextAnnotation_quota() const { return m_yRightValueQuota; }
    const std::shared_ptr<ChartAnnotation>& yValueTextAnnotation_index() const { return m_yValueIndex; }
    const std::shared_ptr<ChartAnnotation>& yRightValueTextAnnotation_index() const { return m_yRightValueIndex; }
    const std::shared_ptr<ChartAnnotation>& xValueTextAnnotation() const { return m_xValue; }
    const std::shared_ptr<ChartAnnotation>& xValueTextAnnotation_withoutIndex() const { return m_xValueWithoutIndex; }
    const std::shared_ptr<ChartAnnotation>& floatAnnotation() const { return m_float; }
    const std::shared_ptr<ChartAnnotation>& titleAnnotation(TitleRow row) const { return m_titles[row]; }

private:
    struct CrossLines
    {
        std::shared_ptr<ChartCrosshairLine> horizontal;
        std::shared_ptr<ChartCrosshairLine> vertical;
    };

    void showLine(std::shared_ptr<ChartCrosshairLine>& line, Qt::Orientation orientation, ChartGraph& graph,
                  double position) const;
    void placeValueLabel(std::shared_ptr<ChartAnnotation>& label, ChartGraph& graph, ChartPlotSpace& space,
                         const QPointF& at, const QString& text, double innerEdgeX, double outwards);
    void takeLabelsOffExcept(const ChartGraph& graph);
    void showLabel(std::shared_ptr<ChartAnnotation>& label, ChartGraph& graph, const QPointF& anchor,
                   const QString& text);

    const PlotItem& m_item;
    double m_sideMargin;
    TextMeasurer* m_measurer;
    CrosshairPalette m_palette;
    std::map<QString, CrossLines> m_lines;
    std::shared_ptr<ChartAnnotation> m_yValue;
    std::shared_ptr<ChartAnnotation> m_yRightValue;
    std::shared_ptr<ChartAnnotation> m_yValueQuota;
    std::shared_ptr<ChartAnnotation> m_yRightValueQuota;
    std::shared_ptr<ChartAnnotation> m_yValueIndex;
    std::shared_ptr<ChartAnnotation> m_yRightValueIndex;
    std::shared_ptr<ChartAnnotation> m_xValue;
    std::shared_ptr<ChartAnnotation> m_xValueWithoutIndex;
    std::shared_ptr<ChartAnnotation> m_float;
    std::shared_ptr<ChartAnnotation> m_titles[TitleRowCount];
    double m_floatBoxX = 0;
};
