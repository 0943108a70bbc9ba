/*
 * Each dump is built as one std::string and then passed whole to a single log call, so each dump
 * is one record. Field dumps walk the reply's or the request packet's ForEach and mask secret
 * keys. Table dumps write a header line, then one line per row, using fixed-width printf fields.
 */
#include "Trade/TradeDataLogger.h"

#include "Trade/CTradeDataTableNew.h"
#include "Trade/tools.h"
#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeRequest.h"

#include <QLoggingCategory>
#include <QString>

#include <algorithm>
#include <cstdio>

Q_LOGGING_CATEGORY(tradeDataLog, "qovan.trade.data")

namespace {

constexpr std::size_t LineBufferSize = 1024;
const char* const Mask = "******";

// Formats one piece through a stack buffer. snprintf returns the length the whole text would need,
// so when it returns 1500 only the 1023 bytes before the terminator are appended. A negative
// result or an empty piece appends nothing.
template <typename... Args>
void appendFormatted(std::string& log, const char* format, Args... args)
{
    char line[LineBufferSize];
    const int written = std::snprintf(line, sizeof line, format, args...);
    if (written > 0)
        log.append(line, std::min(std::size_t(written), sizeof line - 1));
}

// A null key, value, title or caption becomes an empty string, so a null never reaches std::string
// or printf's %s.
const char* orEmpty(const char* text)
{
    return text ? text : "";
}

std::string titleLine(const char* kind, const char* title)
{
    return std::string("\n======LOG-FOR-") + kind + orEmpty(title) + "======\n";
}

} // namespace

bool TradeDataLogger::isSecretKey(const char* key)
{
    // The match ignores case and reads the key as Latin-1. For example, "JYMM" lowers to "jymm",
    // which ends in "mm" and is masked. A null key reads as empty and is not masked.
    const QString name = QString::fromLatin1(orEmpty(key)).toLower();
    return name.contains(QLatin1StringView("pwd")) || name.contains(QLatin1StringView("password"))
           || name.endsWith(QLatin1StringView("mm"));
}

void TradeDataLogger::appendField(std::string& log, const char* key, const char* value)
{
    log.append(orEmpty(key)).append(" : ").append(isSecretKey(key) ? Mask : orEmpty(value)).append("\n");
}

void TradeDataLogger::LogForData(const pendrel::CTLRefPtr<CTradeReplyData>& reply, const char* title)
{
    std::string log = titleLine("", title);
    // A null reply still writes its title line alone.
    if (reply)
        reply->ForEach([&log](const char* key, const char* value) { appendField(log, key, value); });
    write(log);
}

void TradeDataLogger::LogForData(const CTradeRequest& request, const char* title)
{
    std::string log = titleLine("Request-", title);
    // Without a packet, the dump is just the title line.
    if (const CTradeRequestData* packet = request.PeekTradePacket())
        packet->ForEach([&log](const char* key, const char* value) { appendField(log, key, value); });
    write(log);
}

void TradeDataLogger::LogForData(const CTradeDataTableNew& table, const char* title)
{
    std::string log = titleLine("Table-", title);
    appendHeader(log, table);
    for (int row = 0; row < table.GetRowCount(); ++row)
        appendRow(log, table, row);
    write(log);
}

void TradeDataLogger::appendHeader(std::string& log, const CTradeDataTableNew& table)
{
    // Converted once, on first use, and reused by every later header.
    static const QByteArray hidden = tools::NSString2CString(QStringLiteral("(隐)"));
    for (int column = 0; column < table.GetColumnCount(); ++column) {
        appendFormatted(log, "%20s[%4d]", orEmpty(table.GetColumnCaption(column)),
                        static_cast<int>(table.GetColumnId(column)));
        const pendrel::CTLValue& options = table.GetColumnProperty(column, TDT_COL_OPS);
        // A null property adds no mark; otherwise bit 0 of its long value decides.
        if (!options.IsNull() && (options.GetLong() & 1) != 0)
            log.append(hidden.constData(), std::size_t(hidden.size()));
    }
    log.append("\n");
}

void TradeDataLogger::appendRow(std::string& log, const CTradeDataTableNew& table, int row)
{
    for (int column = 0; column < table.GetColumnCount(); ++column)
        appendFormatted(log, "%21s | ", table.GetValue(row, column).GetString().c_str());
    log.append("\n");
}

void TradeDataLogger::write(const std::string& text)
{
    // The bytes are turned back into a QString, and noquote writes the text as it is, without
    // quotes or escaped newlines.
    qCInfo(tradeDataLog).noquote() << tools::CString2NSstring(text.c_str());
}
