#pragma once

#include "Platform/ChartPlotDataSource.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>

#include <array>
#include <map>
#include <tuple>

// Serves fixed records per plot identifier and counts every question it is asked.
class FakePlotDataSource final : public ChartPlotDataSource
{
public:
    // Records of the plots of that identifier: (x, y) of a line point, (location, tip)
    // of a bar, (slice width, unused) of a slice; fills, when given, one per bar or slice.
    void setRecords(const QString& plotIdentifier, const QList<QPointF>& records, const QList<QColor>& fills = {});
    // Records of trading-range plots: location, open, high, low and close.
    using TradingRange = std::array<double, 5>;
    void setTradingRanges(const QString& plotIdentifier, const QList<TradingRange>& records);

    qsizetype numberOfRecords(const ChartPlot& plot) override;
    std::optional<double> numberForPlot(const ChartPlot& plot, int field, qsizetype recordIndex) override;
    std::optional<QColor> barFillForBarPlot(const ChartBarPlot& plot, qsizetype recordIndex) override;
    std::optional<QColor> sliceFillForPiePlot(const ChartPiePlot& plot, qsizetype recordIndex) override;

    int recordCountCalls(const QString& plotIdentifier) const;
    int fieldCalls(const QString& plotIdentifier, int field, qsizetype recordIndex) const;
    int totalFieldCalls() const;

private:
    std::optional<QColor> fillOf(const ChartPlot& plot, qsizetype recordIndex) const;

    QHash<QString, QList<QPointF>> m_records;
    QHash<QString, QList<QColor>> m_fills;
    QHash<QString, QList<TradingRange>> m_tradingRanges;
    QHash<QString, int> m_recordCountCalls;
    std::map<std::tuple<QString, int, qsizetype>, int> m_fieldCalls;
};
