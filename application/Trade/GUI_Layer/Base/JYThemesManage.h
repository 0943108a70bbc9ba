/*
 * Keeps the trade side's skin in force as one shared object: an id, plus a palette and an
 * image-name set that setJyThemes copies in whole and the getters below read back field by field.
 * Each getter returns a copy of the stored value, so a value a caller read before a change stays
 * the old skin's until it is read again.
 */
#pragma once

#include "Trade/GUI_Layer/Base/JYThemesImageNames.h"
#include "Trade/GUI_Layer/Base/JYThemesPalette.h"

#include <QtGlobal>

// The skin of the trade side: for the skin in force, every colour, line width and image name
// that trade windows and views paint with. Skin 1 is white, 2 black; at creation there is none
// (0): every colour invalid, every image name empty, both widths 0. Independent of the quote
// side's theme. A change notifies nobody: views and windows take the new values up when they
// apply the skin again. One object for the process, never destroyed; GUI thread only.
class JYThemesManage
{
public:
    // Only these two ids have values; setJyThemes compares against them to pick the palette and
    // image names, and any other non-zero id is recorded with nothing stored.
    static constexpr qint64 WhiteSkin = 1;
    static constexpr qint64 BlackSkin = 2;

    // A function-local static built on the first call; because the constructor is private, this
    // and resetShareInstance are the only ways to reach one.
    static JYThemesManage& shareInstance();
    // Tests only: the shared skin back to its state at creation.
    static void resetShareInstance();

    // 0 and the skin in force change nothing. Any other id is recorded; 1 and 2 also store the
    // white or the black values, any other id leaves the values as they were.
    void setJyThemes(qint64 jyThemes);
    // The last accepted id, which can be one without values, such as 3, so a non-zero result alone
    // does not mean white or black.
    qint64 jyThemes() const { return m_jyThemes; }
    // How many times a skin's values were stored since creation; tests count stores with it.
    int valueStoreCount() const { return m_valueStoreCount; }

    // The getters from here read m_palette, the copy made by the last store of skin 1 or 2; each
    // is spelled like the JYThemesPalette field it reads and must stay in step with it.
    QColor broder_Color() const { return m_palette.broder_Color; }
    QColor broder_main_Color() const { return m_palette.broder_main_Color; }
    // The widths are doubles, returned as stored, with no rounding to whole pixels here.
    double border_Width() const { return m_palette.border_Width; }
    double border_main_Width() const { return m_palette.border_main_Width; }
    // If these two are handed to JYBaseWindow's setTitleBarColor and setTitleColor, reapplying an
    // unchanged skin repaints nothing, because those setters skip equal values.
    QColor window_Titlebar_BgColor() const { return m_palette.window_Titlebar_BgColor; }
    QColor window_Titlebar_TextColor() const { return m_palette.window_Titlebar_TextColor; }
    QColor window_contentView_BgColor() const { return m_palette.window_contentView_BgColor; }
    QColor laber_TextColor() const { return m_palette.laber_TextColor; }
    QColor button_TextColor() const { return m_palette.button_TextColor; }
    QColor button_HighlightTextColor() const { return m_palette.button_HighlightTextColor; }
    QColor textField_BgColor() const { return m_palette.textField_BgColor; }
    QColor textField_TextColor() const { return m_palette.textField_TextColor; }
    QColor tableView_GridColor() const { return m_palette.tableView_GridColor; }
    QColor tableView_BgColor() const { return m_palette.tableView_BgColor; }
    QColor tableView_RowView_StartingColor() const { return m_palette.tableView_RowView_StartingColor; }
    QColor tableView_RowView_EndingColor() const { return m_palette.tableView_RowView_EndingColor; }
    QColor textField_PlaceholderTextColor() const { return m_palette.textField_PlaceholderTextColor; }
    QColor toolMenuView_BgColor() const { return m_palette.toolMenuView_BgColor; }
    QColor button_MouseExitTextColor() const { return m_palette.button_MouseExitTextColor; }
    QColor button_HighlightMouseExitTextColor() const { return m_palette.button_HighlightMouseExitTextColor; }
    QColor button_MouseEnteredTextColor() const { return m_palette.button_MouseEnteredTextColor; }
    QColor button_ToolMenuSelected_BgColor() const { return m_palette.button_ToolMenuSelected_BgColor; }
    QColor button_ToolMenuNoSelected_BgColor() const { return m_palette.button_ToolMenuNoSelected_BgColor; }
    QColor button_ToolMenuSelected_TextColor() const { return m_palette.button_ToolMenuSelected_TextColor; }
    QColor button_ToolMenuNoSelected_TextColor() const { return m_palette.button_ToolMenuNoSelected_TextColor; }
    QColor jyLoginWindow_Button_Add_TextColor() const { return m_palette.jyLoginWindow_Button_Add_TextColor; }
    QColor jyLoginWindow_Button_Add_BgColor() const { return m_palette.jyLoginWindow_Button_Add_BgColor; }
    QColor jyLoginWindow_Button_Add_HighlightBgColor() const { return m_palette.jyLoginWindow_Button_Add_HighlightBgColor; }
    QColor jyLoginWindow_Button_LoginOk_TextColor() const { return m_palette.jyLoginWindow_Button_LoginOk_TextColor; }
    QColor jyLoginWindow_Button_LoginOk_BgColor() const { return m_palette.jyLoginWindow_Button_LoginOk_BgColor; }
    QColor jyLoginWindow_Button_LoginOk_HighlightBgColor() const { return m_palette.jyLoginWindow_Button_LoginOk_HighlightBgColor; }
    QColor jyUserView_Button_BeginView_TextColor() const { return m_palette.jyUserView_Button_BeginView_TextColor; }
    QColor jyUserView_Button_BeginViewDef_BgColor() const { return m_palette.jyUserView_Button_BeginViewDef_BgColor; }
    QColor jyUserView_Button_BeginViewDef_HighlightBgColor() const { return m_palette.jyUserView_Button_BeginViewDef_HighlightBgColor; }
    QColor jyMaiMai_View_Main_BgColor() const { return m_palette.jyMaiMai_View_Main_BgColor; }
    QColor jyMaiMai_Button_OK_TextColor() const { return m_palette.jyMaiMai_Button_OK_TextColor; }
    QColor jyMaiMai_Button_OKBuy_BgColor() const { return m_palette.jyMaiMai_Button_OKBuy_BgColor; }
    QColor jyMaiMai_Button_OKBuy_HighlightBgColor() const { return m_palette.jyMaiMai_Button_OKBuy_HighlightBgColor; }
    QColor jyMaiMai_Button_OKSell_BgColor() const { return m_palette.jyMaiMai_Button_OKSell_BgColor; }
    QColor jyMaiMai_Button_OKSell_HighlightBgColor() const { return m_palette.jyMaiMai_Button_OKSell_HighlightBgColor; }
    QColor jyWuDang_View_Main_BgColor() const { return m_palette.jyWuDang_View_Main_BgColor; }
    QColor jyWuDang_Label_Red_TextColor() const { return m_palette.jyWuDang_Label_Red_TextColor; }
    QColor jyWuDang_Label_Green_TextColor() const { return m_palette.jyWuDang_Label_Green_TextColor; }
    QColor jyYZZZWindow_Button_OKQsToBank_TextColor() const { return m_palette.jyYZZZWindow_Button_OKQsToBank_TextColor; }
    QColor jyYZZZWindow_Button_OKBankToQs_BgColor() const { return m_palette.jyYZZZWindow_Button_OKBankToQs_BgColor; }
    QColor jyYZZZWindow_Button_OKBankToQs_HighlightBgColor() const { return m_palette.jyYZZZWindow_Button_OKBankToQs_HighlightBgColor; }
    QColor jyYZZZWindow_Button_OKQsToBank_BgColor() const { return m_palette.jyYZZZWindow_Button_OKQsToBank_BgColor; }
    QColor jyYZZZWindow_Button_OKQsToBank_HighlightBgColor() const { return m_palette.jyYZZZWindow_Button_OKQsToBank_HighlightBgColor; }
    QColor jyQueryTemplate_Table_Red_TextColor() const { return m_palette.jyQueryTemplate_Table_Red_TextColor; }
    QColor jyQueryTemplate_Table_Blue_TextColor() const { return m_palette.jyQueryTemplate_Table_Blue_TextColor; }
    QColor jyQueryTemplate_Button_SelectDate_TextColor() const { return m_palette.jyQueryTemplate_Button_SelectDate_TextColor; }
    QColor jyPullDownListVC_TableRow_HoverBgColor() const { return m_palette.jyPullDownListVC_TableRow_HoverBgColor; }
    QColor jyPullDownListVC_ContentViewView_BgColor() const { return m_palette.jyPullDownListVC_ContentViewView_BgColor; }
    QColor jyPullDownDate_Button_Selected_TextColor() const { return m_palette.jyPullDownDate_Button_Selected_TextColor; }
    QColor jyPullDownDate_Button_NoSelected_TextColor() const { return m_palette.jyPullDownDate_Button_NoSelected_TextColor; }
    QColor jyPullDownDate_Button_Selected_BgColor() const { return m_palette.jyPullDownDate_Button_Selected_BgColor; }
    QColor jyPullDownDate_Button_Selected_HighlightBgColor() const { return m_palette.jyPullDownDate_Button_Selected_HighlightBgColor; }
    QColor jyPullDownDate_Button_NoSelected_BgColor() const { return m_palette.jyPullDownDate_Button_NoSelected_BgColor; }
    QColor jyPullDownDate_Button_cancel_TextColor() const { return m_palette.jyPullDownDate_Button_cancel_TextColor; }
    QColor jyPullDownDate_Button_cancel_BgColor() const { return m_palette.jyPullDownDate_Button_cancel_BgColor; }
    QColor jyPullDownDate_Button_cancel_HighlightBgColor() const { return m_palette.jyPullDownDate_Button_cancel_HighlightBgColor; }
    QColor jyXGBatchBuyView_View_Main_BgColor() const { return m_palette.jyXGBatchBuyView_View_Main_BgColor; }
    QColor jyXGBatchBuyView_Button_OK_TextColor() const { return m_palette.jyXGBatchBuyView_Button_OK_TextColor; }
    QColor jyXGBatchBuyView_Button_OK_BgColor() const { return m_palette.jyXGBatchBuyView_Button_OK_BgColor; }
    QColor jyXGBatchBuyView_Button_OK_NoEnabledBgColor() const { return m_palette.jyXGBatchBuyView_Button_OK_NoEnabledBgColor; }
    QColor jyXGBatchBuyView_Button_OK_HighlightBgColor() const { return m_palette.jyXGBatchBuyView_Button_OK_HighlightBgColor; }
    QColor jyXGBatchBuyView_TebleCell_CodeName_TextColor() const { return m_palette.jyXGBatchBuyView_TebleCell_CodeName_TextColor; }
    QColor jyXGBatchBuyView_TebleCell_SGSL_TextColor() const { return m_palette.jyXGBatchBuyView_TebleCell_SGSL_TextColor; }
    QColor jyXGBatchBuyView_Label_ImageName_TextColor() const { return m_palette.jyXGBatchBuyView_Label_ImageName_TextColor; }
    QColor jyXinGuShenGou_TextView_Rule_TextColor() const { return m_palette.jyXinGuShenGou_TextView_Rule_TextColor; }
    QColor jyProgressIndicator_ContentColor() const { return m_palette.jyProgressIndicator_ContentColor; }
    QColor jyMoniLoginWindowController_Label_Title_TextColor() const { return m_palette.jyMoniLoginWindowController_Label_Title_TextColor; }
    QColor jyMoniLoginWindowController_Button_LoginOk_TextColor() const { return m_palette.jyMoniLoginWindowController_Button_LoginOk_TextColor; }
    QColor jyMoniLoginWindowController_Button_LoginOk_BgColor() const { return m_palette.jyMoniLoginWindowController_Button_LoginOk_BgColor; }
    QColor jyMoniLoginWindowController_Button_LoginOk_HighlightBgColor() const { return m_palette.jyMoniLoginWindowController_Button_LoginOk_HighlightBgColor; }
    // The image-name getters read m_imageNames: under the white skin button_Refresh_BgPic() gives
    // "JYThemes_White_Button_Refresh_BgPic", and under the black skin
    // "JYThemes_Black_Button_Refresh_BgPic".
    QString button_Refresh_BgPic() const { return m_imageNames.button_Refresh_BgPic; }
    QString button_Refresh_HighlightBgPic() const { return m_imageNames.button_Refresh_HighlightBgPic; }
    // The two alert names are the same under both skins, so a switch between 1 and 2 leaves them
    // as they are; they are empty only in the state with no skin.
    QString alert_Image_NormalPic() const { return m_imageNames.alert_Image_NormalPic; }
    QString alert_Image_CautionPic() const { return m_imageNames.alert_Image_CautionPic; }
    QString button_SwitchRight_BgPic() const { return m_imageNames.button_SwitchRight_BgPic; }
    QString button_SwitchLeft_BgPic() const { return m_imageNames.button_SwitchLeft_BgPic; }
    QString jyLoginWindow_ImageView_Logo_Pic() const { return m_imageNames.jyLoginWindow_ImageView_Logo_Pic; }
    QString jyUserView_Button_TodayYingkuiInfo_BgPic() const { return m_imageNames.jyUserView_Button_TodayYingkuiInfo_BgPic; }
    QString jyUserView_Button_TodayYingkuiInfo_HighlightBgPic() const { return m_imageNames.jyUserView_Button_TodayYingkuiInfo_HighlightBgPic; }
    QString jyMaiMai_Button_ChangeBuy_BgPic() const { return m_imageNames.jyMaiMai_Button_ChangeBuy_BgPic; }
    QString jyMaiMai_Button_ChangeBuy_HighlightBgPic() const { return m_imageNames.jyMaiMai_Button_ChangeBuy_HighlightBgPic; }
    QString jyMaiMai_Button_ChangeSell_BgPic() const { return m_imageNames.jyMaiMai_Button_ChangeSell_BgPic; }
    QString jyMaiMai_Button_ChangeSell_HighlightBgPic() const { return m_imageNames.jyMaiMai_Button_ChangeSell_HighlightBgPic; }
    QString jyMaiMai_Button_Add_BgPic() const { return m_imageNames.jyMaiMai_Button_Add_BgPic; }
    QString jyMaiMai_Button_Add_HighlightBgPic() const { return m_imageNames.jyMaiMai_Button_Add_HighlightBgPic; }
    QString jyMaiMai_Button_Sub_BgPic() const { return m_imageNames.jyMaiMai_Button_Sub_BgPic; }
    QString jyMaiMai_Button_Sub_HighlightBgPic() const { return m_imageNames.jyMaiMai_Button_Sub_HighlightBgPic; }
    QString jyMaiMai_Button_Locked_BgPic() const { return m_imageNames.jyMaiMai_Button_Locked_BgPic; }
    QString jyMaiMai_Button_Locked_HighlightBgPic() const { return m_imageNames.jyMaiMai_Button_Locked_HighlightBgPic; }
    QString jyMaiMai_Button_Unlocked_BgPic() const { return m_imageNames.jyMaiMai_Button_Unlocked_BgPic; }
    QString jyMaiMai_Button_Unlocked_HighlightBgPic() const { return m_imageNames.jyMaiMai_Button_Unlocked_HighlightBgPic; }
    QString jyWuDang_ImageView_BuyNumber_BgPic() const { return m_imageNames.jyWuDang_ImageView_BuyNumber_BgPic; }
    QString jyWuDang_ImageView_SellNumber_BgPic() const { return m_imageNames.jyWuDang_ImageView_SellNumber_BgPic; }
    QString jyWuDang_ImageView_BuyLock_BgPic() const { return m_imageNames.jyWuDang_ImageView_BuyLock_BgPic; }
    QString jyWuDang_ImageView_SellLock_BgPic() const { return m_imageNames.jyWuDang_ImageView_SellLock_BgPic; }
    QString jyYZZZWindow_Button_ChangeBankToQs_BgPic() const { return m_imageNames.jyYZZZWindow_Button_ChangeBankToQs_BgPic; }
    QString jyYZZZWindow_Button_ChangeBankToQs_HighlightBgPic() const { return m_imageNames.jyYZZZWindow_Button_ChangeBankToQs_HighlightBgPic; }
    QString jyYZZZWindow_Button_ChangeQsToBank_BgPic() const { return m_imageNames.jyYZZZWindow_Button_ChangeQsToBank_BgPic; }
    QString jyYZZZWindow_Button_ChangeQsToBank_HighlightBgPic() const { return m_imageNames.jyYZZZWindow_Button_ChangeQsToBank_HighlightBgPic; }
    QString jyQueryTemplate_Button_SelectDate_BgPic() const { return m_imageNames.jyQueryTemplate_Button_SelectDate_BgPic; }
    QString jyQueryTemplate_Button_SelectDate_HighlightBgPic() const { return m_imageNames.jyQueryTemplate_Button_SelectDate_HighlightBgPic; }
    QString jyQueryTemplate_Button_Today_BgPic() const { return m_imageNames.jyQueryTemplate_Button_Today_BgPic; }
    // Under the black skin this one breaks the prefix rule and gives
    // "JYThemesBlackXGBatchBuyView_ImageView_NoNewCode_BgPic".
    QString jyXGBatchBuyView_ImageView_NoNewCode_BgPic() const { return m_imageNames.jyXGBatchBuyView_ImageView_NoNewCode_BgPic; }

private:
    // Private, so nothing outside the class can make a second skin; the defaults below give the
    // state with no skin.
    JYThemesManage() = default;

    // 0 until the first accepted id; setJyThemes never writes 0 here, so once set it stays
    // non-zero until a reset.
    qint64 m_jyThemes = 0;
    // Rises once for each store of skin 1 or 2 and not for ids recorded without values, so the
    // sequence 1, 3, 1 counts two.
    int m_valueStoreCount = 0;
    // Replaced in whole on each store, so no field of the previous skin can survive a switch.
    JYThemesPalette m_palette;
    // Set from the same id in the same call as the palette, so the colours and the image names
    // always belong to one skin.
    JYThemesImageNames m_imageNames;
};
