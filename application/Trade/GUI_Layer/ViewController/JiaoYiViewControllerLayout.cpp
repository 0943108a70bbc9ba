/*
 * Builds the trade page's widget tree and finds its parts again by name. build() makes a root
 * trade view and its children, giving each the name of its outlet, and outletsOf looks those names
 * up as direct children of the root or of the tool menu, so both sides must use the same
 * constants. Frames are handed to FrameConversion with the origin at the bottom left, so the tool
 * menu at y 570 of a 600-high root touches its top edge. The layout registers build under Name
 * with the shared registry when this file's statics are initialised.
 */
#include "Trade/GUI_Layer/ViewController/JiaoYiViewControllerLayout.h"

#include "Platform/AutoresizingMask.h"
#include "Platform/FrameConversion.h"
#include "Trade/GUI_Layer/Base/NamedWidget.h"
#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/GUI_Layer/Controls/JYPagesView.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/TradeLayoutRegistry.h"

using namespace Qt::StringLiterals;

namespace JiaoYiViewControllerLayout {

namespace {

// Each name is set on a widget in build and searched for in outletsOf; renaming one here keeps
// both sides in step.
constexpr QLatin1StringView BaseViewForUserInfoView{"baseViewForUserInfoView"};
constexpr QLatin1StringView HeadToolMenuView{"headToolMenuView"};
constexpr QLatin1StringView RightPagesView{"rightPagesView"};
constexpr QLatin1StringView PtwtButton{"ptwtButton"};
constexpr QLatin1StringView XgsgButotn{"xgsgButotn"};
constexpr QLatin1StringView SwitchUserInfoViewButton{"switchUserInfoViewButton"};

// 1000 - 220 = 780 wide for the right side, and 600 - 30 = 570 high for the pages view under the
// menu.
constexpr int RightWidth = Width - UserInfoWidth;
constexpr int PagesHeight = Height - ToolMenuHeight;

// Names, positions and sets the resize mask in one step, returning the view so build can keep the
// menu's pointer.
template <class View>
View* placed(View* view, QLatin1StringView name, const QRectF& frame, unsigned mask)
{
    named(view, QString(name));
    FrameConversion::place(view, frame);
    AutoresizingMask::set(view, mask);
    return view;
}

// Buttons fill the menu's height from its y 0; no resize mask is set on them here.
WTButton* button(QWidget* menu, QLatin1StringView name, const QString& title, double x, double width)
{
    auto* button = named(new WTButton(menu), QString(name));
    button->setText(title);
    FrameConversion::place(button, QRectF(x, 0, width, ToolMenuHeight));
    return button;
}

// Only the registration's side effect matters, so the flag itself is never read.
[[maybe_unused]] const bool registered = [] {
    TradeLayoutRegistry::sharedInstance().registerLayout(QString(Name), build);
    return true;
}();

} // namespace

// True only when all six outlets are non-null; a QPointer reads as null once its widget is
// destroyed.
bool Outlets::isComplete() const
{
    return baseViewForUserInfoView && headToolMenuView && rightPagesView && ptwtButton && xgsgButotn
           && switchUserInfoViewButton;
}

QWidget* build()
{
    auto* root = new QVBaseTradeView;
    root->resize(Width, Height);
    placed(new QVBaseTradeView(root), BaseViewForUserInfoView, QRectF(0, 0, UserInfoWidth, Height),
           AutoresizingMask::FlexibleHeight);
    auto* menu = placed(new QVBaseTradeView(root), HeadToolMenuView,
                        QRectF(UserInfoWidth, PagesHeight, RightWidth, ToolMenuHeight),
                        AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleBottomMargin);
    placed(new JYPagesView(root), RightPagesView, QRectF(UserInfoWidth, 0, RightWidth, PagesHeight),
           AutoresizingMask::FillParent);
    // Along the 780-wide menu the switch button spans 0 to 30, the first page button 30 to 120 and
    // the second 120 to 210.
    button(menu, SwitchUserInfoViewButton, QString(), 0, SwitchButtonWidth);
    button(menu, PtwtButton, u"股票"_s, SwitchButtonWidth, PageButtonWidth);
    button(menu, XgsgButotn, u"新股申购"_s, SwitchButtonWidth + PageButtonWidth, PageButtonWidth);
    return root;
}

Outlets outletsOf(QWidget* root)
{
    // A null root gives all-null outlets.
    if (!root)
        return {};
    // Only direct children are searched, so the three buttons are looked up inside the menu;
    // without a menu they stay null.
    constexpr auto direct = Qt::FindDirectChildrenOnly;
    auto* menu = root->findChild<QVBaseTradeView*>(HeadToolMenuView, direct);
    const auto menuButton = [menu](QLatin1StringView name) {
        return menu ? menu->findChild<WTButton*>(name, Qt::FindDirectChildrenOnly) : nullptr;
    };
    return {
        .baseViewForUserInfoView = root->findChild<QVBaseTradeView*>(BaseViewForUserInfoView, direct),
        .headToolMenuView = menu,
        .rightPagesView = root->findChild<JYPagesView*>(RightPagesView, direct),
        .ptwtButton = menuButton(PtwtButton),
        .xgsgButotn = menuButton(XgsgButotn),
        .switchUserInfoViewButton = menuButton(SwitchUserInfoViewButton),
    };
}

} // namespace JiaoYiViewControllerLayout
