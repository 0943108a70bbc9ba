#include "FuzzTarget.h"

#include "trade_client/CTradeSessionData.h"
#include "util/CTLRefPtr.h"

// A trade server's answer to the connect preamble, read by a fresh session.
QOVAN_FUZZ_TARGET(trade_first_reply)
{
    pendrel::CTLRefPtr<CTradeSessionData> session(new CTradeSessionData);
    pendrel::CString text;
    session->OnServerReply(reinterpret_cast<const char*>(data), int(size), text);
}
