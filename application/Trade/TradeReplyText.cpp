/*
 * Reads a packet value as text; the number reader parses that text, so text that is not a number
 * gives 0.
 */
#include "Trade/TradeReplyText.h"

#include "Trade/tools.h"

#include "util/CTLKey2Value.h"

QString replyText(const pendrel::CTLKey2Value& reply, const char* key)
{
    return tools::CString2NSstring(reply.GetValueRef(key));
}

quint64 replyNumber(const pendrel::CTLKey2Value& reply, const char* key)
{
    return replyText(reply, key).toULongLong();
}
