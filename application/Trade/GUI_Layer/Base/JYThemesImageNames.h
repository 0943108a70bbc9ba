#pragma once

#include <QString>

// The image names of one trade skin, field for field as the trade views and windows read them.
// A name is looked up in the bundle's images; "NSInfo" and "NSCaution" are the platform's
// information and warning icons. A default set is no skin: every name empty.
struct JYThemesImageNames
{
    static JYThemesImageNames white();
    static JYThemesImageNames black();

    QString button_Refresh_BgPic;
    QString button_Refresh_HighlightBgPic;
    QString alert_Image_NormalPic;
    QString alert_Image_CautionPic;
    QString button_SwitchRight_BgPic;
    QString button_SwitchLeft_BgPic;
    QString jyLoginWindow_ImageView_Logo_Pic;
    QString jyUserView_Button_TodayYingkuiInfo_BgPic;
    QString jyUserView_Button_TodayYingkuiInfo_HighlightBgPic;
    QString jyMaiMai_Button_ChangeBuy_BgPic;
    QString jyMaiMai_Button_ChangeBuy_HighlightBgPic;
    QString jyMaiMai_Button_ChangeSell_BgPic;
    QString jyMaiMai_Button_ChangeSell_HighlightBgPic;
    QString jyMaiMai_Button_Add_BgPic;
    QString jyMaiMai_Button_Add_HighlightBgPic;
    QString jyMaiMai_Button_Sub_BgPic;
    QString jyMaiMai_Button_Sub_HighlightBgPic;
    QString jyMaiMai_Button_Locked_BgPic;
    QString jyMaiMai_Button_Locked_HighlightBgPic;
    QString jyMaiMai_Button_Unlocked_BgPic;
    QString jyMaiMai_Button_Unlocked_HighlightBgPic;
    QString jyWuDang_ImageView_BuyNumber_BgPic;
    QString jyWuDang_ImageView_SellNumber_BgPic;
    QString jyWuDang_ImageView_BuyLock_BgPic;
    QString jyWuDang_ImageView_SellLock_BgPic;
    QString jyYZZZWindow_Button_ChangeBankToQs_BgPic;
    QString jyYZZZWindow_Button_ChangeBankToQs_HighlightBgPic;
    QString jyYZZZWindow_Button_ChangeQsToBank_BgPic;
    QString jyYZZZWindow_Button_ChangeQsToBank_HighlightBgPic;
    QString jyQueryTemplate_Button_SelectDate_BgPic;
    QString jyQueryTemplate_Button_SelectDate_HighlightBgPic;
    QString jyQueryTemplate_Button_Today_BgPic;
    QString jyXGBatchBuyView_ImageView_NoNewCode_BgPic;
};
