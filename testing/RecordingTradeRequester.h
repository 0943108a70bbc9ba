#pragma once

#include "Trade/TradeResponceDispatch.h"

#include "trade_client/CTradeReplyData.h"
#include "util/CTLRefPtr.h"

#include <functional>
#include <mutex>
#include <vector>

// A trade requester for tests: keeps every reply that reaches it, in order, on whatever thread
// it comes. onReply, when set, runs inside each delivery after the reply was kept.
class RecordingTradeRequester : public TradeResponceDispatch
{
public:
    ~RecordingTradeRequester() override;

    int OnTradeRsponceNotify(CTradeResponse* response) override;

    std::vector<pendrel::CTLRefPtr<CTradeReplyData>> replies() const;
    // The reply types, in order.
    std::vector<unsigned short> replyTypes() const;
    std::size_t count() const;

    std::function<void(CTradeResponse& response)> onReply;

private:
    mutable std::mutex m_mutex;
    std::vector<pendrel::CTLRefPtr<CTradeReplyData>> m_replies;
};
