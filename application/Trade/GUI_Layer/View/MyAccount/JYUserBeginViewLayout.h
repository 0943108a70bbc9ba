#pragma once

#include <QLatin1StringView>
#include <QString>

class QLabel;
class QVBaseTradeView;
class QVBaseView;
class QWidget;
class WTButton;

// What the two start views of the account panel share: an upper area with a hint and a button
// (log in), a lower area with a hint and a button (open an account, register), each named as its
// outlet, and their skin. Frames are given with the origin at the bottom left; both areas keep
// their distance to the view's top edge and follow its width. GUI thread only.
namespace JYUserBeginViewLayout {

inline constexpr QLatin1StringView HeadBaseView{"headBaseView"};
inline constexpr QLatin1StringView DowmBaseView{"dowmBaseView"};

inline constexpr int Width = 220;
inline constexpr int Height = 290;

// Outlet names and first titles of one view's hints and buttons.
struct Names
{
    QLatin1StringView headTip;
    QLatin1StringView headButton;
    QString headButtonTitle;
    QLatin1StringView downTip;
    QLatin1StringView downButton;
    QString downButtonTitle;
};

// The built areas; they live with the view.
struct Parts
{
    QVBaseView* headBaseView = nullptr;
    QLabel* headTip = nullptr;
    WTButton* headButton = nullptr;
    QVBaseView* dowmBaseView = nullptr;
    QLabel* downTip = nullptr;
    WTButton* downButton = nullptr;
};

// Sizes the view and builds the two areas into it.
Parts build(QWidget& view, const Names& names);
// The skin's colours and lines; without the head's bottom line when asked.
void upThemes(QVBaseTradeView& view, const Parts& parts, bool headBottomBorder);

} // namespace JYUserBeginViewLayout
