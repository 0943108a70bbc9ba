#pragma once

#include <QLatin1StringView>

// Names of the application's notifications, exactly as posted and observed. The
// object each one carries is noted beside it; none carries more than its object.
namespace AppNotification {

// Verify reply of the quote server: a map of its key=value lines.
inline constexpr QLatin1StringView qvlogin{"qvlogin"};
inline constexpr QLatin1StringView socketDidConnectToHost{"socketDidConnectToHost"};
inline constexpr QLatin1StringView socketDidDisconnect{"socketDidDisconnect"};
inline constexpr QLatin1StringView QVConnectedToServerTimeOut{"QVConnectedToServerTimeOut"};
inline constexpr QLatin1StringView lostSocketConnection{"lostSocketConnection"};
// No object, or the text "isChangeAccount" after a change of account.
inline constexpr QLatin1StringView AppReloadDataWhenReConnectedOrServerDidInitNotification{
    "AppReloadDataWhenReConnectedOrServerDidInitNotification"};
inline constexpr QLatin1StringView isChangeAccount{"isChangeAccount"};
inline constexpr QLatin1StringView MySelfStocksUpdatedNotification{"MySelfStocksUpdatedNotification"};
inline constexpr QLatin1StringView RecentlyScanStocksUpdatedNotification{"RecentlyScanStocksUpdatedNotification"};
inline constexpr QLatin1StringView selfStockChangeNotification{"selfStockChangeNotification"};
inline constexpr QLatin1StringView SelfStockBeyond600Notification{"SelfStockBeyond600Notification"};
inline constexpr QLatin1StringView JumpToGeGuController{"JumpToGeGuController"};
// The list context (ListContext::dictionary()).
inline constexpr QLatin1StringView DeliverQuotationTableDataNotification{"DeliverQuotationTableDataNotification"};
// An integer (read with toInt): the quotation-table id to open.
inline constexpr QLatin1StringView jumpToQuotationTableNotification{"jumpToQuotationTableNotification"};
// A list id in decimal text.
inline constexpr QLatin1StringView SwitchHuSheAGuSubTableNotification{"SwitchHuSheAGuSubTableNotification"};
// The quick key's code text.
inline constexpr QLatin1StringView AQuickKeySelectedInKBSpirite{"AQuickKeySelectedInKBSpirite"};
// The key event.
inline constexpr QLatin1StringView TextFieldCommandNotification{"TextFieldCommandNotification"};
// The poster's class name, or a FocusSender name, as text.
inline constexpr QLatin1StringView FocusDidChangedBetweenViews{"FocusDidChangedBetweenViews"};
// The list selection record of an index list: code, market, list tag, row list.
inline constexpr QLatin1StringView theSelectRowDidChangedNotification{"theSelectRowDidChangedNotification"};
// The list selection record of a row of the self-stock and the recently-viewed tables.
inline constexpr QLatin1StringView theSelectRowDidChangedNotificationInZixuanTable{
    "theSelectRowDidChangedNotificationInZixuanTable"};
inline constexpr QLatin1StringView theSelectRowDidChangedNotificationInRecentlyTable{
    "theSelectRowDidChangedNotificationInRecentlyTable"};
// The list selection record of the first row of a newly loaded sector.
inline constexpr QLatin1StringView BanKuaiSwitchInQBHYTableNotification{"BanKuaiSwitchInQBHYTableNotification"};
// A map {"linkCode", "name"} of the sector chosen in a stock's belonging-sectors list.
inline constexpr QLatin1StringView SuoShuBanKuaiDidChangedNotification{"SuoShuBanKuaiDidChangedNotification"};
inline constexpr QLatin1StringView ShouldCloseWindowWhenESCKeyDownNotification{
    "ShouldCloseWindowWhenESCKeyDownNotification"};
// A map with "dateStr", "market", "stockCode" and "titleData".
inline constexpr QLatin1StringView PopHistoryFenshiGraphNotification{"PopHistoryFenshiGraphNotification"};
inline constexpr QLatin1StringView closeHistoryFSNotification{"closeHistoryFSNotification"};
// A top panel's title data: its kind and values (the panel's own map).
inline constexpr QLatin1StringView fkTitleViewDataShouldUpdateNotification{"fkTitleViewDataShouldUpdateNotification"};
// No object: a page container's left-pane toggle was pressed.
inline constexpr QLatin1StringView GeGuViewControllerLeftViewStateChange{"GeGuViewControllerLeftViewStateChange"};
inline constexpr QLatin1StringView closeHistoryFSNotificationAndChangeFlag{"closeHistoryFSNotificationAndChangeFlag"};
inline constexpr QLatin1StringView QVThemeTypeWhiteNotification{"QVThemeTypeWhiteNotification"};
inline constexpr QLatin1StringView QVThemeTypeBlackNotification{"QVThemeTypeBlackNotification"};
// Posted by the trade bridge when the application ends; no object.
inline constexpr QLatin1StringView app_will_close{"app_will_close"};
// The trade bridge's reading of a reachability change, for the trade sessions; no object.
inline constexpr QLatin1StringView JYNotification_Network_NotReachable{"JYNotification_Network_NotReachable"};
inline constexpr QLatin1StringView JYNotification_Network_ReachableVia{"JYNotification_Network_ReachableVia"};
// A trade account's login completed, its details changed: the account (std::shared_ptr<UserModel>).
inline constexpr QLatin1StringView wtlogin_success{"wtlogin_success"};
inline constexpr QLatin1StringView update_useritem{"update_useritem"};
// A trade login failed: a map with "Error" and, for a simulated account, "IsMoniUser" "YES".
inline constexpr QLatin1StringView wtlogin_fail{"wtlogin_fail"};
// A trade account's timer ticked and its session's link may read otherwise (a time-out, a
// reconnect given up, a loss mended): the account (std::shared_ptr<UserModel>).
inline constexpr QLatin1StringView wtlink_state{"wtlink_state"};
// Posted by the account pages: an account logged out, or an account's data are to be fetched
// again (account switched or updated); the poster is the object.
inline constexpr QLatin1StringView wtlogin_out{"wtlogin_out"};
inline constexpr QLatin1StringView wt_refresh_data{"wt_refresh_data"};
// The trade skin is to be applied again; no object.
inline constexpr QLatin1StringView JYNotification_UserReloadThemes{"JYNotification_UserReloadThemes"};
// An account cache's table or figures changed: a map with "reqType" (the reply type as decimal
// text) and "error" or "cmd" where they apply.
inline constexpr QLatin1StringView data_ready{"data_ready"};

} // namespace AppNotification

// Names that views post with FocusDidChangedBetweenViews in place of a class name: the object
// names of tables, so that two tables of one view tell each other apart.
namespace FocusSender {

inline constexpr QLatin1StringView geGuZixunTableView{"geGuZixunTableView"};
inline constexpr QLatin1StringView hangYeZiXunTableView{"hangYeZiXunTableView"};

} // namespace FocusSender

// Keys of the list context carried by DeliverQuotationTableDataNotification.
namespace ListContextKey {

inline constexpr QLatin1StringView requesttype{"requesttype"};
inline constexpr QLatin1StringView TableID{"TableID"};
inline constexpr QLatin1StringView blockid{"blockid"};
inline constexpr QLatin1StringView linkcode{"linkcode"};
inline constexpr QLatin1StringView BlockName{"BlockName"};
inline constexpr QLatin1StringView sortid{"sortid"};
inline constexpr QLatin1StringView sortorder{"sortorder"};
inline constexpr QLatin1StringView sortbegin{"sortbegin"};
inline constexpr QLatin1StringView sortcount{"sortcount"};
inline constexpr QLatin1StringView Index{"Index"};
inline constexpr QLatin1StringView SelectedCode{"SelectedCode"};

} // namespace ListContextKey
