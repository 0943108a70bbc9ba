#pragma once

#include <QLatin1StringView>

// The layout "JiaoYiWTLoginWindow", registered with the trade layouts: the broker login form
// (a QVBaseTradeView), each control named as its outlet. The combo boxes the selection action
// tells apart carry their identifiers as a property (IdentifierProperty).
namespace JiaoYiWTLoginWindowLayout {

inline constexpr QLatin1StringView Name{"JiaoYiWTLoginWindow"};
inline constexpr const char* IdentifierProperty = "identifier";

inline constexpr QLatin1StringView BrokerListId{"broker_list"};
inline constexpr QLatin1StringView ServerListId{"server_list"};
inline constexpr QLatin1StringView CryptListId{"crypt_list"};
inline constexpr QLatin1StringView UserIdListId{"userid_list"};

} // namespace JiaoYiWTLoginWindowLayout
