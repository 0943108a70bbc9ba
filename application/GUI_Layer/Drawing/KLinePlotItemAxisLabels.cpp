// Labels of the candlestick graphs' axes, built from the label tables at each relabel. The
// top and bottom value labels are shifted so that they stay inside their graph.
#include "GUI_Layer/Drawing/KLinePlotItem.h"

#include "GUI_Layer/Drawing/ChartNumberText.h"
#include "GUI_Layer/Drawing/QVPlotAxisLabel.h"
#include "Platform/ChartAxis.h"
#include "Platform/ChartHostView.h"
#include "Platform/ChartTextLayer.h"

#include <cmath>
#include <functional>
#include <initializer_list>

namespace {

using Labels = std::vector<std::shared_ptr<ChartAxisLabel>>;

// Shared colour of the price, volume and time labels; the indicator axis colours its labels by
// sign instead.
const QColor LabelColor(30, 50, 65);
// Shifts passed to the label factory: the positive ones go to labels at the bottom of a graph and
// the negative ones to labels at its top.
constexpr double Raised = 5;
constexpr double PriceLowered = -5;
constexpr double VolumeLowered = -7;
constexpr double IndexLowered = -7;
constexpr double UnitRaisedLeft = 7;
constexpr double UnitRaisedRight = 8;

// Right-hand axes are told apart only by the "_right" suffix of their identifier, as in
// "plot_yxias_right".
bool isRight(const ChartAxis& axis)
{
    return axis.identifier().endsWith(QLatin1String("_right"));
}

// Exact comparison, so callers must round both sides the same way before asking.
bool isAnyOf(double value, std::initializer_list<double> candidates)
{
    for (const double candidate : candidates) {
        if (value == candidate)
            return true;
    }
    return false;
}

// An indicator bound as the labels print it.
double printed(double value)
{
    // Formats with two decimals and reads the result back, so a bound can be compared exactly with
    // the value of a label text printed the same way.
    return ChartNumberText::readBack("%.2f", value);
}

// The new labels, then those the axis holds at other locations.
Labels joinedWithHeld(Labels labels, const ChartAxis& axis)
{
    // New labels win where both have a label at the same location: new at {1, 2} and held at {2,
    // 3} give the new 1 and 2, then the held 3.
    std::set<double> taken;
    for (const std::shared_ptr<ChartAxisLabel>& label : labels)
        taken.insert(label->tickLocation());
    for (const std::shared_ptr<ChartAxisLabel>& held : axis.axisLabels()) {
        if (!taken.count(held->tickLocation()))
            labels.push_back(held);
    }
    return labels;
}

// The factory need not set the tick location, because it is set here after each call; labels come
// out in ascending location order.
Labels labelsAt(const std::set<double>& locations, const std::function<std::shared_ptr<ChartAxisLabel>(double)>& make)
{
    Labels labels;
    for (const double location : locations) {
        labels.push_back(make(location));
        labels.back()->setTickLocation(location);
    }
    return labels;
}

} // namespace

// Y axes are emptied before the minor-tick pass refills them; X axes keep their labels here. The
// major tick locations are not used.
void KLinePlotItem::axisWillRelabelMajorTicks(ChartAxis& axis, const std::set<double>&)
{
    if (axis.coordinate() == ChartCoordinate::Y)
        axis.setAxisLabels({});
}

void KLinePlotItem::axisWillRelabelMinorTicks(ChartAxis& axis, const std::set<double>& minorTickLocations)
{
    const QString id = axis.identifier();
    const bool right = isRight(axis);
    // Builds one label per minor tick, with text from the given table and colour and shift worked
    // out per location, using the axis offset and the crosshair's text measurer.
    const auto valueLabels = [&](const LabelTable& table, const std::function<QColor(double)>& colour,
                                 const std::function<double(const QString&, double)>& shift) {
        return labelsAt(minorTickLocations, [&](double location) {
            const QString text = QVPlotAxisLabel::textAt(table, location);
            return QVPlotAxisLabel::withText(text, colour(location), axis.labelOffset(), shift(text, location),
                                             m_cross.textMeasurer());
        });
    };
    const auto plain = [](double) { return LabelColor; };

    if (id == QLatin1String("plot_yxias") || id == QLatin1String("plot_yxias_right")) {
        Labels labels = valueLabels(m_ylabelTexts, plain, [&](const QString& text, double location) {
            return priceLabelShift(text, location, right);
        });
        // Only the left price axis keeps held labels at other locations; the right one shows just
        // the new ones.
        axis.setAxisLabels(right ? std::move(labels) : joinedWithHeld(std::move(labels), axis));
    } else if (id == QLatin1String("quota_yxias") || id == QLatin1String("quota_yxias_right")) {
        Labels labels = valueLabels(m_ylabelTexts_quota, plain, [&](const QString& text, double) {
            return volumeLabelShift(text, right);
        });
        axis.setAxisLabels(joinedWithHeld(std::move(labels), axis));
    } else if (id == QLatin1String("index_yxias") || id == QLatin1String("index_yxias_right")) {
        // A value within Epsilon of zero takes the floating layer's text colour, a positive one
        // the rise colour and a negative one the fall colour.
        const auto signColour = [this](double location) {
            return std::fabs(location) < Epsilon ? m_cross.palette().floatLayerText : location > 0 ? riseColor() : fallColor();
        };
        axis.setAxisLabels(valueLabels(m_ylabelTexts_index, signColour, [&](const QString& text, double) {
            return indexLabelShift(text.toDouble(), right);
        }));
    } else if (axis.coordinate() == ChartCoordinate::X) {
        relabelTimeAxis(axis, minorTickLocations);
    }
}

double KLinePlotItem::priceLabelShift(const QString& text, double location, bool right) const
{
    double shift = 0;
    // Without steps there is no bottom band to find.
    if (m_ystepCount != 0) {
        // Half a step around the origin forms the bottom band: origin 10, length 20 and 4 steps
        // give half = 2.5, so locations 7.5 to 12.5 are raised.
        const double half = m_ohlc_yrange_length / double(m_ystepCount) / 2;
        if (location >= m_ohlc_yrange_origin - half && location <= m_ohlc_yrange_origin + half)
            shift = Raised;
    }
    // Checked after the band, so on the left axis the label matching the top value is lowered even
    // if it also falls in the band.
    if (!right && text.toDouble() == m_ymax_text)
        shift = PriceLowered;
    return shift;
}

double KLinePlotItem::volumeLabelShift(const QString& text, bool right) const
{
    // The maximum goes through the same "%f" text and unit form as the label texts, so the top
    // label is found by string equality.
    const QString maximum = QString::asprintf("%f", m_quota_yxias_max);
    if (text == withUnit(maximum, maximum))
        return VolumeLowered;
    // The unit word stands at the foot of the axis.
    if (text == getUnit(m_quota_yxias_max))
        return right ? UnitRaisedRight : UnitRaisedLeft;
    return 0;
}

double KLinePlotItem::indexLabelShift(double value, bool right) const
{
    // Each bound is divided back by the margin factor and rounded as printed: a MACD maximum of
    // 10.01 gives a top of 10.00 and a bottom of -10.00.
    const double macdBottom = printed(m_index_macd_yxias_max / -1.001);
    const double macdTop = printed(m_index_macd_yxias_max / 1.001);
    const double bollBottom = printed(m_index_boll_yxias_min / 0.999);
    const double bollTop = printed(m_index_boll_yxias_max / 1.001);
    const double cciBottom = printed(m_index_cci_yxias_min / 0.999);
    const double cciTop = printed(m_index_cci_yxias_max / 1.001);
    // The left axis raises the KDJ bottom, the right one 0 whatever the indicator.
    const double sideBottom = right ? 0.0 : printed(m_index_kdj_yxias_min);
    // Raising is tested first, so a value matching both a bottom and a top bound is raised.
    if (isAnyOf(value, {sideBottom, macdBottom, bollBottom, cciBottom}))
        return Raised;
    if (isAnyOf(value, {macdTop, 100, bollTop, cciTop}))
        return IndexLowered;
    return 0;
}

void KLinePlotItem::relabelTimeAxis(ChartAxis& axis, const std::set<double>& locations)
{
    const QString id = axis.identifier();
    // The indicator graph counts as shown when there is no index view or when it is not hidden.
    const bool indexShown = !(m_indexView && m_indexView->isHidden());
    // Dates go under the lowest visible graph: the indicator's X axis, or the volume one when the
    // indicator is hidden.
    const QString datedAxis = indexShown ? QStringLiteral("index_xxias") : QStringLiteral("quota_xxias");
    if (id == datedAxis) {
        // Without the indicator below, the volume axis's dates take no offset.
        const double offset = indexShown ? axis.labelOffset() : 0;
        const auto dated = [&](double location) {
            auto label = std::make_shared<ChartAxisLabel>(
                QVPlotAxisLabel::textLayer(QVPlotAxisLabel::textAt(m_xlabelTexts, location), LabelColor, m_cross.textMeasurer()));
            label->setOffset(offset);
            label->setTickLocation(location);
            return label;
        };
        // The first bar in view always carries its date.
        Labels labels{dated(double(m_start))};
        for (const double location : locations) {
            // The first bar is already labelled, so its location is skipped to avoid a second
            // label there.
            if (location != double(m_start))
                labels.push_back(dated(location));
        }
        axis.setAxisLabels(std::move(labels));
    } else if (indexShown) {
        // The graphs above the indicator keep their ticks without dates.
        axis.setAxisLabels(labelsAt(locations, [&](double) {
            auto label = std::make_shared<ChartAxisLabel>(QVPlotAxisLabel::textLayer(QString(""), LabelColor, m_cross.textMeasurer()));
            label->setOffset(axis.labelOffset());
            return label;
        }));
    }
}
