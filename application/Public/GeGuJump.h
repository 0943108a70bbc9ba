#pragma once

#include <QString>

class NotificationCenter;
class SelfStockStore;

// Opens a stock on the single-stock page the way the main window, its menus and the
// keyboard spirit do: the stock goes first in the recently-viewed list, then
// "JumpToGeGuController" brings up the page and the list context makes its small
// list show the recently-viewed list with that stock chosen.
class GeGuJump
{
public:
    // Nothing happens, and false comes back, when the code or the market is empty.
    static bool jumpToGeGuControllerWithStockCode(const QString& code, const QString& market,
                                                  SelfStockStore& selfStocks, NotificationCenter& center);
};
