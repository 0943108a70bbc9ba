#pragma once

#include "GUI_Layer/Drawing/CurveBar.h"
#include "GUI_Layer/Drawing/CurvePoint.h"
#include "GUI_Layer/Drawing/CurveProperty.h"
#include "Platform/ChartLineStyle.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

// The description of one curve that a chart view hands its plot item: the kind of plot,
// the series, the line style, the plot's identifier and the graph it belongs to.
// Everything is held by value, so a description keeps its series whatever becomes of
// the list it was made from.
class CurveObject
{
public:
    enum class CurveType { Line, Bar, TradingRange, Pie };
    // Line and bar points, candlestick bars, or plain numbers (pie slices, capital-flow bars).
    using CurveData = std::variant<std::vector<CurvePoint>, std::vector<CurveBar>, std::vector<double>>;

    CurveType curveType() const { return m_curveType; }
    void setCurveType(CurveType type) { m_curveType = type; }
    const CurveData& curveData() const { return m_curveData; }
    void setCurveData(CurveData data) { m_curveData = std::move(data); }
    // Null for curves without style.
    const std::optional<CurveProperty>& curveProperty() const { return m_curveProperty; }
    void setCurveProperty(const std::optional<CurveProperty>& property) { m_curveProperty = property; }
    QString curveIdentifier() const { return m_curveIdentifier; }
    void setCurveIdentifier(const QString& identifier) { m_curveIdentifier = identifier; }
    // 0 price (or pie) graph, 1 volume graph, 2 indicator graph.
    std::int64_t curvePosition() const { return m_curvePosition; }
    void setCurvePosition(std::int64_t position) { m_curvePosition = position; }

    // The series as one shape; empty when it holds another.
    const std::vector<CurvePoint>& points() const;
    const std::vector<CurveBar>& bars() const;
    const std::vector<double>& numbers() const;
    // Elements of the series, whatever its shape.
    std::size_t count() const;
    // How a line curve is stroked: its width and colour with round joins (the kit's
    // default line without a style).
    ChartLineStyle lineStyle() const;

    // Puts the curve last in the list, in place of the one with its identifier.
    static void replaceInList(std::vector<CurveObject>& curves, const CurveObject& curve);

private:
    CurveType m_curveType = CurveType::Line;
    CurveData m_curveData;
    std::optional<CurveProperty> m_curveProperty;
    QString m_curveIdentifier;
    std::int64_t m_curvePosition = 0;
};
