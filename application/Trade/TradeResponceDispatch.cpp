#include "Trade/TradeResponceDispatch.h"

#include "Platform/MainQueue.h"
#include "Trade/TradeRequesterLink.h"

#include "trade_client/CTradeResponse.h"

TradeResponceDispatch::TradeResponceDispatch()
    : m_link(std::make_shared<TradeRequesterLink>(*this))
{
}

TradeResponceDispatch::~TradeResponceDispatch()
{
    stopReplies();
}

void TradeResponceDispatch::stopReplies()
{
    m_link->cut();
}

// The link tells whether the requester is still there: it dies with the requester, and is cut
// before the requester's members go. A later requester under the same address or instance id
// has a link of its own.
void TradeResponceDispatch::handOverToMainQueue(CTradeResponse* response, ReplyWork work)
{
    pendrel::CTLRefPtr<CTradeReplyData> reply = response ? response->GetTradeReplyPacket() : nullptr;
    if (!reply)
        return;
    MainQueue::post([link = requesterLink(), reply = std::move(reply), work = std::move(work)] {
        const std::shared_ptr<TradeRequesterLink> held = link.lock();
        if (held && held->requester())
            work(reply);
    });
}
