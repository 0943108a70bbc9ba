/*
 * Checks how KLinePlotItem applies moving-average setting changes to the price lines (MA1 to MA8)
 * and the volume lines (VOLMA) of a loaded chart. CountingItem records which plots have their
 * records re-read and which title rows are rebuilt. Lines loads 300 daily bars and then clears
 * those records, so only the call under test is counted. One test drives
 * kLineSettingFinishedWithKey through a table of keys, indices, values and setting types. The
 * others pass whole KLineMASettings to the factory-reset methods and check each line's hidden
 * flag, width and colour.
 */
#include "GUI_Layer/Drawing/KLinePlotItem.h"

#include "KLinePlotItemFixture.h"
#include "Platform/ChartGraph.h"
#include "Platform/ChartLinePlot.h"
#include "Public/KLineMASettings.h"

#include <gtest/gtest.h>

namespace {
using kline_fixture::Bars;

// Counts the reloads of each plot and the title rows rebuilt.
class CountingItem : public KLinePlotItem
{
public:
    using KLinePlotItem::KLinePlotItem;
    // Each call is counted under the plot's identifier before the real record count is returned,
    // so a test can tell exactly which lines were reloaded.
    qsizetype numberOfRecords(const ChartPlot& plot) override
    {
        ++reloads[plot.identifier()];
        return KLinePlotItem::numberOfRecords(plot);
    }
    // The rebuild is recorded instead of drawn, so one price title rebuild shows up as one "price"
    // entry.
    void resetOHLCIndicatorAnnotationInGraph(ChartGraph*, const std::optional<QPointF>&,
                                             const std::optional<QVariantMap>&) override
    {
        titles << "price";
    }
    void resetVolumeIndicatorAnnotationInGraph(ChartGraph*, const std::optional<QPointF>&,
                                               const std::optional<QVariantMap>&) override
    {
        titles << "volume";
    }
    // Called right after the fixture's load, so the counters hold only what later calls cause.
    void clear()
    {
        reloads.clear();
        titles.clear();
    }
    QHash<QString, int> reloads;
    QStringList titles;
};

using Chart = kline_fixture::Chart<CountingItem>;

// The colour the expectations assume for every line that a change or reset leaves alone.
const QColor lineColour(255, 179, 0);

struct Lines
{
    // Curves named in `without` are dropped before the load, so their plots are never made. The
    // counters are cleared after the load, so the load's own reloads and titles are not counted.
    explicit Lines(const QStringList& without = {})
    {
        std::vector<CurveObject> curves = bars.days(300);
        std::erase_if(curves, [&](const CurveObject& c) { return without.contains(c.curveIdentifier()); });
        chart.load(curves, 300);
        chart.item.clear();
    }

    ChartLinePlot& plot(const QString& identifier) const
    {
        auto* plot = dynamic_cast<ChartLinePlot*>(chart.item.getPlotWithIdentifier(identifier));
        EXPECT_NE(plot, nullptr) << identifier.toStdString();
        return *plot;
    }
    // Here k is 1-based, while the settings calls take a 0-based index, so index 2 in the table
    // addresses MA3.
    QString ma(int k) const { return QString("MA%1_data_plot").arg(k); }

    Bars bars;
    Chart chart;
};

} // namespace

TEST(KLinePlotItem, MovingAverageChangesRestyleOneLineAndItsTitle)
{
    // A type of 0 addresses the price lines and 1 the volume lines. The fields after `line` give
    // the state that the one changed plot must show, and the title row that must be rebuilt for
    // it.
    struct Case
    {
        const char* what;
        QString key;
        std::uint64_t index;
        QVariant value;
        std::uint64_t type;
        QString line;  // empty: nothing changes
        bool hidden;
        double width;
        QColor colour;
        QString title;
    };
    // Each of the last five rows does one of three things: it goes past the eight price or five
    // volume lines, uses an unknown type, or pairs a key with the other group's type. Every such
    // row must leave every line and counter as loaded.
    const Case cases[] = {
        {"hide MA3", "MAIndexLine", 2, 0, 0, "MA3_data_plot", true, 1, lineColour, "price"},
        {"width of MA8", "MABorderSize", 7, 3, 0, "MA8_data_plot", false, 3, lineColour, "price"},
        {"colour of VOLMA5", "VOLMAColorWell", 4, QColor(Qt::red), 1, "VOLMA5_data_plot", false, 1, Qt::red,
         "volume"},
        {"a number as colour", "MAColorWell", 0, 7, 0, "MA1_data_plot", false, 1, lineColour, "price"},
        {"a new period only reloads", "MAparamValues", 1, 12, 0, "MA2_data_plot", false, 1, lineColour, "price"},
        {"price index 8", "MABorderSize", 8, 3, 0, "", false, 1, lineColour, ""},
        {"volume index 5", "VOLMABorderSize", 5, 3, 1, "", false, 1, lineColour, ""},
        {"setting type 2", "MABorderSize", 0, 3, 2, "", false, 1, lineColour, ""},
        {"volume key to the price lines", "VOLMABorderSize", 0, 3, 0, "", false, 1, lineColour, ""},
        {"price key to the volume lines", "MABorderSize", 0, 3, 1, "", false, 1, lineColour, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lines lines;
        CountingItem& item = lines.chart.item;
        item.kLineSettingFinishedWithKey(c.key, c.index, c.value, c.type);
        // With no change expected, every MA plot must keep width 1 and stay shown, and nothing may
        // be reloaded or retitled.
        if (c.line.isEmpty()) {
            EXPECT_TRUE(item.reloads.isEmpty());
            EXPECT_TRUE(item.titles.isEmpty());
            for (int k = 1; k <= 8; ++k) {
                EXPECT_EQ(lines.plot(lines.ma(k)).lineStyle().width, 1);
                EXPECT_FALSE(lines.plot(lines.ma(k)).isHidden());
            }
            EXPECT_EQ(lines.plot("VOLMA1_data_plot").lineStyle().width, 1);
            continue;
        }
        const ChartLinePlot& plot = lines.plot(c.line);
        EXPECT_EQ(plot.isHidden(), c.hidden);
        EXPECT_EQ(plot.lineStyle().width, c.width);
        EXPECT_EQ(plot.lineStyle().color, c.colour);
        EXPECT_EQ(plot.lineStyle().join, Qt::RoundJoin);
        // A single identifier among the reload counts shows that the change re-read only the line
        // it addressed. This holds even when the value is not a colour, or when a period change
        // leaves the style untouched.
        EXPECT_EQ(item.reloads.keys(), QStringList{c.line});
        EXPECT_EQ(item.titles, QStringList{c.title});
    }

    // Value 0 of MAIndexLine hides MA3, and a second call with value 1 on the same index must undo
    // that.
    Lines lines;
    lines.chart.item.kLineSettingFinishedWithKey("MAIndexLine", 2, 0, 0);
    lines.chart.item.kLineSettingFinishedWithKey("MAIndexLine", 2, 1, 0);
    EXPECT_FALSE(lines.plot("MA3_data_plot").isHidden()) << "value 1 shows it again";
}

TEST(KLinePlotItem, FactoryResetAppliesFlagsWidthsAndColours)
{
    KLineMASettings settings;
    // The first five lines are flagged shown and the last three hidden. Every line gets width 2
    // and blue; the periods are passed along but not checked.
    settings.indexLine = {1, 1, 1, 1, 1, 0, 0, 0};
    settings.borderSize = {2, 2, 2, 2, 2, 2, 2, 2};
    settings.colorWell = QList<QColor>(8, Qt::blue);
    settings.paramValues = {5, 10, 20, 30, 60, 120, 250, 0};

    Lines lines;
    lines.chart.item.factoryResetOHLCMASetting(settings);
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        const ChartLinePlot& plot = lines.plot(lines.ma(k));
        EXPECT_EQ(plot.isHidden(), k > 5);
        EXPECT_EQ(plot.lineStyle().width, 2);
        EXPECT_EQ(plot.lineStyle().color, QColor(Qt::blue));
    }
    EXPECT_TRUE(lines.chart.item.reloads.isEmpty()) << "the chart view reloads afterwards";
    EXPECT_TRUE(lines.chart.item.titles.isEmpty());

    // Without MA4's plot the walks stop there.
    Lines missing({"MA4_data_plot"});
    // With MA4 missing, only MA1 to MA3 take the settings. MA5 to MA8 keep width 1 and the default
    // colour, and they stay shown even though MA6 to MA8 are flagged 0.
    missing.chart.item.factoryResetOHLCMASetting(settings);
    for (int k = 1; k <= 8; ++k) {
        if (k == 4)
            continue;
        SCOPED_TRACE(k);
        const ChartLinePlot& plot = missing.plot(missing.ma(k));
        EXPECT_EQ(plot.isHidden(), false);
        EXPECT_EQ(plot.lineStyle().width, k < 4 ? 2 : 1);
        EXPECT_EQ(plot.lineStyle().color, k < 4 ? QColor(Qt::blue) : lineColour);
    }
}

TEST(KLinePlotItem, FactoryResetReadsNothingPastShortArrays)
{
    // Seven entries, each flagged hidden with width 4, must restyle MA1 to MA7 and leave MA8 shown
    // at width 1.
    KLineMASettings seven;
    seven.indexLine = QList<int>(7, 0);
    seven.borderSize = QList<int>(7, 4);
    seven.colorWell = QList<QColor>(7, Qt::green);
    seven.colorWell[2] = QColor();  // no colour: line 3 keeps its own
    Lines lines;
    lines.chart.item.factoryResetOHLCMASetting(seven);
    for (int k = 1; k <= 7; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(lines.plot(lines.ma(k)).isHidden());
        EXPECT_EQ(lines.plot(lines.ma(k)).lineStyle().width, 4);
        EXPECT_EQ(lines.plot(lines.ma(k)).lineStyle().color, k == 3 ? lineColour : QColor(Qt::green));
    }
    EXPECT_FALSE(lines.plot(lines.ma(8)).isHidden());
    EXPECT_EQ(lines.plot(lines.ma(8)).lineStyle().width, 1);

    KLineMASettings volume;
    // Two zero flags hide VOLMA1 and VOLMA2. VOLMA3 has no entry, so it stays shown.
    volume.indexLine = {0, 0};
    lines.chart.item.factoryResetVOLMASetting(volume);
    EXPECT_TRUE(lines.plot("VOLMA2_data_plot").isHidden());
    EXPECT_FALSE(lines.plot("VOLMA3_data_plot").isHidden());
}
