#pragma once

#include "Trade/TradeWindowHooks.h"

class AlertPresenter;
class TradeAndQuotaMutual;

// The offer to reconnect a lost trade session: a sheet on the main window, with the skin's
// normal alert image, while the trade page is on screen.
class TradeReconnectPrompt
{
public:
    static const QString Title;
    static const QString Message;

    // Fills TradeWindowHooks' reconnect slot; the program does it as it starts.
    static void registerPrompt();
    // False, and no answer, while the trade page or the main window is off screen.
    static bool show(TradeAndQuotaMutual& bridge, AlertPresenter* alerts, TradeWindowHooks::ReconnectAnswer answer);
};
