#pragma once

#include "trade_client/TradeRequestTransforms.h"

// The keys of a trade request's fields, as the broker reads them. Requests name their fields
// through these only, so a key is spelled once; the keys the trade library writes into the
// request's head are its own names.
namespace TradeFieldKey {

inline constexpr const char* ReqType = TRT_KEY_TYPE;

// The account's identity, filled in by every request.
inline constexpr const char* FundAccount = "zjzh";
inline constexpr const char* LoginAccount = "dlzh";
inline constexpr const char* BrokerId = "unique_id";

// The security and its market (each travels under two keys, for the head and the lines).
inline constexpr const char* StockCode = TRT_KEY_STOCKCODE;
inline constexpr const char* SecurityCode = "zqdm";
inline constexpr const char* MarketCode = TRT_KEY_MKCODE;
inline constexpr const char* MarketId = "scdm";
inline constexpr const char* LocalSetCode = "xd_local_setcode";
inline constexpr const char* InputCode = "inputcode";
inline constexpr const char* HolderAccount = TRT_KEY_GDZH;

// An order's terms (each under its head key and its line key).
inline constexpr const char* Price = TRT_KEY_PRICE;
inline constexpr const char* OrderPrice = "wtjg";
inline constexpr const char* Amount = TRT_KEY_AMOUNT;
inline constexpr const char* OrderAmount = "wtsl";
inline constexpr const char* ContractNumber = TRT_KEY_HTBH;

// The broker's confirmation dialogue around an order.
inline constexpr const char* Interact = "interact";
inline constexpr const char* Confirm = "confirm";
inline constexpr const char* Flag = "flag";
inline constexpr const char* PromptFlag = "prompt_flag";

// Table queries.
inline constexpr const char* DataId = "dataid";
inline constexpr const char* BeginDate = TRT_KEY_QSRQ;
inline constexpr const char* EndDate = TRT_KEY_JZRQ;
inline constexpr const char* MenuId = "menuid";
inline constexpr const char* Command = "cmd";
// A command's argument, as the command reads it.
inline constexpr const char* CommandParam = "param";

// A reply's first row.
inline constexpr const char* CanBuy = "canbuy";
inline constexpr const char* SecurityTypeFlags = "st_type";

// Bank transfers.
inline constexpr const char* BankTransferAmount = TRT_KEY_YHZZJE;
inline constexpr const char* BankTransferPassword = TRT_KEY_YHZZMM;
inline constexpr const char* Password = TRT_KEY_PASSWORD;
// The password field's value for "no fund password".
inline constexpr const char* EmptyPassword = TRT_VALUE_EMPTYPWD;
inline constexpr const char* CurrencyCode = "hbdm";
inline constexpr const char* BankCode = "yhdm";
inline constexpr const char* BankAccount = "yhzh";
inline constexpr const char* TransferAmount = "wtje";
inline constexpr const char* BankPassword = "zzmm1";
inline constexpr const char* FundPassword = "zzmm2";
inline constexpr const char* TradePassword = "gdmm";

// Password changes.
inline constexpr const char* NewPasswordHead = TRT_KEY_NEWPWD;
inline constexpr const char* OldPassword = "ymm";
inline constexpr const char* NewPassword = "xmm";
inline constexpr const char* PasswordKind = "mmlx";
inline constexpr const char* AccountKind = "zhlx";

// Keys of a reply's head.
inline constexpr const char* ReplyErrorMessage = "errormsg";
inline constexpr const char* ReplyExtendData = "extend_data";
inline constexpr const char* ReplyServerExtendData = "svr_extend_data";
// "1" on a reply the server pushed.
inline constexpr const char* ReplyPush = "push_reply";
// Items of "extend_data".
inline constexpr const char* ExtendMessage = "retmsg";
inline constexpr const char* ExtendPrompt = "prompt_content";
// A command's answer lines ("key=value" each).
inline constexpr const char* ReplyLineData = "l_data";

} // namespace TradeFieldKey
