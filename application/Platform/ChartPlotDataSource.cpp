#include "Platform/ChartPlotDataSource.h"

std::optional<QColor> ChartPlotDataSource::barFillForBarPlot(const ChartBarPlot&, qsizetype)
{
    return std::nullopt;
}
