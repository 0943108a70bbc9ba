#pragma once

#include <QColor>
#include <QtGlobal>

#include <optional>

class ChartBarPlot;
class ChartPlot;

// Serves a plot's records when the plot reloads its data. A plot asks once for its
// record count, then once for each of its fields of every record.
class ChartPlotDataSource
{
public:
    virtual ~ChartPlotDataSource() = default;

    virtual qsizetype numberOfRecords(const ChartPlot& plot) = 0;
    // Field numbers are the plot's (ChartPlot::Field); null leaves the record out.
    virtual std::optional<double> numberForPlot(const ChartPlot& plot, int field, qsizetype recordIndex) = 0;
    // Fill of one bar; null keeps the plot's own fill.
    virtual std::optional<QColor> barFillForBarPlot(const ChartBarPlot& plot, qsizetype recordIndex);
};
