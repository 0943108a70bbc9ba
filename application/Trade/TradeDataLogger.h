#pragma once

#include "util/CTLRefPtr.h"

#include <string>

class CTradeDataTableNew;
class CTradeReplyData;
class CTradeRequest;

// A debugging aid: writes a trade reply's or request's key-value fields, or a whole reply table,
// as readable text to standard error through the log (category "qovan.trade.data").
//
// Field dumps: a "======LOG-FOR-<title>======" or "======LOG-FOR-Request-<title>======" line,
// then "key : value" per field in the map's order; the value of any key whose lower-cased name
// holds "pwd" or "password" or ends in "mm" (jymm, txmm, yhzzmm...) shows as "******". A request
// shows the fields of its trade packet (head fields such as its passwords are not fields).
// Table dumps: a "======LOG-FOR-Table-<title>======" line, the header ("%20s[%4d]" of caption and
// id per column, "(隐)" after a column whose "opstion" has bit 0) and one line of "%21s | " cells
// per row; each heading and cell is cut to a 1024-byte buffer. Texts are read as GB18030.
//
// Stateless: each dump builds its own text, so dumps on several threads do not mix.
class TradeDataLogger
{
public:
    TradeDataLogger() = delete;

    static void LogForData(const pendrel::CTLRefPtr<CTradeReplyData>& reply, const char* title);
    static void LogForData(const CTradeRequest& request, const char* title);
    static void LogForData(const CTradeDataTableNew& table, const char* title);

private:
    static bool isSecretKey(const char* key);
    static void appendField(std::string& log, const char* key, const char* value);
    static void appendHeader(std::string& log, const CTradeDataTableNew& table);
    static void appendRow(std::string& log, const CTradeDataTableNew& table, int row);
    static void write(const std::string& text);
};
