/*
 * Installs a hook storing each offered answer and returning true; the destructor clears it so no
 * call reaches a dead object.
 */
#include "ReconnectPrompts.h"

ReconnectPrompts::ReconnectPrompts()
{
    TradeWindowHooks::setReconnectOffer([this](TradeAndQuotaMutual&, AlertPresenter*, TradeWindowHooks::ReconnectAnswer answer) {
        offers.push_back(std::move(answer));
        return true;
    });
}

ReconnectPrompts::~ReconnectPrompts()
{
    TradeWindowHooks::setReconnectOffer(nullptr);
}
