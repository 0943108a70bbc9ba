/*
 * Builds a demonstration chart with two red axes over 0 to 10 and white titles and labels. The x
 * axis gets five time labels spread evenly, and the y axis gets the integers 0 to 10.
 * placeTicksAndLabels turns each list into major ticks at the labels, minor ticks midway between
 * neighbours, and a label object at each tick.
 */
#include "GUI_Layer/Drawing/Axis.h"

#include "GUI_Layer/Drawing/DemoGraphStyle.h"
#include "Platform/ChartAxis.h"
#include "Platform/ChartAxisLabel.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartHostView.h"
#include "Platform/ChartPlotSpace.h"
#include "Platform/ChartTextLayer.h"

#include <QStringList>

namespace {

const QColor Red(255, 0, 0);
const QColor White(255, 255, 255);
constexpr double RangeEnd = 10;

ChartTextStyle whiteText(const QString& fontName = QString())
{
    ChartTextStyle style;
    style.fontName = fontName;
    style.color = White;
    return style;
}

// White labels, for the black graph; minor ticks halfway between the majors.
void placeTicksAndLabels(ChartAxis& axis, const QList<std::pair<double, QString>>& labelled)
{
    std::set<double> majors;
    std::set<double> minors;
    std::vector<std::shared_ptr<ChartAxisLabel>> labels;
    for (qsizetype i = 0; i < labelled.size(); ++i) {
        const auto& [location, text] = labelled.at(i);
        majors.insert(location);
        // The first label has no predecessor, so n labels give n-1 minor ticks.
        if (i > 0)
            minors.insert((labelled.at(i - 1).first + location) / 2);
        auto label = std::make_shared<ChartAxisLabel>(std::make_shared<ChartTextLayer>(text, whiteText()));
        label->setTickLocation(location);
        // Each label takes the axis's label offset as it stands when the label is made.
        label->setOffset(axis.labelOffset());
        labels.push_back(std::move(label));
    }
    axis.setMajorTickLocations(majors);
    axis.setMinorTickLocations(minors);
    axis.setAxisLabels(std::move(labels));
}

} // namespace

Axis::Axis()
{
    setTitle(QStringLiteral("Axis"));
    setSection(QStringLiteral("Demos"));
}

void Axis::renderInGraphHostingView(ChartHostView* hostingView, std::optional<ChartTheme> theme, bool)
{
    // The graph is sized to the host view's bounds.
    ChartGraph* graph = addGraph(std::make_unique<ChartGraph>(hostingView->bounds().size()), hostingView);
    DemoGraphStyle::apply(*graph, theme);
    graph->defaultPlotSpace()->setXRange(ChartRange{0, RangeEnd});
    graph->defaultPlotSpace()->setYRange(ChartRange{0, RangeEnd});

    ChartAxis& x = *graph->axes().at(0);
    DemoGraphStyle::setAxisLines(x, Red, 1.0, 1.5, 0.75);
    x.setTitle(QStringLiteral("X Axis"));
    x.setTitleTextStyle(whiteText(QStringLiteral("Helvetica-Bold")));
    const QStringList times = {QStringLiteral("09:30"), QStringLiteral("10:30"), QStringLiteral("11:30"),
                               QStringLiteral("14:00"), QStringLiteral("15:00")};
    QList<std::pair<double, QString>> timeLabels;
    for (qsizetype i = 0; i < times.size(); ++i)
        timeLabels.append({RangeEnd * static_cast<double>(i) / 4, times.at(i)});
    placeTicksAndLabels(x, timeLabels);

    ChartAxis& y = *graph->axes().at(1);
    DemoGraphStyle::setAxisLines(y, Red, 1.0, 1.5, 0.75);
    y.setTitle(QStringLiteral("Y Axis"));
    y.setTitleTextStyle(whiteText());
    y.setTitleOffset(1.1 * titleSize());
    QList<std::pair<double, QString>> valueLabels;
    // Eleven labels, 0 to 10, one at each whole value of the range.
    for (unsigned long value = 0; value <= static_cast<unsigned long>(RangeEnd); ++value)
        valueLabels.append({static_cast<double>(value), QString::asprintf("%lu", value)});
    placeTicksAndLabels(y, valueLabels);
}
