// How the candlestick drawing item applies moving-average setting changes to the lines it
// has drawn. Line styles are replaced by changed copies.
#include "GUI_Layer/Drawing/KLinePlotItem.h"

#include "Platform/ChartGraph.h"
#include "Platform/ChartLinePlot.h"
#include "Public/KLineMASettings.h"

#include <algorithm>

// One kind of averages: its key prefix, its lines and the title row they belong to.
struct KLinePlotItem::MALines
{
    // Prefix of this kind's setting keys; it is empty for the price averages, so every key passes
    // the prefix test.
    QString keyPrefix;
    // Line identifiers in setting-index order: index 0 is the first line.
    QStringList identifiers;
    // Graph whose title row is refreshed after a change.
    QString graph;
    // Title refresher called on that graph.
    void (KLinePlotItem::*initTitle)(ChartGraph*);
};

namespace {

// Consecutive Line values from the first: MA1 with 8 gives MA1 through MA1 + 7.
QStringList identifiersOf(KLinePlotItem::Line first, int count)
{
    QStringList identifiers;
    for (int k = 0; k < count; ++k)
        identifiers << KLinePlotItem::identifierOfLine(KLinePlotItem::Line(first + k));
    return identifiers;
}

// A setting value's whole number; nothing when it holds no number.
std::optional<int> integerOf(const QVariant& value)
{
    // Strings are refused even when they hold digits: a string "3" gives nothing, an integer 3
    // gives 3.
    bool isNumber = false;
    const int number = value.toInt(&isNumber);
    return isNumber && value.typeId() != QMetaType::QString ? std::optional<int>(number) : std::nullopt;
}

void setLineWidth(ChartLinePlot& plot, int width)
{
    // The style is copied, changed and set back as a whole; setLineColour does the same.
    ChartLineStyle style = plot.lineStyle();
    style.width = width;
    plot.setLineStyle(style);
}

void setLineColour(ChartLinePlot& plot, const QColor& colour)
{
    ChartLineStyle style = plot.lineStyle();
    style.color = colour;
    plot.setLineStyle(style);
}

} // namespace

void KLinePlotItem::kLineSettingFinishedWithKey(const QString& key, std::uint64_t index, const QVariant& value,
                                                std::uint64_t indexSettingType)
{
    // Any other setting type is ignored.
    if (indexSettingType == 0)
        OHLCMASettingFinishedWithKey(key, index, value);
    else if (indexSettingType == 1)
        VOLMASettingFinishedWithKey(key, index, value);
}

void KLinePlotItem::OHLCMASettingFinishedWithKey(const QString& key, std::uint64_t index, const QVariant& value)
{
    // Price averages: eight lines, unprefixed keys and the price title.
    applyMASetting({QString(), identifiersOf(MA1, 8), QStringLiteral("graph_plot"), &KLinePlotItem::initOHLCTitle}, key,
                   index, value);
}

void KLinePlotItem::VOLMASettingFinishedWithKey(const QString& key, std::uint64_t index, const QVariant& value)
{
    applyMASetting({QStringLiteral("VOL"), identifiersOf(VOLMA1, 5), QStringLiteral("graph_volume"),
                    &KLinePlotItem::initVolumeTitle},
                   key, index, value);
}

ChartLinePlot* KLinePlotItem::linePlotWithIdentifier(const QString& identifier) const
{
    return dynamic_cast<ChartLinePlot*>(getPlotWithIdentifier(identifier));
}

void KLinePlotItem::applyMASetting(const MALines& lines, const QString& key, std::uint64_t index,
                                   const QVariant& value)
{
    // An index beyond the lines is ignored, for example 5 for the five volume lines.
    if (index >= std::uint64_t(lines.identifiers.size()))
        return;
    const QString identifier = lines.identifiers.at(qsizetype(index));
    ChartLinePlot* plot = linePlotWithIdentifier(identifier);
    if (!plot)
        return;
    // A key of the other kind names no setting of these lines.
    const QString setting = key.startsWith(lines.keyPrefix) ? key.mid(lines.keyPrefix.size()) : QString();
    // With the prefix VOL, the key VOLMABorderSize becomes MABorderSize; with the empty price
    // prefix, a key keeps its whole name.
    if (setting == QStringLiteral("MAIndexLine")) {
        // Any value other than the integer 1, including none, hides the line.
        if (integerOf(value) == 1)
            showCurveWithIdentifier(identifier);
        else
            hideCurveWithIdentifier(identifier);
    } else if (setting == QStringLiteral("MABorderSize")) {
        if (const std::optional<int> width = integerOf(value))
            setLineWidth(*plot, *width);
    } else if (setting == QStringLiteral("MAColorWell")) {
        if (const std::optional<QColor> colour = KLineMASettings::plotColourOf(value))
            setLineColour(*plot, *colour);
    } else if (setting != QStringLiteral("MAparamValues")) {
        // Unknown settings change nothing and skip the reload; MAparamValues changes no style here
        // but still reloads the line and its title.
        return;
    }
    // The line reloads before the title is refreshed, so the title reads its new state.
    plot->reloadData();
    (this->*lines.initTitle)(graphWithIdentifier(lines.graph));
}

// ---- Factory resets ------------------------------------------------------------------

void KLinePlotItem::factoryResetOHLCMASetting(const KLineMASettings& settings)
{
    factoryReset({QString(), identifiersOf(MA1, 8), QStringLiteral("graph_plot"), &KLinePlotItem::initOHLCTitle},
                 settings);
}

void KLinePlotItem::factoryResetVOLMASetting(const KLineMASettings& settings)
{
    factoryReset({QStringLiteral("VOL"), identifiersOf(VOLMA1, 5), QStringLiteral("graph_volume"),
                  &KLinePlotItem::initVolumeTitle},
                 settings);
}

void KLinePlotItem::factoryReset(const MALines& lines, const KLineMASettings& settings)
{
    // Visibility, width and colour are each reset in a separate walk over the lines.
    factoryResetScatterLineHidden(settings.indexLine, lines.identifiers);
    factoryResetScatterLineBorder(settings.borderSize, lines.identifiers);
    factoryResetScatterLineColor(settings.colorWell, lines.identifiers);
}

// The walks stop at the shorter of the settings and the lines, or at the first missing line.

void KLinePlotItem::factoryResetScatterLineHidden(const QList<int>& flags, const QStringList& identifiers)
{
    for (qsizetype j = 0; j < std::min(flags.size(), identifiers.size()); ++j) {
        ChartLinePlot* plot = linePlotWithIdentifier(identifiers.at(j));
        if (!plot)
            return;
        // A flag of 0 hides the line; any other value shows it.
        plot->setHidden(flags.at(j) == 0);
    }
}

void KLinePlotItem::factoryResetScatterLineBorder(const QList<int>& widths, const QStringList& identifiers)
{
    for (qsizetype j = 0; j < std::min(widths.size(), identifiers.size()); ++j) {
        ChartLinePlot* plot = linePlotWithIdentifier(identifiers.at(j));
        if (!plot)
            return;
        setLineWidth(*plot, widths.at(j));
    }
}

void KLinePlotItem::factoryResetScatterLineColor(const QList<QColor>& colours, const QStringList& identifiers)
{
    for (qsizetype j = 0; j < std::min(colours.size(), identifiers.size()); ++j) {
        ChartLinePlot* plot = linePlotWithIdentifier(identifiers.at(j));
        if (!plot)
            return;
        // A colour that is none leaves the line's colour as it was.
        if (const std::optional<QColor> colour = KLineMASettings::plotColourOf(QVariant::fromValue(colours.at(j))))
            setLineColour(*plot, *colour);
    }
}
