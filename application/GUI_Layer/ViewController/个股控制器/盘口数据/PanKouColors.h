#pragma once

#include <QColor>

// The colours the order-book panels share, the same in both themes.
namespace PanKouColors
{
// Panel edges and button borders.
inline const QColor Border(212, 221, 226);
// Edges between the areas inside a panel.
inline const QColor AreaBorder(229, 229, 229);
// Button bars and switch bars.
inline const QColor BarFill(226, 233, 239);
// Panels, strips and selected buttons.
inline const QColor PanelFill(248, 249, 251);
// A selected table row.
inline const QColor SelectedRow(212, 229, 250);
}
