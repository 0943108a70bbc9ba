/*
 * Builds the account panel's widget tree in code. build sizes the panel and places the paged view,
 * then buildHead lays the bar along the top with the two tab buttons and a refresh button with a
 * spinner stacked on it. Each control gets its outlet name through named, so other code can find
 * it by name. Frames go through FrameConversion with a bottom-left origin, and autoresizing masks
 * keep the bar at the top edge while the paged view fills the panel.
 */
#include "Trade/GUI_Layer/View/MyAccount/JYUserInfoViewLayout.h"

#include "Platform/AutoresizingMask.h"
#include "Platform/FrameConversion.h"
#include "Trade/GUI_Layer/Base/NamedWidget.h"
#include "Trade/GUI_Layer/Controls/JYPagesView.h"
#include "Trade/GUI_Layer/Controls/JYProgressIndicator.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"

using namespace Qt::StringLiterals;

namespace JYUserInfoViewLayout {

namespace {

constexpr int RefreshSide = 18;

WTButton* tabButton(QWidget* bar, QLatin1StringView name, const QString& title, int x)
{
    auto* button = named(new WTButton(bar), name);
    button->setText(title);
    FrameConversion::place(button, QRectF(x, 0, TabButtonWidth, HeadHeight));
    return button;
}

void buildHead(QWidget& view)
{
    auto* bar = named(new QVBaseTradeView(&view), HeadToolView);
    // With a bottom-left origin, y = 400 - 30 = 370 puts the 30-high bar flush with the panel's
    // top edge.
    FrameConversion::place(bar, QRectF(0, Height - HeadHeight, Width, HeadHeight));
    AutoresizingMask::set(bar, AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleBottomMargin);
    tabButton(bar, ShipanBtn, u"实盘交易"_s, 0);
    tabButton(bar, MoniBtn, u"模拟交易"_s, TabButtonWidth);
    // The spinner stands where the button is, at the bar's right end.
    const QRectF refreshFrame(Width - RefreshSide - 10, (HeadHeight - RefreshSide) / 2, RefreshSide, RefreshSide);
    // The button and the spinner share one frame. x = 220 - 18 - 10 = 192 leaves 10 to the right
    // edge, and y = (30 - 18) / 2 = 6 centres the 18-square frame in the bar.
    for (QWidget* control : std::initializer_list<QWidget*>{named(new WTButton(bar), RefreshButton),
                                                           named(new JYProgressIndicator(bar), JyProgressIndicator)}) {
        FrameConversion::place(control, refreshFrame);
        AutoresizingMask::set(control, AutoresizingMask::FlexibleLeftMargin);
    }
}

} // namespace

void build(QWidget& view)
{
    view.resize(Width, Height);
    auto* pages = named(new JYPagesView(&view), JyPagesView);
    // The paged view starts 24 above the bottom and is 400 - 30 - 24 = 346 high, so it ends at the
    // bar's lower edge.
    FrameConversion::place(pages, QRectF(0, BottomSpace, Width, Height - HeadHeight - BottomSpace));
    AutoresizingMask::set(pages, AutoresizingMask::FillParent);
    buildHead(view);
}

} // namespace JYUserInfoViewLayout
