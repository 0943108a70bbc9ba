#pragma once

#include <QColor>

// The colours the single-stock page's bars, panes and order-book panels share with the web pages
// and the app centre, the same in both themes.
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
// Text of bar buttons.
inline const QColor ItemText(30, 50, 65);
// The line left of the page's content and right columns.
inline const QColor ColumnSeparator(204, 211, 217);
// A selected table row.
inline const QColor SelectedRow(212, 229, 250);
}
