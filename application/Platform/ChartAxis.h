#pragma once

#include "Platform/ChartCoordinate.h"
#include "Platform/ChartLineStyle.h"
#include "Platform/ChartTextStyle.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <set>
#include <vector>

class ChartAxisDelegate;
class ChartAxisLabel;
class ChartPlotSpace;

// An axis of a graph: a line through the plot area at a data value of the other
// coordinate, with tick marks, grid lines and labels at tick locations the owner
// supplies. The kit chooses no ticks and makes no labels of its own.
//
// Lines and grid lines are clipped to the plot area; labels may stand outside it.
// Only the axes in the graph's axis list are drawn. Main thread only.
class ChartAxis
{
public:
    ChartAxis(ChartCoordinate coordinate, ChartPlotSpace* plotSpace);
    ~ChartAxis();

    QString identifier() const { return m_identifier; }
    void setIdentifier(const QString& identifier) { m_identifier = identifier; }
    ChartCoordinate coordinate() const { return m_coordinate; }
    ChartPlotSpace* plotSpace() const;
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);

    // The value of the other coordinate at which the axis line stands.
    double orthogonalPosition() const { return m_orthogonalPosition; }
    void setOrthogonalPosition(double position);

    std::optional<ChartLineStyle> axisLineStyle() const { return m_axisLineStyle; }
    void setAxisLineStyle(const std::optional<ChartLineStyle>& style);
    std::optional<ChartLineStyle> majorTickLineStyle() const { return m_majorTickLineStyle; }
    void setMajorTickLineStyle(const std::optional<ChartLineStyle>& style);
    std::optional<ChartLineStyle> minorTickLineStyle() const { return m_minorTickLineStyle; }
    void setMinorTickLineStyle(const std::optional<ChartLineStyle>& style);
    std::optional<ChartLineStyle> majorGridLineStyle() const { return m_majorGridLineStyle; }
    void setMajorGridLineStyle(const std::optional<ChartLineStyle>& style);
    std::optional<ChartLineStyle> minorGridLineStyle() const { return m_minorGridLineStyle; }
    void setMinorGridLineStyle(const std::optional<ChartLineStyle>& style);

    double majorTickLength() const { return m_majorTickLength; }
    void setMajorTickLength(double length);
    double minorTickLength() const { return m_minorTickLength; }
    void setMinorTickLength(double length);
    // Side of the line the tick marks point to; None centres them on the line.
    ChartSign tickDirection() const { return m_tickDirection; }
    void setTickDirection(ChartSign direction);

    const std::set<double>& majorTickLocations() const { return m_majorTickLocations; }
    void setMajorTickLocations(const std::set<double>& locations);
    const std::set<double>& minorTickLocations() const { return m_minorTickLocations; }
    void setMinorTickLocations(const std::set<double>& locations);

    // Side of the line the labels stand on.
    ChartSign tickLabelDirection() const { return m_tickLabelDirection; }
    void setTickLabelDirection(ChartSign direction);
    // The usual distance between line and labels, for delegates that place labels by it.
    double labelOffset() const { return m_labelOffset; }
    void setLabelOffset(double offset) { m_labelOffset = offset; }

    // A title centred along the axis on the labels' side, its near edge titleOffset points
    // from the line; a vertical axis's title reads upwards. No title by default.
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    ChartTextStyle titleTextStyle() const { return m_titleTextStyle; }
    void setTitleTextStyle(const ChartTextStyle& style);
    double titleOffset() const { return m_titleOffset; }
    void setTitleOffset(double offset);

    ChartAxisDelegate* delegate() const { return m_delegate; }
    void setDelegate(ChartAxisDelegate* delegate);
    const std::vector<std::shared_ptr<ChartAxisLabel>>& axisLabels() const { return m_axisLabels; }
    void setAxisLabels(std::vector<std::shared_ptr<ChartAxisLabel>> labels);

    // Asks the delegate for new labels before the axis is next drawn.
    void setNeedsRelabel();
    bool needsRelabel() const { return m_needsRelabel; }
    // Asks the delegate now when a relabel is pending.
    void relabelIfNeeded();

private:
    template <typename T>
    void change(T& field, const T& value);
    void setNeedsDisplay();

    QString m_identifier;
    ChartCoordinate m_coordinate;
    QPointer<ChartPlotSpace> m_plotSpace;
    bool m_hidden = false;
    double m_orthogonalPosition = 0;
    std::optional<ChartLineStyle> m_axisLineStyle = ChartLineStyle();
    std::optional<ChartLineStyle> m_majorTickLineStyle = ChartLineStyle();
    std::optional<ChartLineStyle> m_minorTickLineStyle = ChartLineStyle();
    std::optional<ChartLineStyle> m_majorGridLineStyle;
    std::optional<ChartLineStyle> m_minorGridLineStyle;
    double m_majorTickLength = 5;
    double m_minorTickLength = 3;
    ChartSign m_tickDirection = ChartSign::None;
    std::set<double> m_majorTickLocations;
    std::set<double> m_minorTickLocations;
    ChartSign m_tickLabelDirection = ChartSign::Negative;
    double m_labelOffset = 2;
    QString m_title;
    ChartTextStyle m_titleTextStyle;
    double m_titleOffset = 30;
    ChartAxisDelegate* m_delegate = nullptr;
    std::vector<std::shared_ptr<ChartAxisLabel>> m_axisLabels;
    bool m_needsRelabel = true;
    bool m_relabelling = false;
};
