#pragma once

#include "Trade/TradeWindowHooks.h"

#include <vector>

// The user's answers to the accounts' reconnect prompt, as the window would take them: each offer
// is kept, unanswered, until the test answers it. Fills TradeWindowHooks' slot while it lives.
class ReconnectPrompts
{
public:
    ReconnectPrompts();
    ~ReconnectPrompts();
    ReconnectPrompts(const ReconnectPrompts&) = delete;
    ReconnectPrompts& operator=(const ReconnectPrompts&) = delete;

    std::vector<TradeWindowHooks::ReconnectAnswer> offers;
};
