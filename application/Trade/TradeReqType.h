#pragma once

#include <optional>
#include <string_view>

// The "req_type" values the trade side sends or routes. Orders, transfers, the bank list,
// password changes and table queries carry their own types and are routed like CancelOrder.
namespace TradeReqType {

// Sent by the trade library itself during the login.
inline constexpr int Login = 16;
inline constexpr int TradePasswordLogin = 0x1000;
inline constexpr int LoginCompletion = 0x605;
inline constexpr bool isLoginPhase(int replyType)
{
    return replyType == Login || replyType == TradePasswordLogin || replyType == LoginCompletion;
}

inline constexpr int Logout = 64;
inline constexpr int CancelOrder = 4;
inline constexpr int BuyOrder = 258;
inline constexpr int SellOrder = 259;
inline constexpr bool isOrder(int reqType)
{
    return reqType == BuyOrder || reqType == SellOrder;
}
// A link lost before their reply leaves the fate of these unknown: they are never sent again.
inline constexpr bool isOrderOrCancellation(int reqType)
{
    return isOrder(reqType) || reqType == CancelOrder;
}
// Answered to the account cache only.
inline constexpr int Funds = 5;
inline constexpr int Holdings = 0x601;
inline constexpr int TodayDeals = 0x602;
// Today's orders, answered to the query table that asked.
inline constexpr int TodayOrders = 0x603;
// One stock code for order entry; the server pushes later replies of this type.
inline constexpr int StockQuery = 0x401;
// A command named by "cmd".
inline constexpr int Command = 0x900;
// The command whose answer lists the day's new shares.
inline constexpr const char* NewSharesCommand = "cx_xginfo";
// The records of transfers between the bank and the broker.
inline constexpr int TransferRecords = 0x60D;
// The numbers allotted to new-share subscriptions, and the winning ones.
inline constexpr int NewShareResults = 0x641;

// Money between the account and a linked bank, each way, and the linked banks themselves.
inline constexpr int BankToSecurities = 11;
inline constexpr int SecuritiesToBank = 12;
inline constexpr int BankList = 0x604;

// Password changes, one type per kind of password.
inline constexpr int TradePasswordChange = 0x1001;
inline constexpr int FundPasswordChange = 0x404;
inline constexpr int CommPasswordChange = 0xF;

// The trade library reports a reply under its request type's low 12 bits.
inline constexpr int ReplyTypeMask = 0xFFF;
inline constexpr int replyTypeOf(int reqType)
{
    return reqType & ReplyTypeMask;
}

// The types by name, as the session scripts write them.
struct Named
{
    int type;
    std::string_view name;
};
inline constexpr Named Names[] = {
    {Login, "login"},
    {TradePasswordLogin, "trade-password"},
    {LoginCompletion, "login-completion"},
    {Logout, "logout"},
    {CancelOrder, "cancel"},
    {BuyOrder, "buy"},
    {SellOrder, "sell"},
    {Funds, "funds"},
    {Holdings, "holdings"},
    {TodayDeals, "today-deals"},
    {TodayOrders, "today-orders"},
    {StockQuery, "stock-query"},
    {Command, "command"},
};
// Empty for a type without a name.
inline constexpr std::string_view nameOf(int type)
{
    for (const Named& named : Names) {
        if (named.type == type)
            return named.name;
    }
    return {};
}
inline constexpr std::optional<int> typeNamed(std::string_view name)
{
    for (const Named& named : Names) {
        if (named.name == name)
            return named.type;
    }
    return std::nullopt;
}

} // namespace TradeReqType
