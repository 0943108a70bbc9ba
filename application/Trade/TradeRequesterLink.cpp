#include "Trade/TradeRequesterLink.h"

#include "Trade/TradeResponceDispatch.h"

TradeRequesterLink::TradeRequesterLink(TradeResponceDispatch& requester)
    : m_requester(&requester)
{
}

TradeResponceDispatch* TradeRequesterLink::requester() const
{
    std::lock_guard lock(m_mutex);
    return m_requester;
}

bool TradeRequesterLink::deliver(CTradeResponse* response)
{
    std::lock_guard lock(m_mutex);
    if (!m_requester)
        return false;
    m_requester->OnTradeRsponceNotify(response);
    return true;
}

void TradeRequesterLink::cut()
{
    std::lock_guard lock(m_mutex);
    m_requester = nullptr;
}
