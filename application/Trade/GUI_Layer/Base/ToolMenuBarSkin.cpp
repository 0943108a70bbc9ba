/*
 * Styles a trade view as a tool-menu bar from the shared skin: its background, a bottom border in
 * the skin's width and colour, then a repaint.
 */
#include "Trade/GUI_Layer/Base/ToolMenuBarSkin.h"

#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"

namespace ToolMenuBarSkin {

void apply(QVBaseTradeView& bar)
{
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    if (!skin.toolMenuView_BgColor().isValid())
        return;
    bar.setJyBackgroundColor(skin.toolMenuView_BgColor());
    bar.setBottomBorder(true);
    bar.setBorderWidth(skin.border_Width());
    bar.setBorderColor(skin.broder_Color());
    bar.update();
}

} // namespace ToolMenuBarSkin
