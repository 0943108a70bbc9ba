/*
 * Reads a curve's series through typed views, a count, and a stroke style, and swaps curves in a
 * list by identifier. Each typed view returns a shared, empty static vector when the variant holds
 * another shape, so the returned reference never dangles.
 */
#include "GUI_Layer/Drawing/CurveObject.h"

namespace {

template <typename Element>
const std::vector<Element>& shapeOf(const CurveObject::CurveData& data)
{
    static const std::vector<Element> none;
    const auto* held = std::get_if<std::vector<Element>>(&data);
    return held ? *held : none;
}

} // namespace

const std::vector<CurvePoint>& CurveObject::points() const
{
    return shapeOf<CurvePoint>(m_curveData);
}

const std::vector<CurveBar>& CurveObject::bars() const
{
    return shapeOf<CurveBar>(m_curveData);
}

const std::vector<double>& CurveObject::numbers() const
{
    return shapeOf<double>(m_curveData);
}

std::size_t CurveObject::count() const
{
    // Works for all three alternatives, since each is a vector.
    return std::visit([](const auto& series) { return series.size(); }, m_curveData);
}

ChartLineStyle CurveObject::lineStyle() const
{
    ChartLineStyle style;
    if (m_curveProperty) {
        style.width = m_curveProperty->lineWidth;
        style.color = m_curveProperty->lineColor;
    }
    // Round joins apply even without a property; width and colour then stay at the ChartLineStyle
    // defaults.
    style.join = Qt::RoundJoin;
    return style;
}

void CurveObject::replaceInList(std::vector<CurveObject>& curves, const CurveObject& curve)
{
    // Removes every curve with that identifier, duplicates included; the others keep their order.
    std::erase_if(curves, [&curve](const CurveObject& kept) { return kept.curveIdentifier() == curve.curveIdentifier(); });
    curves.push_back(curve);
}
