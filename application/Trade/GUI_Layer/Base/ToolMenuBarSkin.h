#pragma once

class QVBaseTradeView;

// A bar of tab buttons at the top of a trade view or window, in the skin: the tool-menu colour
// with a line along its bottom edge. Nothing while the skin gives the bar no colour.
namespace ToolMenuBarSkin {

void apply(QVBaseTradeView& bar);

} // namespace ToolMenuBarSkin
