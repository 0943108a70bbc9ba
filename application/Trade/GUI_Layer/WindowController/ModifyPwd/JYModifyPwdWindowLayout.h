#pragma once

#include <QLatin1StringView>

class QWidget;

// The layout "JYModifyPwdWindow": a JYBaseWindow whose content view holds the strip of kind
// buttons, the three captioned password fields and Cancel and OK, each named as its outlet.
namespace JYModifyPwdWindowLayout {

inline constexpr QLatin1StringView Name{"JYModifyPwdWindow"};

inline constexpr QLatin1StringView HeadToolMenuView{"headToolMenuView"};
inline constexpr QLatin1StringView JymmBtn{"jymmBtn"};
inline constexpr QLatin1StringView ZjmmBtn{"zjmmBtn"};
inline constexpr QLatin1StringView TxmmBtn{"txmmBtn"};
inline constexpr QLatin1StringView OldPwdLabel{"oldPwdLabel"};
inline constexpr QLatin1StringView CurrPwdLabel{"currPwdLabel"};
inline constexpr QLatin1StringView PwdCfmLabel{"pwdCfmLabel"};
inline constexpr QLatin1StringView OldPwdTextField{"oldPwdTextField"};
inline constexpr QLatin1StringView CurrPwdTextField{"currPwdTextField"};
inline constexpr QLatin1StringView PwdCfmTextField{"pwdCfmTextField"};
inline constexpr QLatin1StringView CancelBtn{"cancelBtn"};
inline constexpr QLatin1StringView OkBtn{"okBtn"};

// A new window tree, owned by the caller.
QWidget* build();

} // namespace JYModifyPwdWindowLayout
