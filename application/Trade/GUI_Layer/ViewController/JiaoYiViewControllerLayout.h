#pragma once

#include <QLatin1StringView>
#include <QPointer>

class JYPagesView;
class QVBaseTradeView;
class QWidget;
class WTButton;

// The layout "JiaoYiViewController", the trade page: on the left the container of the account
// panel across the full height; on the right the tool menu along the top edge, with the switch
// button and the two page buttons from its left end, and the pages view under it. Frames are
// given with the origin at the bottom left; the container keeps its width, the tool menu keeps its
// height and its distance to the top edge, the pages view takes the rest.
namespace JiaoYiViewControllerLayout {

inline constexpr QLatin1StringView Name{"JiaoYiViewController"};

inline constexpr int Width = 1000;
inline constexpr int Height = 600;
inline constexpr int UserInfoWidth = 220;
inline constexpr int ToolMenuHeight = 30;
inline constexpr int SwitchButtonWidth = 30;
inline constexpr int PageButtonWidth = 90;

struct Outlets
{
    QPointer<QVBaseTradeView> baseViewForUserInfoView;
    QPointer<QVBaseTradeView> headToolMenuView;
    QPointer<JYPagesView> rightPagesView;
    QPointer<WTButton> ptwtButton;
    QPointer<WTButton> xgsgButotn;
    QPointer<WTButton> switchUserInfoViewButton;

    bool isComplete() const;
};

// A new root trade view holding the layout's widgets, each named after its outlet.
QWidget* build();
// The outlets of a tree that build() made; null where a name is missing. They turn null when
// their widgets go.
Outlets outletsOf(QWidget* root);

} // namespace JiaoYiViewControllerLayout
