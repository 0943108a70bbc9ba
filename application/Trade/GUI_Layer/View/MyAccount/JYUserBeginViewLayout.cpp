/*
 * Builds and skins the layout shared by the two start views. build sizes the host view to Width by
 * Height and adds a head area at the top and a lower area under it. Each area holds a centred,
 * word-wrapped hint label and a centred, fixed-size button, all named so the view can find them
 * later. Frames use a bottom-left origin, so a head at y = Height - HeadHeight sits against the
 * top edge. upThemes needs the Parts that build returned, and colours the view, the area borders,
 * the hints and the buttons from the shared skin.
 */
#include "Trade/GUI_Layer/View/MyAccount/JYUserBeginViewLayout.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/WidgetPalette.h"
#include "Platform/AutoresizingMask.h"
#include "Platform/FrameConversion.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"

#include <QLabel>

namespace JYUserBeginViewLayout {

namespace {

constexpr int HeadHeight = 150;
constexpr int DownHeight = 120;
// DownY = 290 - 150 - 120 = 20, so the lower area spans y 20 to 140 and meets the head area, which
// spans 140 to 290.
constexpr int DownY = Height - HeadHeight - DownHeight;
constexpr int TipX = 15;
constexpr QSizeF ButtonSize(120, 30);
constexpr double ButtonCornerRadius = 3.0;

QVBaseView* area(QWidget& view, QLatin1StringView name, int y, int height)
{
    auto* area = new QVBaseView(&view);
    area->setObjectName(QString(name));
    // The area takes the full width and follows the view's width, while its flexible bottom margin
    // keeps its distance to the top edge.
    FrameConversion::place(area, QRectF(0, y, Width, height));
    AutoresizingMask::set(area, AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleBottomMargin);
    return area;
}

QLabel* tip(QVBaseView* area, QLatin1StringView name, const QRectF& frame)
{
    auto* label = new QLabel(area);
    label->setObjectName(QString(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    FrameConversion::place(label, frame);
    return label;
}

WTButton* button(QVBaseView* area, QLatin1StringView name, const QString& title, double y)
{
    auto* button = new WTButton(area);
    button->setObjectName(QString(name));
    button->setText(title);
    // The button is centred horizontally at x = (220 - 120) / 2 = 50, and y is counted from the
    // bottom of the area.
    FrameConversion::place(button, QRectF(QPointF((Width - ButtonSize.width()) / 2, y), ButtonSize));
    return button;
}

void upArea(QVBaseView* area, bool top, bool bottom)
{
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    area->setBackgroundColor(skin.window_contentView_BgColor());
    area->setTopBorder(top);
    area->setBottomBorder(bottom);
    area->setBorderWidth(skin.border_main_Width());
    area->setBorderColor(skin.broder_main_Color());
    // Repaints so the new borders and colours show at once.
    area->update();
}

} // namespace

Parts build(QWidget& view, const Names& names)
{
    view.resize(Width, Height);
    Parts parts;
    parts.headBaseView = area(view, HeadBaseView, Height - HeadHeight, HeadHeight);
    parts.headTip = tip(parts.headBaseView, names.headTip, QRectF(TipX, 70, Width - 2 * TipX, 60));
    parts.headButton = button(parts.headBaseView, names.headButton, names.headButtonTitle, 25);
    parts.dowmBaseView = area(view, DowmBaseView, DownY, DownHeight);
    parts.downTip = tip(parts.dowmBaseView, names.downTip, QRectF(TipX, 55, Width - 2 * TipX, 50));
    parts.downButton = button(parts.dowmBaseView, names.downButton, names.downButtonTitle, 15);
    return parts;
}

void upThemes(QVBaseTradeView& view, const Parts& parts, bool headBottomBorder)
{
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    view.setJyBackgroundColor(skin.window_contentView_BgColor());
    // The head area never draws a top line, and its bottom line is up to the caller. The lower
    // area always draws both lines, and its top edge lies on the head's bottom edge.
    upArea(parts.headBaseView, false, headBottomBorder);
    upArea(parts.dowmBaseView, true, true);
    // Both hints share one text colour.
    for (QLabel* label : {parts.headTip, parts.downTip})
        WidgetPalette::setColor(label, {QPalette::WindowText}, skin.jyXinGuShenGou_TextView_Rule_TextColor());
    for (WTButton* button : {parts.headButton, parts.downButton}) {
        // Normal and highlighted titles use the same colour, so only the background changes on
        // highlight.
        button->setTitleColor(skin.jyUserView_Button_BeginView_TextColor());
        button->setHighlightTitleColor(skin.jyUserView_Button_BeginView_TextColor());
        button->setBackgroundColor(skin.jyUserView_Button_BeginViewDef_BgColor());
        button->setHighlightBackgroundColor(skin.jyUserView_Button_BeginViewDef_HighlightBgColor());
        button->setCornerRadius(ButtonCornerRadius);
    }
}

} // namespace JYUserBeginViewLayout
