/*
 * Keeps one shared look for the page's bar buttons, so the left pane's switches and the news bar's
 * switches match. It sets the border width and colour, but each caller turns on the edges.
 */
#include "PageBarButtonStyle.h"

#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/PanKouColors.h"

void applyPageBarButtonStyle(QVButton* button)
{
    button->setShouldTracking(true);
    button->setCanBeSelected(true);
    button->setTextColorDefault(PanKouColors::ItemText);
    button->setTextColorSelected(PanKouColors::ItemText);
    button->setBackgroundColor(PanKouColors::BarFill);
    button->setBackgroundColorSelected(PanKouColors::PanelFill);
    button->setBorderWidth(1.0);
    button->setBorderColor(PanKouColors::Border);
}
