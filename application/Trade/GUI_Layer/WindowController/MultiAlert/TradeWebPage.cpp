/*
 * Makes a page factory that asks the shared web module for each page, and gives null when there is
 * no module.
 */
#include "Trade/GUI_Layer/WindowController/MultiAlert/TradeWebPage.h"

#include "Platform/WebModule.h"

TradeWebPage::Factory TradeWebPage::moduleFactory()
{
    return [](QWidget* parent) -> TradeWebPage* {
        WebModule* web = WebModule::shared();
        return web ? web->createTradeWebPage(parent) : nullptr;
    };
}
