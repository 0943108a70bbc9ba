#include "Trade/TradeResponceDispatch.h"

#include "Trade/TradeRequesterLink.h"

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
