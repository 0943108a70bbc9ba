#include "FakePlotDataSource.h"

#include "Platform/ChartBarPlot.h"
#include "Platform/ChartPiePlot.h"

void FakePlotDataSource::setRecords(const QString& plotIdentifier, const QList<QPointF>& records,
                                    const QList<QColor>& fills)
{
    m_records.insert(plotIdentifier, records);
    m_fills.insert(plotIdentifier, fills);
}

void FakePlotDataSource::setTradingRanges(const QString& plotIdentifier, const QList<TradingRange>& records)
{
    m_tradingRanges.insert(plotIdentifier, records);
}

qsizetype FakePlotDataSource::numberOfRecords(const ChartPlot& plot)
{
    ++m_recordCountCalls[plot.identifier()];
    if (m_tradingRanges.contains(plot.identifier()))
        return m_tradingRanges.value(plot.identifier()).size();
    return m_records.value(plot.identifier()).size();
}

std::optional<double> FakePlotDataSource::numberForPlot(const ChartPlot& plot, int field, qsizetype recordIndex)
{
    ++m_fieldCalls[{plot.identifier(), field, recordIndex}];
    if (m_tradingRanges.contains(plot.identifier())) {
        const QList<TradingRange> ranges = m_tradingRanges.value(plot.identifier());
        if (recordIndex < 0 || recordIndex >= ranges.size() || field < 0 || field > 4)
            return std::nullopt;
        return ranges.at(recordIndex)[std::size_t(field)];
    }
    const QList<QPointF> records = m_records.value(plot.identifier());
    if (recordIndex < 0 || recordIndex >= records.size())
        return std::nullopt;
    const QPointF record = records.at(recordIndex);
    return field == ChartPlot::FieldX ? record.x() : record.y();
}

std::optional<QColor> FakePlotDataSource::barFillForBarPlot(const ChartBarPlot& plot, qsizetype recordIndex)
{
    return fillOf(plot, recordIndex);
}

std::optional<QColor> FakePlotDataSource::sliceFillForPiePlot(const ChartPiePlot& plot, qsizetype recordIndex)
{
    return fillOf(plot, recordIndex);
}

std::optional<QColor> FakePlotDataSource::fillOf(const ChartPlot& plot, qsizetype recordIndex) const
{
    const QList<QColor> fills = m_fills.value(plot.identifier());
    if (recordIndex < 0 || recordIndex >= fills.size())
        return std::nullopt;
    return fills.at(recordIndex);
}

int FakePlotDataSource::recordCountCalls(const QString& plotIdentifier) const
{
    return m_recordCountCalls.value(plotIdentifier);
}

int FakePlotDataSource::fieldCalls(const QString& plotIdentifier, int field, qsizetype recordIndex) const
{
    const auto found = m_fieldCalls.find({plotIdentifier, field, recordIndex});
    return found == m_fieldCalls.end() ? 0 : found->second;
}

int FakePlotDataSource::totalFieldCalls() const
{
    int total = 0;
    for (const auto& entry : m_fieldCalls)
        total += entry.second;
    return total;
}
