#pragma once

#include "GUI_Layer/Drawing/PlotItem.h"

#include <QPointer>
#include <QStringList>

#include <map>
#include <set>

class ChartAxis;
class ChartGraph;

// A first sketch of the intraday chart, created by nothing: a price pane with time labels
// along x and price levels around a centre line along y, and an indicator pane left empty.
//
// Render puts both panes into the hosting view; killGraph takes them out again before the
// base's. Main thread only.
class CurveFenshi : public PlotItem
{
public:
    using LabelTable = std::map<double, QString>;

    CurveFenshi();
    ~CurveFenshi() override;

    // Price levels on each side of the centre.
    int ystepCount() const { return m_ystepCount; }
    void setYstepCount(int count) { m_ystepCount = count; }
    double yxias_center() const { return m_yxias_center; }
    void setYxias_center(double value) { m_yxias_center = value; }
    double yxias_max() const { return m_yxias_max; }
    void setYxias_max(double value) { m_yxias_max = value; }
    double yxias_min() const { return m_yxias_min; }
    void setYxias_min(double value) { m_yxias_min = value; }
    double xxias_length() const { return m_xxias_length; }
    void setXxias_length(double value) { m_xxias_length = value; }

    ChartHostView* trendView() const;
    ChartHostView* quotaView() const;

    const QStringList& xlabelTexts() const { return m_xlabelTexts; }
    const std::set<double>& xmajorTickLocations() const { return m_xmajorTickLocations; }
    const std::set<double>& xminorTickLocations() const { return m_xminorTickLocations; }
    // The label text of each price level.
    const LabelTable& ylabelTexts() const { return m_ylabelTexts; }
    const std::set<double>& ymajorTickLocations() const { return m_ymajorTickLocations; }
    const std::set<double>& yminorTickLocations() const { return m_yminorTickLocations; }

    void generateData() override;
    void renderInGraphHostingView(ChartHostView* hostingView, std::optional<ChartTheme> theme, bool animated) override;
    // The price pane takes the lower half, the indicator pane the upper left quarter.
    void setFrameSize(const QSizeF& size) override;
    void killGraph() override;

private:
    void removePanes();
    void renderTrendView(std::optional<ChartTheme> theme);
    void styleXAxis(ChartAxis& axis) const;
    void styleYAxis(ChartAxis& axis) const;

    int m_ystepCount = 7;
    double m_yxias_center = 0;
    double m_yxias_max = 0;
    double m_yxias_min = 0;
    double m_xxias_length = 0;
    QPointer<ChartHostView> m_trendView;
    QPointer<ChartHostView> m_quotaView;
    QStringList m_xlabelTexts;
    std::set<double> m_xmajorTickLocations;
    std::set<double> m_xminorTickLocations;
    LabelTable m_ylabelTexts;
    std::set<double> m_ymajorTickLocations;
    std::set<double> m_yminorTickLocations;
};
