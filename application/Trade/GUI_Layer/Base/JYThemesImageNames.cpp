/*
 * Builds the image-name sets of the two skins. namedByRule fills every field from the skin prefix
 * and the field's own name, except the two alert icons, which keep the platform names. white()
 * returns that set as it is, and black() takes it and overwrites the one name that breaks the
 * rule.
 */
#include "Trade/GUI_Layer/Base/JYThemesImageNames.h"

namespace {

// A skin names its images "JYThemes_White_" or "JYThemes_Black_" followed by the property
// without a leading "jy", its first letter in upper case; the two alert images are the
// platform's own in both skins.
JYThemesImageNames namedByRule(const QString& prefix)
{
    // Example: with the white prefix, "jyMaiMai_Button_Add_BgPic" loses "jy", keeps its M, which
    // is already upper case, and becomes "JYThemes_White_MaiMai_Button_Add_BgPic";
    // "button_Refresh_BgPic" keeps its start and becomes "JYThemes_White_Button_Refresh_BgPic".
    const auto named = [&prefix](const char* property) {
        // Each string below repeats its field's name by hand, and the image name comes from the
        // string, not the field, so renaming a field means changing both.
        QString tail = QString::fromLatin1(property);
        // The test is case-sensitive and looks only at the start, so a name with "Jy" first, or
        // with "jy" further in, keeps it.
        if (tail.startsWith(QLatin1String("jy")))
            tail.remove(0, 2);
        // Only the first letter changes; the rest of the name keeps its case and its underscores.
        tail[0] = tail[0].toUpper();
        return prefix + tail;
    };
    // Designated initializers must follow the struct's declaration order, so a field added to
    // JYThemesImageNames goes into this list at the same place; a field left out stays empty in
    // both skins.
    return {
        .button_Refresh_BgPic = named("button_Refresh_BgPic"),
        .button_Refresh_HighlightBgPic = named("button_Refresh_HighlightBgPic"),
        .alert_Image_NormalPic = QStringLiteral("NSInfo"),
        .alert_Image_CautionPic = QStringLiteral("NSCaution"),
        .button_SwitchRight_BgPic = named("button_SwitchRight_BgPic"),
        .button_SwitchLeft_BgPic = named("button_SwitchLeft_BgPic"),
        .jyLoginWindow_ImageView_Logo_Pic = named("jyLoginWindow_ImageView_Logo_Pic"),
        .jyUserView_Button_TodayYingkuiInfo_BgPic = named("jyUserView_Button_TodayYingkuiInfo_BgPic"),
        .jyUserView_Button_TodayYingkuiInfo_HighlightBgPic = named("jyUserView_Button_TodayYingkuiInfo_HighlightBgPic"),
        .jyMaiMai_Button_ChangeBuy_BgPic = named("jyMaiMai_Button_ChangeBuy_BgPic"),
        .jyMaiMai_Button_ChangeBuy_HighlightBgPic = named("jyMaiMai_Button_ChangeBuy_HighlightBgPic"),
        .jyMaiMai_Button_ChangeSell_BgPic = named("jyMaiMai_Button_ChangeSell_BgPic"),
        .jyMaiMai_Button_ChangeSell_HighlightBgPic = named("jyMaiMai_Button_ChangeSell_HighlightBgPic"),
        .jyMaiMai_Button_Add_BgPic = named("jyMaiMai_Button_Add_BgPic"),
        .jyMaiMai_Button_Add_HighlightBgPic = named("jyMaiMai_Button_Add_HighlightBgPic"),
        .jyMaiMai_Button_Sub_BgPic = named("jyMaiMai_Button_Sub_BgPic"),
        .jyMaiMai_Button_Sub_HighlightBgPic = named("jyMaiMai_Button_Sub_HighlightBgPic"),
        .jyMaiMai_Button_Locked_BgPic = named("jyMaiMai_Button_Locked_BgPic"),
        .jyMaiMai_Button_Locked_HighlightBgPic = named("jyMaiMai_Button_Locked_HighlightBgPic"),
        .jyMaiMai_Button_Unlocked_BgPic = named("jyMaiMai_Button_Unlocked_BgPic"),
        .jyMaiMai_Button_Unlocked_HighlightBgPic = named("jyMaiMai_Button_Unlocked_HighlightBgPic"),
        .jyWuDang_ImageView_BuyNumber_BgPic = named("jyWuDang_ImageView_BuyNumber_BgPic"),
        .jyWuDang_ImageView_SellNumber_BgPic = named("jyWuDang_ImageView_SellNumber_BgPic"),
        .jyWuDang_ImageView_BuyLock_BgPic = named("jyWuDang_ImageView_BuyLock_BgPic"),
        .jyWuDang_ImageView_SellLock_BgPic = named("jyWuDang_ImageView_SellLock_BgPic"),
        .jyYZZZWindow_Button_ChangeBankToQs_BgPic = named("jyYZZZWindow_Button_ChangeBankToQs_BgPic"),
        .jyYZZZWindow_Button_ChangeBankToQs_HighlightBgPic = named("jyYZZZWindow_Button_ChangeBankToQs_HighlightBgPic"),
        .jyYZZZWindow_Button_ChangeQsToBank_BgPic = named("jyYZZZWindow_Button_ChangeQsToBank_BgPic"),
        .jyYZZZWindow_Button_ChangeQsToBank_HighlightBgPic = named("jyYZZZWindow_Button_ChangeQsToBank_HighlightBgPic"),
        .jyQueryTemplate_Button_SelectDate_BgPic = named("jyQueryTemplate_Button_SelectDate_BgPic"),
        .jyQueryTemplate_Button_SelectDate_HighlightBgPic = named("jyQueryTemplate_Button_SelectDate_HighlightBgPic"),
        .jyQueryTemplate_Button_Today_BgPic = named("jyQueryTemplate_Button_Today_BgPic"),
        .jyXGBatchBuyView_ImageView_NoNewCode_BgPic = named("jyXGBatchBuyView_ImageView_NoNewCode_BgPic"),
    };
}

} // namespace

JYThemesImageNames JYThemesImageNames::white()
{
    // Every name except the two alert icons starts with "JYThemes_White_".
    return namedByRule(QStringLiteral("JYThemes_White_"));
}

JYThemesImageNames JYThemesImageNames::black()
{
    // Built by the same rule first, so only the field overwritten below differs in form from its
    // white counterpart.
    JYThemesImageNames names = namedByRule(QStringLiteral("JYThemes_Black_"));
    // The one black image whose name runs the skin's words together.
    names.jyXGBatchBuyView_ImageView_NoNewCode_BgPic =
        QStringLiteral("JYThemesBlackXGBatchBuyView_ImageView_NoNewCode_BgPic");
    return names;
}
