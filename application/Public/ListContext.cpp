/*
 * Builds the dictionary form of a list context for openers of the single-stock page. selectStock()
 * sets the chosen code, and dictionary() picks its keys by requestType.
 */
#include "Public/ListContext.h"

#include "Public/AppNotifications.h"

void ListContext::selectStock(const QString& market, const QString& code)
{
    // Both parts are needed, and they are joined market first with no separator.
    selectedCode = market.isEmpty() || code.isEmpty() ? QString() : market + code;
}

QVariantMap ListContext::dictionary() const
{
    using namespace ListContextKey;
    QVariantMap map{{requesttype, QVariant::fromValue<quint32>(requestType)}};
    const bool blockList = requestType == BlockList || requestType == FundList;
    const bool sectorList = requestType == SectorConstituents;
    // Example: request type 3 gives a map holding "requesttype" alone.
    if (!blockList && !sectorList && requestType != CodeList)
        return map;

    map.insert(TableID, tableId);
    map.insert(sortid, sortId);
    map.insert(sortorder, sortOrder);
    map.insert(sortbegin, sortBegin);
    map.insert(sortcount, sortCount);
    map.insert(Index, index);
    if (!selectedCode.isEmpty())
        map.insert(SelectedCode, selectedCode);
    if (blockList)
        map.insert(blockid, blockId);
    if (sectorList) {
        map.insert(linkcode, linkCode);
        // An empty but present name is still sent; only an unset name is left out.
        if (blockName)
            map.insert(BlockName, *blockName);
    }
    return map;
}
