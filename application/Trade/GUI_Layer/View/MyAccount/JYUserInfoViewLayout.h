#pragma once

#include <QLatin1StringView>

class QWidget;

// The layout "JYUserInfoView": the bar of the two tab buttons and the refresh button (with the
// spinner in its place) along the top, the paged view of the two tabs below it. Each control is
// named as its outlet. Frames are given with the origin at the bottom left; the bar keeps its
// distance to the top edge, the paged view follows the panel's size.
namespace JYUserInfoViewLayout {

inline constexpr int Width = 220;
inline constexpr int Height = 400;
inline constexpr int HeadHeight = 30;
inline constexpr int TabButtonWidth = 90;
// Room under the paged view, into which a taller account view may grow.
inline constexpr int BottomSpace = 24;

inline constexpr QLatin1StringView HeadToolView{"headToolView"};
inline constexpr QLatin1StringView JyPagesView{"jyPagesView"};
inline constexpr QLatin1StringView ShipanBtn{"shipanBtn"};
inline constexpr QLatin1StringView MoniBtn{"moniBtn"};
inline constexpr QLatin1StringView RefreshButton{"refreshButton"};
inline constexpr QLatin1StringView JyProgressIndicator{"jyProgressIndicator"};

// Sizes the panel and builds its bar and paged view into it.
void build(QWidget& view);

} // namespace JYUserInfoViewLayout
