/*
 * Tests the shared skin object JYThemesManage through a table that pairs each getter's name with a
 * member pointer, so that helpers can read any value by name as a QVariant. Before any skin every
 * value is empty. Skins 1 and 2 give fixed colours, widths and image names, and image names follow
 * a prefix rule. The tests also check that id 0, unknown ids and repeating the current skin leave
 * the values alone, which they measure through valueStoreCount. FreshSkin resets the shared
 * instance around each test, so a skin set in one test never reaches another.
 */
#include "Trade/GUI_Layer/Base/JYThemesManage.h"

#include "Platform/NotificationCenter.h"
#include "Trade/TradeAndQuotaMutual.h"
#include "Trade/UserManager.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

namespace {

// Every getter of the skin by its name, so that a table of names reaches each value.
struct Property
{
    // The getter's own name as text, made by PROPERTY, so that the table name always matches the
    // getter.
    const char* name;
    // Which alternative is held depends on the getter's return type: colours, border widths, or
    // image names as QString; isImage and the QVariant branches rely on this.
    std::variant<QColor (JYThemesManage::*)() const, double (JYThemesManage::*)() const,
                 QString (JYThemesManage::*)() const>
        get;
};

// Stringizing the argument means a misspelt getter fails to compile instead of giving a wrong
// name.
#define PROPERTY(name) Property{#name, &JYThemesManage::name}

// Lists more getters than readByTheTradeViews, for example the jyMoniLoginWindowController and
// jyPullDownListVC ones, so the test at 457 covers values that the trade-view test does not.
const Property everyProperty[] = {
    PROPERTY(broder_Color),
    PROPERTY(broder_main_Color),
    PROPERTY(border_Width),
    PROPERTY(border_main_Width),
    PROPERTY(window_Titlebar_BgColor),
    PROPERTY(window_Titlebar_TextColor),
    PROPERTY(window_contentView_BgColor),
    PROPERTY(laber_TextColor),
    PROPERTY(button_TextColor),
    PROPERTY(button_HighlightTextColor),
    PROPERTY(textField_BgColor),
    PROPERTY(textField_TextColor),
    PROPERTY(tableView_GridColor),
    PROPERTY(tableView_BgColor),
    PROPERTY(tableView_RowView_StartingColor),
    PROPERTY(tableView_RowView_EndingColor),
    PROPERTY(textField_PlaceholderTextColor),
    PROPERTY(toolMenuView_BgColor),
    PROPERTY(button_MouseExitTextColor),
    PROPERTY(button_HighlightMouseExitTextColor),
    PROPERTY(button_MouseEnteredTextColor),
    PROPERTY(button_ToolMenuSelected_BgColor),
    PROPERTY(button_ToolMenuNoSelected_BgColor),
    PROPERTY(button_ToolMenuSelected_TextColor),
    PROPERTY(button_ToolMenuNoSelected_TextColor),
    PROPERTY(jyLoginWindow_Button_Add_TextColor),
    PROPERTY(jyLoginWindow_Button_Add_BgColor),
    PROPERTY(jyLoginWindow_Button_Add_HighlightBgColor),
    PROPERTY(jyLoginWindow_Button_LoginOk_TextColor),
    PROPERTY(jyLoginWindow_Button_LoginOk_BgColor),
    PROPERTY(jyLoginWindow_Button_LoginOk_HighlightBgColor),
    PROPERTY(jyUserView_Button_BeginView_TextColor),
    PROPERTY(jyUserView_Button_BeginViewDef_BgColor),
    PROPERTY(jyUserView_Button_BeginViewDef_HighlightBgColor),
    PROPERTY(jyMaiMai_View_Main_BgColor),
    PROPERTY(jyMaiMai_Button_OK_TextColor),
    PROPERTY(jyMaiMai_Button_OKBuy_BgColor),
    PROPERTY(jyMaiMai_Button_OKBuy_HighlightBgColor),
    PROPERTY(jyMaiMai_Button_OKSell_BgColor),
    PROPERTY(jyMaiMai_Button_OKSell_HighlightBgColor),
    PROPERTY(jyWuDang_View_Main_BgColor),
    PROPERTY(jyWuDang_Label_Red_TextColor),
    PROPERTY(jyWuDang_Label_Green_TextColor),
    PROPERTY(jyYZZZWindow_Button_OKQsToBank_TextColor),
    PROPERTY(jyYZZZWindow_Button_OKBankToQs_BgColor),
    PROPERTY(jyYZZZWindow_Button_OKBankToQs_HighlightBgColor),
    PROPERTY(jyYZZZWindow_Button_OKQsToBank_BgColor),
    PROPERTY(jyYZZZWindow_Button_OKQsToBank_HighlightBgColor),
    PROPERTY(jyQueryTemplate_Table_Red_TextColor),
    PROPERTY(jyQueryTemplate_Table_Blue_TextColor),
    PROPERTY(jyQueryTemplate_Button_SelectDate_TextColor),
    PROPERTY(jyPullDownListVC_TableRow_HoverBgColor),
    PROPERTY(jyPullDownListVC_ContentViewView_BgColor),
    PROPERTY(jyPullDownDate_Button_Selected_TextColor),
    PROPERTY(jyPullDownDate_Button_NoSelected_TextColor),
    PROPERTY(jyPullDownDate_Button_Selected_BgColor),
    PROPERTY(jyPullDownDate_Button_Selected_HighlightBgColor),
    PROPERTY(jyPullDownDate_Button_NoSelected_BgColor),
    PROPERTY(jyPullDownDate_Button_cancel_TextColor),
    PROPERTY(jyPullDownDate_Button_cancel_BgColor),
    PROPERTY(jyPullDownDate_Button_cancel_HighlightBgColor),
    PROPERTY(jyXGBatchBuyView_View_Main_BgColor),
    PROPERTY(jyXGBatchBuyView_Button_OK_TextColor),
    PROPERTY(jyXGBatchBuyView_Button_OK_BgColor),
    PROPERTY(jyXGBatchBuyView_Button_OK_NoEnabledBgColor),
    PROPERTY(jyXGBatchBuyView_Button_OK_HighlightBgColor),
    PROPERTY(jyXGBatchBuyView_TebleCell_CodeName_TextColor),
    PROPERTY(jyXGBatchBuyView_TebleCell_SGSL_TextColor),
    PROPERTY(jyXGBatchBuyView_Label_ImageName_TextColor),
    PROPERTY(jyXinGuShenGou_TextView_Rule_TextColor),
    PROPERTY(jyProgressIndicator_ContentColor),
    PROPERTY(jyMoniLoginWindowController_Label_Title_TextColor),
    PROPERTY(jyMoniLoginWindowController_Button_LoginOk_TextColor),
    PROPERTY(jyMoniLoginWindowController_Button_LoginOk_BgColor),
    PROPERTY(jyMoniLoginWindowController_Button_LoginOk_HighlightBgColor),
    PROPERTY(button_Refresh_BgPic),
    PROPERTY(button_Refresh_HighlightBgPic),
    PROPERTY(alert_Image_NormalPic),
    PROPERTY(alert_Image_CautionPic),
    PROPERTY(button_SwitchRight_BgPic),
    PROPERTY(button_SwitchLeft_BgPic),
    PROPERTY(jyLoginWindow_ImageView_Logo_Pic),
    PROPERTY(jyUserView_Button_TodayYingkuiInfo_BgPic),
    PROPERTY(jyUserView_Button_TodayYingkuiInfo_HighlightBgPic),
    PROPERTY(jyMaiMai_Button_ChangeBuy_BgPic),
    PROPERTY(jyMaiMai_Button_ChangeBuy_HighlightBgPic),
    PROPERTY(jyMaiMai_Button_ChangeSell_BgPic),
    PROPERTY(jyMaiMai_Button_ChangeSell_HighlightBgPic),
    PROPERTY(jyMaiMai_Button_Add_BgPic),
    PROPERTY(jyMaiMai_Button_Add_HighlightBgPic),
    PROPERTY(jyMaiMai_Button_Sub_BgPic),
    PROPERTY(jyMaiMai_Button_Sub_HighlightBgPic),
    PROPERTY(jyMaiMai_Button_Locked_BgPic),
    PROPERTY(jyMaiMai_Button_Locked_HighlightBgPic),
    PROPERTY(jyMaiMai_Button_Unlocked_BgPic),
    PROPERTY(jyMaiMai_Button_Unlocked_HighlightBgPic),
    PROPERTY(jyWuDang_ImageView_BuyNumber_BgPic),
    PROPERTY(jyWuDang_ImageView_SellNumber_BgPic),
    PROPERTY(jyWuDang_ImageView_BuyLock_BgPic),
    PROPERTY(jyWuDang_ImageView_SellLock_BgPic),
    PROPERTY(jyYZZZWindow_Button_ChangeBankToQs_BgPic),
    PROPERTY(jyYZZZWindow_Button_ChangeBankToQs_HighlightBgPic),
    PROPERTY(jyYZZZWindow_Button_ChangeQsToBank_BgPic),
    PROPERTY(jyYZZZWindow_Button_ChangeQsToBank_HighlightBgPic),
    PROPERTY(jyQueryTemplate_Button_SelectDate_BgPic),
    PROPERTY(jyQueryTemplate_Button_SelectDate_HighlightBgPic),
    PROPERTY(jyQueryTemplate_Button_Today_BgPic),
    PROPERTY(jyXGBatchBuyView_ImageView_NoNewCode_BgPic),
};

#undef PROPERTY

// The properties the trade views and windows read.
const char* const readByTheTradeViews[] = {
    "alert_Image_CautionPic", "alert_Image_NormalPic", "border_main_Width", "border_Width",
    "broder_Color", "broder_main_Color", "button_HighlightMouseExitTextColor",
    "button_HighlightTextColor", "button_MouseEnteredTextColor", "button_MouseExitTextColor",
    "button_Refresh_BgPic", "button_Refresh_HighlightBgPic", "button_SwitchLeft_BgPic",
    "button_SwitchRight_BgPic", "button_TextColor", "button_ToolMenuNoSelected_BgColor",
    "button_ToolMenuNoSelected_TextColor", "button_ToolMenuSelected_BgColor",
    "button_ToolMenuSelected_TextColor", "jyLoginWindow_Button_LoginOk_BgColor",
    "jyLoginWindow_Button_LoginOk_HighlightBgColor", "jyLoginWindow_Button_LoginOk_TextColor",
    "jyMaiMai_Button_Add_BgPic", "jyMaiMai_Button_Add_HighlightBgPic",
    "jyMaiMai_Button_ChangeBuy_BgPic", "jyMaiMai_Button_ChangeBuy_HighlightBgPic",
    "jyMaiMai_Button_ChangeSell_BgPic", "jyMaiMai_Button_ChangeSell_HighlightBgPic",
    "jyMaiMai_Button_Locked_BgPic", "jyMaiMai_Button_Locked_HighlightBgPic",
    "jyMaiMai_Button_OK_TextColor", "jyMaiMai_Button_OKBuy_BgColor",
    "jyMaiMai_Button_OKBuy_HighlightBgColor", "jyMaiMai_Button_OKSell_BgColor",
    "jyMaiMai_Button_OKSell_HighlightBgColor", "jyMaiMai_Button_Sub_BgPic",
    "jyMaiMai_Button_Sub_HighlightBgPic", "jyMaiMai_Button_Unlocked_BgPic",
    "jyMaiMai_Button_Unlocked_HighlightBgPic", "jyMaiMai_View_Main_BgColor",
    "jyProgressIndicator_ContentColor", "jyPullDownDate_Button_cancel_BgColor",
    "jyPullDownDate_Button_cancel_HighlightBgColor", "jyPullDownDate_Button_cancel_TextColor",
    "jyPullDownDate_Button_NoSelected_BgColor", "jyPullDownDate_Button_NoSelected_TextColor",
    "jyPullDownDate_Button_Selected_BgColor", "jyPullDownDate_Button_Selected_HighlightBgColor",
    "jyPullDownDate_Button_Selected_TextColor", "jyQueryTemplate_Button_SelectDate_BgPic",
    "jyQueryTemplate_Button_SelectDate_HighlightBgPic",
    "jyQueryTemplate_Button_SelectDate_TextColor", "jyQueryTemplate_Button_Today_BgPic",
    "jyQueryTemplate_Table_Blue_TextColor", "jyQueryTemplate_Table_Red_TextColor",
    "jyUserView_Button_BeginView_TextColor", "jyUserView_Button_BeginViewDef_BgColor",
    "jyUserView_Button_BeginViewDef_HighlightBgColor", "jyUserView_Button_TodayYingkuiInfo_BgPic",
    "jyUserView_Button_TodayYingkuiInfo_HighlightBgPic", "jyWuDang_ImageView_BuyLock_BgPic",
    "jyWuDang_ImageView_BuyNumber_BgPic", "jyWuDang_ImageView_SellLock_BgPic",
    "jyWuDang_ImageView_SellNumber_BgPic", "jyWuDang_Label_Green_TextColor",
    "jyWuDang_Label_Red_TextColor", "jyWuDang_View_Main_BgColor",
    "jyXGBatchBuyView_Button_OK_BgColor", "jyXGBatchBuyView_Button_OK_HighlightBgColor",
    "jyXGBatchBuyView_Button_OK_NoEnabledBgColor", "jyXGBatchBuyView_Button_OK_TextColor",
    "jyXGBatchBuyView_ImageView_NoNewCode_BgPic", "jyXGBatchBuyView_Label_ImageName_TextColor",
    "jyXGBatchBuyView_TebleCell_CodeName_TextColor", "jyXGBatchBuyView_TebleCell_SGSL_TextColor",
    "jyXGBatchBuyView_View_Main_BgColor", "jyXinGuShenGou_TextView_Rule_TextColor",
    "jyYZZZWindow_Button_ChangeBankToQs_BgPic", "jyYZZZWindow_Button_ChangeBankToQs_HighlightBgPic",
    "jyYZZZWindow_Button_ChangeQsToBank_BgPic", "jyYZZZWindow_Button_ChangeQsToBank_HighlightBgPic",
    "jyYZZZWindow_Button_OKBankToQs_BgColor", "jyYZZZWindow_Button_OKBankToQs_HighlightBgColor",
    "jyYZZZWindow_Button_OKQsToBank_BgColor", "jyYZZZWindow_Button_OKQsToBank_HighlightBgColor",
    "jyYZZZWindow_Button_OKQsToBank_TextColor", "laber_TextColor", "tableView_BgColor",
    "tableView_GridColor", "tableView_RowView_EndingColor", "tableView_RowView_StartingColor",
    "textField_BgColor", "textField_PlaceholderTextColor", "textField_TextColor",
    "toolMenuView_BgColor", "window_contentView_BgColor", "window_Titlebar_BgColor",
    "window_Titlebar_TextColor",
};

// Each test starts and ends with no skin.
class FreshSkin
{
public:
    // Resetting on entry clears any skin left by a test without FreshSkin; resetting on exit gives
    // the next test id 0 and no stores.
    FreshSkin() { JYThemesManage::resetShareInstance(); }
    ~FreshSkin() { JYThemesManage::resetShareInstance(); }
    // Not copyable, so each object makes exactly one reset pair.
    FreshSkin(const FreshSkin&) = delete;
    FreshSkin& operator=(const FreshSkin&) = delete;
};

JYThemesManage& skin()
{
    // Every helper reads through this call, so each read sees the state after any reset.
    return JYThemesManage::shareInstance();
}

QVariant valueOf(const Property& property)
{
    // The generic lambda is instantiated once per alternative; calling the member pointer on the
    // shared instance and wrapping the result keeps QColor, double or QString as the QVariant's
    // type, and described and hasValue branch on that type.
    return std::visit([](auto get) { return QVariant::fromValue((skin().*get)()); }, property.get);
}

QVariant valueOf(const std::string& name)
{
    // A linear search that compares text, since std::string == const char* compares contents, not
    // pointers.
    const auto found = std::find_if(std::begin(everyProperty), std::end(everyProperty),
                                    [&name](const Property& property) { return property.name == name; });
    // An unknown name yields an invalid QVariant: described shows it as "no such property", and
    // hasValue returns false because toString of an invalid variant is empty, so a misspelt name
    // in readByTheTradeViews fails its test.
    return found == std::end(everyProperty) ? QVariant() : valueOf(*found);
}

std::vector<QVariant> everyValue()
{
    // Values stay in table order, so two snapshots compare element by element with vector ==.
    std::vector<QVariant> values;
    for (const Property& property : everyProperty)
        values.push_back(valueOf(property));
    return values;
}

// Colours as #AARRGGBB, so that a failure shows what differs.
std::string described(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QColor>()) {
        const QColor colour = value.value<QColor>();
        // HexArgb gives lowercase #AARRGGBB, so rgb(214, 221, 227) reads "#ffd6dde3"; a default,
        // invalid QColor reads "no colour" rather than a misleading hex value.
        return colour.isValid() ? colour.name(QColor::HexArgb).toStdString() : "no colour";
    }
    // Widths and image names go through toString, so a width of 1.0 reads "1"; only an invalid
    // variant from an unknown name reaches "no such property".
    return value.isValid() ? value.toString().toStdString() : "no such property";
}

bool hasValue(const QVariant& value)
{
    // An invalid colour counts as missing, but a valid transparent colour such as clear counts as
    // a value.
    if (value.metaType() == QMetaType::fromType<QColor>())
        return value.value<QColor>().isValid();
    // A width counts only when positive, so the 0.0 seen before any skin is missing.
    if (value.metaType() == QMetaType::fromType<double>())
        return value.toDouble() > 0;
    // Image names count when non-empty; unknown names also land here and count as missing.
    return !value.toString().isEmpty();
}

struct Expected
{
    // Looked up by name at check time, so a name absent from everyProperty shows up as "no such
    // property" in the failure.
    const char* name;
    QVariant value;
};

void expectValues(const std::vector<Expected>& table)
{
    for (const Expected& expected : table)
        EXPECT_EQ(described(valueOf(expected.name)), described(expected.value)) << expected.name;
}

QVariant rgb(int red, int green, int blue)
{
    // Alpha defaults to 255, so this describes as "#ff" followed by the three channels.
    return QColor(red, green, blue);
}

QVariant text(const char* latin1)
{
    return QString::fromLatin1(latin1);
}

// Given as fractions, so it is compared through its 8-bit name in described.
const QVariant fiftyPercentGrey = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
// Alpha zero makes this "#00000000": valid, unlike an unset colour, which describes as "no
// colour".
const QVariant clear = QColor(0, 0, 0, 0);

// The rule of image names: the property without a leading "jy", its first letter in upper case.
QString imageNameTail(const char* property)
{
    QString tail = QString::fromLatin1(property);
    // Only a leading "jy" is removed; a name without it is kept whole.
    if (tail.startsWith(QLatin1String("jy")))
        tail.remove(0, 2);
    // Worked cases: "jyMaiMai_Button_Add_BgPic" becomes "MaiMai_Button_Add_BgPic", and
    // "button_Refresh_BgPic" becomes "Button_Refresh_BgPic"; with "JYThemes_White_" in front these
    // give the names in WhiteSkinValues.
    return tail.left(1).toUpper() + tail.mid(1);
}

bool isImage(const Property& property)
{
    // The QString getters are exactly the image-name properties, since the variant alternative
    // follows the return type.
    return std::holds_alternative<QString (JYThemesManage::*)() const>(property.get);
}

} // namespace

TEST(JYThemesManage, HasNoSkinBeforeTheFirstSet)
{
    const FreshSkin fresh;

    // Id 0 means no skin has been set.
    EXPECT_EQ(skin().jyThemes(), 0);
    for (const Property& property : everyProperty)
        EXPECT_FALSE(hasValue(valueOf(property))) << property.name << " " << described(valueOf(property));
    // The widths are pinned to exactly 0.0; hasValue alone would also accept a negative width as
    // missing.
    EXPECT_EQ(skin().border_Width(), 0.0);
    EXPECT_EQ(skin().border_main_Width(), 0.0);
}

TEST(JYThemesManage, WhiteSkinValues)
{
    const FreshSkin fresh;
    // Id 1 is the white skin, as the "JYThemes_White_" image names show.
    skin().setJyThemes(1);

    EXPECT_EQ(skin().jyThemes(), 1);
    expectValues({
        {"broder_Color", rgb(214, 221, 227)},
        {"broder_main_Color", rgb(204, 211, 217)},
        {"border_Width", 1.0},
        {"border_main_Width", 2.0},
        {"laber_TextColor", rgb(30, 50, 65)},
        {"button_HighlightTextColor", fiftyPercentGrey},
        {"textField_PlaceholderTextColor", fiftyPercentGrey},
        {"jyPullDownListVC_TableRow_HoverBgColor", fiftyPercentGrey},
        {"jyPullDownDate_Button_NoSelected_BgColor", clear},
        {"window_Titlebar_BgColor", rgb(214, 221, 227)},
        {"window_Titlebar_TextColor", rgb(30, 50, 65)},
        {"jyMaiMai_Button_OKBuy_HighlightBgColor", rgb(202, 28, 28)},
        {"jyXGBatchBuyView_TebleCell_CodeName_TextColor", rgb(0, 150, 255)},
        {"jyMoniLoginWindowController_Label_Title_TextColor", rgb(0, 0, 0)},
        {"button_Refresh_BgPic", text("JYThemes_White_Button_Refresh_BgPic")},
        {"jyMaiMai_Button_Add_BgPic", text("JYThemes_White_MaiMai_Button_Add_BgPic")},
        {"alert_Image_NormalPic", text("NSInfo")},
        {"alert_Image_CautionPic", text("NSCaution")},
        {"jyXGBatchBuyView_ImageView_NoNewCode_BgPic",
         text("JYThemes_White_XGBatchBuyView_ImageView_NoNewCode_BgPic")},
    });
}

TEST(JYThemesManage, BlackSkinValues)
{
    const FreshSkin fresh;
    // Id 2 is the black skin, as the "JYThemes_Black_" image names show.
    skin().setJyThemes(2);

    EXPECT_EQ(skin().jyThemes(), 2);
    expectValues({
        {"broder_Color", rgb(25, 26, 27)},
        {"broder_main_Color", rgb(25, 26, 27)},
        {"border_Width", 1.0},
        {"border_main_Width", 2.0},
        {"laber_TextColor", rgb(177, 179, 186)},
        {"button_HighlightTextColor", fiftyPercentGrey},
        {"textField_PlaceholderTextColor", rgb(82, 83, 88)},
        {"jyPullDownListVC_TableRow_HoverBgColor", rgb(255, 255, 255)},
        {"jyPullDownDate_Button_Selected_TextColor", rgb(255, 255, 255)},
        {"jyPullDownDate_Button_NoSelected_BgColor", clear},
        {"window_Titlebar_BgColor", rgb(47, 48, 53)},
        {"window_Titlebar_TextColor", rgb(255, 255, 255)},
        {"jyMaiMai_Button_OKBuy_HighlightBgColor", rgb(241, 99, 61)},
        {"jyXGBatchBuyView_TebleCell_CodeName_TextColor", rgb(0, 124, 224)},
        {"jyMoniLoginWindowController_Label_Title_TextColor", rgb(255, 255, 255)},
        {"button_Refresh_BgPic", text("JYThemes_Black_Button_Refresh_BgPic")},
        {"jyMaiMai_Button_Add_BgPic", text("JYThemes_Black_MaiMai_Button_Add_BgPic")},
        {"alert_Image_NormalPic", text("NSInfo")},
        {"alert_Image_CautionPic", text("NSCaution")},
        {"jyXGBatchBuyView_ImageView_NoNewCode_BgPic",
         text("JYThemesBlackXGBatchBuyView_ImageView_NoNewCode_BgPic")},
    });
}

TEST(JYThemesManage, ImageNamesFollowTheSkinPrefixRuleExceptTheThreeExceptions)
{
    const FreshSkin fresh;
    // The two alert names are the same in both skins and do not depend on the property name; the
    // third differs from the rule only in the black skin.
    const std::vector<std::string> exceptions = {"alert_Image_NormalPic", "alert_Image_CautionPic",
                                                 "jyXGBatchBuyView_ImageView_NoNewCode_BgPic"};
    struct Skin
    {
        qint64 id;
        const char* prefix;
    };
    // Both skins are set within one FreshSkin, so the black values are checked after switching
    // from white, not from a fresh start.
    for (const Skin& each : {Skin{1, "JYThemes_White_"}, Skin{2, "JYThemes_Black_"}}) {
        skin().setJyThemes(each.id);
        for (const Property& property : everyProperty) {
            // std::count compares std::string against const char*, so this matches by contents.
            if (!isImage(property) || std::count(exceptions.begin(), exceptions.end(), property.name) > 0)
                continue;
            const QString expected = QString::fromLatin1(each.prefix) + imageNameTail(property.name);
            EXPECT_EQ(valueOf(property).toString(), expected) << property.name;
        }
    }
}

TEST(JYThemesManage, EveryPropertyTheTradeViewsReadHasAValueInBothSkins)
{
    const FreshSkin fresh;
    // Each lookup is by name, so an entry that no getter in everyProperty carries fails here as
    // "no such property".
    for (const qint64 id : {1, 2}) {
        skin().setJyThemes(id);
        for (const char* name : readByTheTradeViews)
            EXPECT_TRUE(hasValue(valueOf(name))) << "skin " << id << ": " << name << " is "
                                                 << described(valueOf(name));
    }
}

TEST(JYThemesManage, EveryPropertyHasAValueInBothSkins)
{
    const FreshSkin fresh;
    for (const qint64 id : {1, 2}) {
        skin().setJyThemes(id);
        for (const Property& property : everyProperty)
            EXPECT_TRUE(hasValue(valueOf(property))) << "skin " << id << ": " << property.name;
    }
}

TEST(JYThemesManage, SkinZeroChangesNothingNotEvenTheId)
{
    const FreshSkin fresh;
    // On a fresh skin, id 0 is neither recorded nor stored.
    skin().setJyThemes(0);
    EXPECT_EQ(skin().jyThemes(), 0);
    EXPECT_EQ(skin().valueStoreCount(), 0);

    skin().setJyThemes(2);
    const std::vector<QVariant> black = everyValue();
    skin().setJyThemes(0);
    // Trace: setting 2 makes one store; setting 0 afterwards keeps id 2, keeps the count at 1 and
    // keeps every black value, so 0 is ignored outright.
    EXPECT_EQ(skin().jyThemes(), 2);
    EXPECT_EQ(skin().valueStoreCount(), 1);
    EXPECT_EQ(everyValue(), black);
}

TEST(JYThemesManage, UnknownSkinIsRecordedAndLeavesEveryValue)
{
    // Both unknown ids are tried after no skin (0) and after white (1), four runs in all.
    for (const qint64 unknown : {qint64(3), qint64(-1)}) {
        for (const qint64 before : {qint64(0), qint64(1)}) {
            // Created inside the inner loop, so each of the four runs starts fresh and is reset
            // when the iteration ends.
            const FreshSkin fresh;
            skin().setJyThemes(before);
            const std::vector<QVariant> values = everyValue();
            const int stores = skin().valueStoreCount();

            skin().setJyThemes(unknown);

            // Unlike 0, an unknown id is recorded as the current id, yet it stores nothing and
            // every value stays as before.
            EXPECT_EQ(skin().jyThemes(), unknown) << "after " << before;
            EXPECT_EQ(skin().valueStoreCount(), stores) << unknown << " after " << before;
            EXPECT_EQ(everyValue(), values) << unknown << " after " << before;
        }
    }
}

TEST(JYThemesManage, SettingTheSkinInForceAgainStoresNothing)
{
    const FreshSkin fresh;
    skin().setJyThemes(1);
    skin().setJyThemes(1);
    // Repeating the id in force does not count as a store.
    EXPECT_EQ(skin().valueStoreCount(), 1);

    skin().setJyThemes(2);
    skin().setJyThemes(1);
    // Trace: 1 gives one store, 1 again none, 2 a second, 1 a third, so a skin counts each time it
    // differs from the current one.
    EXPECT_EQ(skin().valueStoreCount(), 3);
    expectValues({{"broder_Color", rgb(214, 221, 227)}});
}

TEST(JYThemesManage, SkinAfterAnUnknownOneIsStoredAgain)
{
    const FreshSkin fresh;
    skin().setJyThemes(1);
    skin().setJyThemes(3);
    skin().setJyThemes(2);

    EXPECT_EQ(skin().jyThemes(), 2);
    // Trace: 1 gives one store; 3 is recorded but stores nothing; 2 differs from the recorded 3
    // and gives the second store, so the black values replace the white ones.
    EXPECT_EQ(skin().valueStoreCount(), 2);
    expectValues({{"broder_Color", rgb(25, 26, 27)}});
}

TEST(JYThemesManage, ResetForgetsTheSkin)
{
    // No FreshSkin here: the test resets the skin itself, and the reset leaves the next test at id
    // 0.
    skin().setJyThemes(2);
    JYThemesManage::resetShareInstance();

    EXPECT_EQ(skin().jyThemes(), 0);
    EXPECT_EQ(skin().valueStoreCount(), 0);
    // After the reset the border colour is invalid again, as it is before any skin.
    EXPECT_FALSE(hasValue(valueOf("broder_Color")));
}

TEST(JYThemesManage, AStartingTradeBridgePutsTheWhiteSkinOn)
{
    // A fresh skin ensures that the white skin comes from the bridge, not from an earlier test.
    const FreshSkin fresh;
    NotificationCenter center;
    UserManager accounts;
    // The bridge is declared last, so it is destroyed before the center and users it points to;
    // the calendar callback does nothing.
    const TradeAndQuotaMutual bridge{{.center = &center, .tradeUsers = &accounts, .createCalendar = [] {}}};

    EXPECT_EQ(skin().jyThemes(), JYThemesManage::WhiteSkin);
    // A non-empty alert name shows that the values were stored, not only the id recorded.
    EXPECT_FALSE(skin().alert_Image_NormalPic().isEmpty());
}
