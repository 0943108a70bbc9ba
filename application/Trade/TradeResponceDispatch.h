#pragma once

#include "util/CTLRefPtr.h"

#include <functional>
#include <memory>

class CTradeReplyData;
class CTradeResponse;
class TradeRequesterLink;

// A receiver of trade replies: every trade view, window and request owner.
//
// Requests and the session's routing tables never hold a requester itself, only its link, which
// is cut when the requester is destroyed: no reply reaches a destroyed requester. The link is
// cut in this base's destructor, after a subclass's own members are gone; a subclass whose reply
// handling reads its members calls stopReplies() first in its destructor.
class TradeResponceDispatch
{
public:
    TradeResponceDispatch();
    virtual ~TradeResponceDispatch();
    TradeResponceDispatch(const TradeResponceDispatch&) = delete;
    TradeResponceDispatch& operator=(const TradeResponceDispatch&) = delete;

    // One reply (or push) for this requester, on a trade-library thread; the dispatch ignores
    // the answer. A requester that touches the interface moves that work to the GUI thread.
    virtual int OnTradeRsponceNotify(CTradeResponse* response) = 0;

    std::weak_ptr<TradeRequesterLink> requesterLink() const { return m_link; }

protected:
    using ReplyWork = std::function<void(const pendrel::CTLRefPtr<CTradeReplyData>& reply)>;

    // For a reply handler on a trade-library thread: runs the work with the response's reply
    // data later on the GUI thread, while this requester still exists; once it is gone, the work
    // is dropped uncalled. The reply data is held until then. A response without reply data hands
    // nothing over.
    void handOverToMainQueue(CTradeResponse* response, ReplyWork work);

    // Cuts the link now, waiting for a reply being handled on another thread; later replies
    // are dropped. Idempotent.
    void stopReplies();

private:
    std::shared_ptr<TradeRequesterLink> m_link;
};
