#pragma once

#include <QLatin1StringView>

class QWidget;

// The layouts "JYUserInfoItemView" and "JYUserInfoItemRiskView": the account information view's
// areas from top to bottom: names, asset table, then one area holding the bars of the risk level
// (risk layout only), the bank-securities transfer, the account settings, and help and logout.
// Each control is named as its outlet. Frames are given with the origin at the bottom left; every
// area keeps its distance to the view's top edge and follows its width.
namespace JYUserInfoItemViewLayout {

inline constexpr QLatin1StringView Name{"JYUserInfoItemView"};
inline constexpr QLatin1StringView RiskName{"JYUserInfoItemRiskView"};

inline constexpr int Width = 220;
inline constexpr int RowHeight = 22;
inline constexpr int TitleColumnWidth = 90;
// The asset row whose value the rules button explains.
inline constexpr int TodayProfitRow = 3;

inline constexpr QLatin1StringView HeadBaseView{"headBaseView"};
inline constexpr QLatin1StringView AQsNameTF{"aQsNameTF"};
inline constexpr QLatin1StringView ACutLineTF{"aCutLineTF"};
inline constexpr QLatin1StringView AUserNameTF{"aUserNameTF"};
// Over the names while the account's link is lost.
inline constexpr QLatin1StringView LinkLostView{"linkLostView"};
inline constexpr QLatin1StringView LinkLostLabel{"linkLostLabel"};
inline constexpr QLatin1StringView ReconnectBtn{"reconnectBtn"};
inline constexpr QLatin1StringView DownBaseView{"downBaseView"};
inline constexpr QLatin1StringView TbZiChanData{"tbZiChanData"};
inline constexpr QLatin1StringView TodayYingkuiInfoButton{"todayYingkuiInfoButton"};
inline constexpr QLatin1StringView RiskLevelBaseView{"riskLevelBaseView"};
inline constexpr QLatin1StringView RiskLevelLabel{"riskLevelLabel"};
inline constexpr QLatin1StringView RiskLevelResultView{"riskLevelResultView"};
inline constexpr QLatin1StringView RiskLevelResultLabel{"riskLevelResultLabel"};
inline constexpr QLatin1StringView RiskTestView{"riskTestView"};
inline constexpr QLatin1StringView RiskTestBtn{"riskTestBtn"};
inline constexpr QLatin1StringView YzzzBaseView{"yzzzBaseView"};
inline constexpr QLatin1StringView ZhuangZhangLabel{"zhuangZhangLabel"};
inline constexpr QLatin1StringView ZhuangZhangView{"zhuangZhangView"};
inline constexpr QLatin1StringView ZhuanZhangButton{"zhuanZhangButton"};
inline constexpr QLatin1StringView LiuShuiView{"liuShuiView"};
inline constexpr QLatin1StringView LiuShuiButton{"liuShuiButton"};
inline constexpr QLatin1StringView ZhszBaseView{"zhszBaseView"};
inline constexpr QLatin1StringView UserSetLabel{"userSetLabel"};
inline constexpr QLatin1StringView ModifyPwdBtnView{"modifyPwdBtnView"};
inline constexpr QLatin1StringView ModifyPwdBtn{"modifyPwdBtn"};
inline constexpr QLatin1StringView DownBtnMenuBaseView{"downBtnMenuBaseView"};
inline constexpr QLatin1StringView HelpView{"helpView"};
inline constexpr QLatin1StringView HelpBtn{"helpBtn"};
inline constexpr QLatin1StringView LoginOutView{"loginOutView"};
inline constexpr QLatin1StringView LogoutBtn{"logoutBtn"};

// Sizes the view and builds its areas into it; with the risk row for the risk layout.
void build(QWidget& view, bool withRiskRow);

} // namespace JYUserInfoItemViewLayout
