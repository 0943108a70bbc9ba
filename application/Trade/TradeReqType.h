#pragma once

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
// A link lost before their reply leaves the fate of these unknown: they are never sent again.
inline constexpr bool isOrderOrCancellation(int reqType)
{
    return reqType == BuyOrder || reqType == SellOrder || reqType == CancelOrder;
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
// Transfers between the bank and the broker, and their records.
inline constexpr int BankToBroker = 11;
inline constexpr int BrokerToBank = 12;
inline constexpr int TransferRecords = 0x60D;
// The numbers allotted to new-share subscriptions, and the winning ones.
inline constexpr int NewShareResults = 0x641;

} // namespace TradeReqType
