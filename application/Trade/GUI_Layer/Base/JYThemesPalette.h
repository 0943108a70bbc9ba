/*
 * One trade skin held as a plain value type. It carries two line widths and the colours for the
 * window frame, the generic controls, the tool menu and then each trade view or window. white()
 * and black() are the palette's two static factories. Copying a palette copies every QColor by
 * value.
 */
#pragma once

#include <QColor>

// The line widths (in points) and colours of one trade skin, field for field as the trade views
// and windows read them (the misspelt names included: broder, laber, Teble). A default palette
// is no skin: every colour invalid, both widths 0.
struct JYThemesPalette
{
    static JYThemesPalette white();
    static JYThemesPalette black();

    QColor broder_Color;
    QColor broder_main_Color;
    // Only these two fields need an initialiser: a default QColor is already invalid.
    double border_Width = 0;
    double border_main_Width = 0;
    // The frame of every trade window: the title bar background and text, then the area behind the
    // content view.
    QColor window_Titlebar_BgColor;
    QColor window_Titlebar_TextColor;
    QColor window_contentView_BgColor;
    // Colours shared by the plain controls: labels, buttons, text fields and tables, with the
    // table row view's starting and ending colours.
    QColor laber_TextColor;
    QColor button_TextColor;
    QColor button_HighlightTextColor;
    QColor textField_BgColor;
    QColor textField_TextColor;
    QColor tableView_GridColor;
    QColor tableView_BgColor;
    QColor tableView_RowView_StartingColor;
    QColor tableView_RowView_EndingColor;
    QColor textField_PlaceholderTextColor;
    // The tool-menu bar, its hover states and the selected and unselected tab buttons.
    QColor toolMenuView_BgColor;
    QColor button_MouseExitTextColor;
    QColor button_HighlightMouseExitTextColor;
    QColor button_MouseEnteredTextColor;
    QColor button_ToolMenuSelected_BgColor;
    QColor button_ToolMenuNoSelected_BgColor;
    QColor button_ToolMenuSelected_TextColor;
    QColor button_ToolMenuNoSelected_TextColor;
    // From here on, each colour's prefix names the view or window that reads it, and its middle
    // part names the control within that view.
    QColor jyLoginWindow_Button_Add_TextColor;
    QColor jyLoginWindow_Button_Add_BgColor;
    QColor jyLoginWindow_Button_Add_HighlightBgColor;
    QColor jyLoginWindow_Button_LoginOk_TextColor;
    QColor jyLoginWindow_Button_LoginOk_BgColor;
    QColor jyLoginWindow_Button_LoginOk_HighlightBgColor;
    QColor jyUserView_Button_BeginView_TextColor;
    QColor jyUserView_Button_BeginViewDef_BgColor;
    QColor jyUserView_Button_BeginViewDef_HighlightBgColor;
    QColor jyMaiMai_View_Main_BgColor;
    QColor jyMaiMai_Button_OK_TextColor;
    QColor jyMaiMai_Button_OKBuy_BgColor;
    QColor jyMaiMai_Button_OKBuy_HighlightBgColor;
    QColor jyMaiMai_Button_OKSell_BgColor;
    QColor jyMaiMai_Button_OKSell_HighlightBgColor;
    QColor jyWuDang_View_Main_BgColor;
    // Red and green text in the same view are separate fields, so a skin can set each one.
    QColor jyWuDang_Label_Red_TextColor;
    QColor jyWuDang_Label_Green_TextColor;
    QColor jyYZZZWindow_Button_OKQsToBank_TextColor;
    QColor jyYZZZWindow_Button_OKBankToQs_BgColor;
    QColor jyYZZZWindow_Button_OKBankToQs_HighlightBgColor;
    QColor jyYZZZWindow_Button_OKQsToBank_BgColor;
    QColor jyYZZZWindow_Button_OKQsToBank_HighlightBgColor;
    QColor jyQueryTemplate_Table_Red_TextColor;
    QColor jyQueryTemplate_Table_Blue_TextColor;
    QColor jyQueryTemplate_Button_SelectDate_TextColor;
    QColor jyPullDownListVC_TableRow_HoverBgColor;
    QColor jyPullDownListVC_ContentViewView_BgColor;
    QColor jyPullDownDate_Button_Selected_TextColor;
    QColor jyPullDownDate_Button_NoSelected_TextColor;
    QColor jyPullDownDate_Button_Selected_BgColor;
    QColor jyPullDownDate_Button_Selected_HighlightBgColor;
    QColor jyPullDownDate_Button_NoSelected_BgColor;
    QColor jyPullDownDate_Button_cancel_TextColor;
    QColor jyPullDownDate_Button_cancel_BgColor;
    QColor jyPullDownDate_Button_cancel_HighlightBgColor;
    QColor jyXGBatchBuyView_View_Main_BgColor;
    QColor jyXGBatchBuyView_Button_OK_TextColor;
    QColor jyXGBatchBuyView_Button_OK_BgColor;
    QColor jyXGBatchBuyView_Button_OK_NoEnabledBgColor;
    QColor jyXGBatchBuyView_Button_OK_HighlightBgColor;
    QColor jyXGBatchBuyView_TebleCell_CodeName_TextColor;
    QColor jyXGBatchBuyView_TebleCell_SGSL_TextColor;
    QColor jyXGBatchBuyView_Label_ImageName_TextColor;
    QColor jyXinGuShenGou_TextView_Rule_TextColor;
    QColor jyProgressIndicator_ContentColor;
    QColor jyMoniLoginWindowController_Label_Title_TextColor;
    QColor jyMoniLoginWindowController_Button_LoginOk_TextColor;
    QColor jyMoniLoginWindowController_Button_LoginOk_BgColor;
    QColor jyMoniLoginWindowController_Button_LoginOk_HighlightBgColor;
};
