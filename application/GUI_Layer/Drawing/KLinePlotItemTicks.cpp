// Tick positions and label texts of the candlestick drawing item's axes. A position is the
// number read back from its text, so the label callbacks find each label by its tick.
#include "GUI_Layer/Drawing/KLinePlotItem.h"

#include "Deep_Layer/HqTimeSet.h"
#include "GUI_Layer/Drawing/ChartNumberText.h"
#include "Platform/ChartHostView.h"
#include "Public/QVTools.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// Both heights in points are subtracted from a view's height before deciding whether all the value
// labels fit.
constexpr double TitleHeight = 22;
constexpr double DateAxisHeight = 18;
// This is the vertical room each value label needs, in points.
constexpr double LeastLabelSpacing = 20;
// Two dated labels closer than this many points lose the later one in thinDateLabels.
constexpr double LeastDateLabelDistance = 70;
// Left and right plot-area paddings together.
constexpr double PlotAreaSidePaddings = 110;

double twoDecimalPosition(double value)
{
    // The tick position is the value as printed with two decimals, so a label stored under the
    // printed number finds its tick.
    return ChartNumberText::readBack("%.2f", value);
}

double heightOf(const ChartHostView* view)
{
    return view ? view->bounds().height() : 0;
}

HqTimeSet minuteOf(double time)
{
    // The time is truncated toward zero to a whole number and then narrowed to 32 bits.
    return HqTimeSet(static_cast<std::int32_t>(static_cast<std::int64_t>(time)));
}

QString monthDayText(double time)
{
    const HqTimeSet minute = minuteOf(time);
    // Month and day are printed zero-padded to two digits each.
    return QString::asprintf("%02d/%02d", minute.month(), minute.day());
}

} // namespace

// ---- Price axis ----------------------------------------------------------------------

double KLinePlotItem::selectYWithOriginY(double v)
{
    // Not positive, or no number at all (a window without prices): no step.
    if (!(v > 0) || !std::isfinite(v))
        return 0;
    // v is brought into the range 1 to 10 while the power of ten is counted. For example, 0.37
    // becomes 3.7 with exponent -1, and 73.5 becomes 7.35 with exponent 1.
    int exponent = 0;
    while (v < 1 || v > 10) {
        if (v / 10 > 1) {
            v /= 10;
            ++exponent;
        } else {
            v *= 10;
            --exponent;
        }
    }
    // The mantissa is rounded down to 1, 2 or 5. A v of exactly 10 never enters the loop and stays
    // 10. So 3.7e-1 gives a step of 0.2, and 7.35e1 gives 50.
    const double mantissa = v < 2 ? 1 : v < 5 ? 2 : v < 10 ? 5 : v;
    // The step is built as text and parsed, so 2e-1 reads as the decimal 0.2 rather than a product
    // of binary factors.
    return QString::asprintf("%fe%d", mantissa, exponent).toDouble();
}

void KLinePlotItem::calculateOHLCY()
{
    m_yminorTickLocations.clear();
    m_ymajorTickLocations.clear();
    m_ylabelTexts.clear();
    const double range = m_yxias_max - m_yxias_min;
    // Aiming at five steps: with a maximum of 13 and a minimum of 10.5, the range 2.5 over 5 gives
    // 0.5 and a step of 0.5.
    const double step = selectYWithOriginY(range / 5);
    // No prices or no step: no labels, and the range as the layout left it.
    if (m_isWindowEmpty || step <= 0) {
        m_ystepCount = 0;
        if (range > 0) {
            m_ohlc_yrange_origin = m_yxias_min;
            m_ohlc_yrange_length = range;
        }
        return;
    }
    // The step count rounds up, so the steps cover the whole range; the example gives ceil(2.5 /
    // 0.5) = 5.
    m_ystepCount = std::int64_t(std::ceil(range / step));
    // The top tick is the maximum floored to a step and then truncated to a whole number. The
    // example gives 13.
    const auto top = double(std::int32_t(std::floor(m_yxias_max / step) * step));
    // Labels count down from the maximum itself only when the rounded top lies a full step or more
    // below it. In the example, 13 > 12.5, so the labels are 13, 12.5, 12, 11.5 and 11.
    const bool fromMaximum = top <= m_yxias_max - step;
    const int precision = int(m_currentPrecisionType);
    std::optional<double> largestLabel;
    for (std::int64_t i = 0; i < m_ystepCount; ++i) {
        const double value = (fromMaximum ? m_yxias_max : top) - double(i) * step;
        const QString text = QVTools::stringNumber(value, precision);
        // Above 1000, labels drop their decimals, while the tick keeps the precise text as its
        // key.
        const QString label = m_yxias_max > 1000 ? QString::asprintf("%.0f", value) : text;
        // The tick position and the label key come from the same text, so every lookup matches.
        m_yminorTickLocations.insert(text.toDouble());
        m_ylabelTexts[text.toDouble()] = label;
        // The first label seeds the comparison with its own value.
        largestLabel = std::max(largestLabel.value_or(label.toDouble()), label.toDouble());
    }
    if (largestLabel)
        m_ymax_text = *largestLabel;
    const double span = step * double(m_ystepCount);
    // The range is stretched downward to cover every step. In the example, the origin is min(13 -
    // 2.5, 10.5) = 10.5 and the length is 2.5.
    m_ohlc_yrange_origin = std::min(m_yxias_max - span, m_yxias_min);
    m_ohlc_yrange_length = std::max(span, m_yxias_max - m_ohlc_yrange_origin);
    m_ymajorTickLocations = {m_yxias_max / 1.001};
}

// ---- Volume and indicator axes -------------------------------------------------------

void KLinePlotItem::calculateVolumeY()
{
    m_yminorTickLocations_quota.clear();
    m_ylabelTexts_quota.clear();
    const std::int64_t steps = m_quotaSapLineCount;
    // With no line count, the labels are cleared and none are made.
    if (steps <= 0)
        return;
    const double maximum = m_quota_yxias_max;
    const double titleHeight = m_disableAllIndexTitle ? 0 : TitleHeight;
    // Example: 6 steps need 120 points. A 150-point view with a title leaves 150 - 22 - 18 = 110,
    // so it is crowded.
    const bool crowded = double(steps) * LeastLabelSpacing > heightOf(m_quotaView) - titleHeight - DateAxisHeight;
    const QString maximumText = QString::asprintf("%f", maximum);
    for (std::int64_t i = 0; i <= steps; ++i) {
        const double value = double(i) * maximum / double(steps);
        const double position = twoDecimalPosition(value);
        m_yminorTickLocations_quota.insert(position);
        // The bottom label shows the unit of the maximum. A crowded axis blanks the odd inner
        // labels. The rest are scaled against the maximum's text.
        if (i == 0)
            m_ylabelTexts_quota[position] = getUnit(maximum);
        else if (crowded && i % 2 == 1 && i != steps)
            m_ylabelTexts_quota[position] = QString("");
        else
            m_ylabelTexts_quota[position] = withUnit(QString::asprintf("%f", value), maximumText);
    }
}

void KLinePlotItem::calculateIndexY()
{
    // Any other index type keeps the range already stored.
    switch (m_indexType) {
    case MACD:
        m_index_yxias_max = m_index_macd_yxias_max;
        m_index_yxias_min = m_index_macd_yxias_min;
        break;
    case KDJ:
        m_index_yxias_max = m_index_kdj_yxias_max;
        m_index_yxias_min = m_index_kdj_yxias_min;
        break;
    case RSI:
        m_index_yxias_max = m_index_rsi_yxias_max;
        m_index_yxias_min = m_index_rsi_yxias_min;
        break;
    case BOLL:
        m_index_yxias_max = m_index_boll_yxias_max;
        m_index_yxias_min = m_index_boll_yxias_min;
        break;
    case CCI:
        m_index_yxias_max = m_index_cci_yxias_max;
        m_index_yxias_min = m_index_cci_yxias_min;
        break;
    }
    // The labels leave out the ranges' margins.
    const double marginless = m_index_yxias_max / 1.001;
    double top = marginless;
    double bottom = m_index_yxias_min / 0.999;
    // MACD labels are symmetric about zero, so a maximum of 1.001 gives labels from -1 to 1. KDJ
    // and RSI keep their raw minimum, BOLL and CCI drop both margins, and any other type uses the
    // raw range.
    switch (m_indexType) {
    case MACD:
        bottom = -marginless;
        break;
    case KDJ:
    case RSI:
        bottom = m_index_yxias_min;
        break;
    case BOLL:
    case CCI:
        break;
    default:
        top = m_index_yxias_max;
        bottom = m_index_yxias_min;
    }
    m_yminorTickLocations_index.clear();
    m_ylabelTexts_index.clear();
    const std::int64_t steps = m_indexSapLineCount;
    // With no line count, the labels stay cleared.
    if (steps <= 0)
        return;
    // When steps plus half a label do not fit, only the two end labels are kept.
    const bool roomy = (double(steps) + 0.5) * LeastLabelSpacing <= heightOf(m_indexView) - DateAxisHeight - TitleHeight;
    // The clamp bounds are ordered, so a range whose minimum exceeds its maximum still clamps.
    const auto [lowest, highest] = std::minmax(m_index_yxias_min, m_index_yxias_max);
    for (std::int64_t i = 0; i <= steps; ++i) {
        // Rounding must not carry an end tick past the range, where the axis draws no label.
        const double position = std::clamp(
            twoDecimalPosition(m_index_yxias_min + double(i) * (m_index_yxias_max - m_index_yxias_min) / double(steps)),
            lowest, highest);
        m_yminorTickLocations_index.insert(position);
        const bool shown = roomy || i == 0 || i == steps;
        // Positions follow the raw range, but label texts follow the marginless one. For KDJ from
        // 0 to 100.1 in 4 steps, the labels read 0.00 to 100.00 in steps of 25.00, while the
        // positions step by about 25.03.
        m_ylabelTexts_index[position] =
            shown ? QString::asprintf("%.2f", bottom + double(i) * (top - bottom) / double(steps)) : QString("");
    }
}

// ---- Date axis -----------------------------------------------------------------------

void KLinePlotItem::selectXaxisType()
{
    // Cycle types below 15 are labelled by month starts; the others are labelled by day changes.
    if (kLineCycleType() < 15)
        calculateXaxis();
    else
        calculateXaxisMinute();
}

double KLinePlotItem::pointsPerBar() const
{
    // At the narrowest zoom the bars share the plot area's width.
    if (m_barInterval == 0 && m_barWidth == 1 && m_visibleBarCount > 0) {
        const double width = m_plotView ? m_plotView->bounds().width() : 0;
        return (width - PlotAreaSidePaddings) / double(m_visibleBarCount);
    }
    return m_barWidth + m_barInterval;
}

void KLinePlotItem::thinDateLabels(std::set<double>& ticks)
{
    // Adjacent pairs are compared. When the later label is blanked and removed, the comparison
    // stays on the current tick, so a run of close dated labels keeps only its first. At 10 points
    // per bar, dated labels 5 bars apart lie 50 points apart, and the later one is dropped.
    const double spacing = pointsPerBar();
    auto current = ticks.begin();
    while (current != ticks.end()) {
        const auto next = std::next(current);
        if (next == ticks.end())
            break;
        const bool bothDated = m_xlabelTexts[*current].contains(u'/') && m_xlabelTexts[*next].contains(u'/');
        if (bothDated && std::fabs(*current - *next) * spacing < LeastDateLabelDistance) {
            m_xlabelTexts[*next] = QString("");
            ticks.erase(next);
        } else {
            current = next;
        }
    }
}

void KLinePlotItem::calculateXaxis()
{
    m_xminorTickLocations.clear();
    m_xmajorTickLocations.clear();
    m_xlabelTexts.clear();
    const std::optional<std::vector<double>> times = getTimeArray(m_start, m_existBarCount);
    // Without times for the window, the axis is left with no ticks.
    if (!times)
        return;
    struct MonthStart
    {
        QString year;
        QString month;
        std::int64_t index;
    };
    std::vector<MonthStart> monthStarts;
    // A month text is either two characters or empty, so this starting value makes the first time
    // always open a month.
    QString lastMonth = QStringLiteral("0");
    for (std::size_t j = 0; j < times->size(); ++j) {
        const QString text = QString::number((*times)[j], 'f', QLocale::FloatingPointShortest);
        // The year is taken from the first four characters and the month from the next two. Texts
        // shorter than six characters give an empty year and month.
        const bool dated = text.size() >= 6;
        const QString month = dated ? text.mid(4, 2) : QString("");
        if (month == lastMonth)
            continue;
        monthStarts.push_back({dated ? text.left(4) : QString(""), month, std::int64_t(j)});
        lastMonth = month;
    }
    // The year count rises by one each time consecutive month starts differ in year.
    int years = 1;
    for (std::size_t k = 1; k < monthStarts.size(); ++k)
        years += monthStarts[k].year != monthStarts[k - 1].year ? 1 : 0;

    std::set<double> ticks;
    QString labelledYear;
    for (std::size_t k = 0; k < monthStarts.size(); ++k) {
        const MonthStart& start = monthStarts[k];
        QString text;
        // The first month start and each new year get a year/month label. Later months show alone
        // only when fewer than three years are in view; otherwise they get no tick.
        if (k == 0 || start.year != labelledYear) {
            text = start.year + u'/' + start.month;
            labelledYear = start.year;
        } else if (years < 3) {
            text = start.month;
        }
        if (text.isEmpty())
            continue;
        // Ticks are placed at absolute record positions, offset by m_start.
        const auto position = double(m_start + start.index);
        ticks.insert(position);
        m_xlabelTexts[position] = text;
    }
    thinDateLabels(ticks);
    m_xminorTickLocations = ticks;
}

void KLinePlotItem::calculateXaxisMinute()
{
    m_xminorTickLocations.clear();
    m_xmajorTickLocations.clear();
    m_xlabelTexts.clear();
    const std::optional<std::vector<double>> times = getTimeArray(m_start, m_existBarCount);
    // With no times, or an empty window, the axis stays empty.
    if (!times || times->empty())
        return;
    std::set<double> ticks;
    // Day changes are counted from the first bar, which is never a tick itself.
    int lastDay = minuteOf(times->front()).day();
    for (std::size_t j = 0; j < times->size(); ++j) {
        const int day = minuteOf((*times)[j]).day();
        if (day == lastDay)
            continue;
        const auto position = double(m_start + std::int64_t(j));
        ticks.insert(position);
        m_xlabelTexts[position] = monthDayText((*times)[j]);
        lastDay = day;
    }
    thinDateLabels(ticks);
    // The first bar carries its own day, drawn apart from the ticks; the day change nearest
    // to it stays unlabelled.
    if (!ticks.empty())
        m_xlabelTexts[*ticks.begin()] = QString("");
    m_xlabelTexts[double(m_start)] = monthDayText(times->front());
    m_xminorTickLocations = ticks;
}
