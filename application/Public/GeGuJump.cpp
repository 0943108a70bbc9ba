#include "Public/GeGuJump.h"

#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Public/ListContext.h"
#include "Public/SelfStockStore.h"

namespace {
constexpr qint32 RecentlyViewedTableId = 12;
}

bool GeGuJump::jumpToGeGuControllerWithStockCode(const QString& code, const QString& market,
                                                 SelfStockStore& selfStocks, NotificationCenter& center)
{
    if (code.isEmpty() || market.isEmpty())
        return false;
    selfStocks.addRecentlyScanStock(code, market, true);
    center.post(AppNotification::JumpToGeGuController);
    ListContext context;
    context.requestType = ListContext::CodeList;
    context.tableId = RecentlyViewedTableId;
    context.selectStock(market, code);
    center.post(AppNotification::DeliverQuotationTableDataNotification, context.dictionary());
    return true;
}
