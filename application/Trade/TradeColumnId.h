#pragma once

// Column ids of the trade server's reply tables that several readers share.
namespace TradeColumnId {

inline constexpr long StockCode = 2102;
inline constexpr long StockName = 2103;
inline constexpr long ShareholderAccount = 2106;
inline constexpr long MarketName = 2108;
// A deal's side: "撤" in a cancellation, "卖" in a sale.
inline constexpr long SideText = 2109;
inline constexpr long HoldingQuantity = 2117;
inline constexpr long AvailableQuantity = 2121;
inline constexpr long CurrentPrice = 2124;
inline constexpr long MarketValue = 2125;
// An order's amount and limit price as sent.
inline constexpr long OrderAmount = 2126;
inline constexpr long OrderPrice = 2127;
inline constexpr long DealQuantity = 2128;
inline constexpr long DealPrice = 2129;
// An order's contract number, which a cancel names.
inline constexpr long ContractNumber = 2135;
// A row's date (yyyyMMdd) and time of day (HH:MM:SS or HHMMSS) in orders, deals and transfers.
inline constexpr long RowDate = 2139;
inline constexpr long RowTime = 2140;
inline constexpr long FloatingProfit = 2147;
// The holding quantity that today's profit counts; 2117 when it is empty.
inline constexpr long TodayHoldingQuantity = 2164;
// A new share's market name, issue price and the account's maximum subscription.
inline constexpr long NewShareMarketName = 2171;
inline constexpr long IssuePrice = 2197;
inline constexpr long NewShareMaximum = 3016;
inline constexpr long ProfitRatioPercent = 3616;
// A linked bank's line: its code, name, currency code and bank account.
inline constexpr long BankCode = 2137;
inline constexpr long BankName = 2138;
inline constexpr long CurrencyCode = 2172;
inline constexpr long BankAccount = 2185;

} // namespace TradeColumnId
