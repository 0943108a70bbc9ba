#pragma once

#include "Trade/GUI_Layer/Base/QVBaseObject.h"

#include "trade_client/CTradeReplyData.h"
#include "util/CTLRefPtr.h"

#include <QVariantMap>

#include <mutex>
#include <vector>

// Stand-in until the account cache lands: it keeps the replies the dispatch hands it and the
// stock of the order view.
class CacheDataObject : public QVBaseObject
{
public:
    // On a trade-library thread.
    void saveSourceData(CTradeResponse* response);
    void clearAllSaveSourceData();

    std::vector<pendrel::CTLRefPtr<CTradeReplyData>> savedReplies() const;

    // The quote fields of the stock being entered in the order view ("StockCode" among them).
    QVariantMap nowStockInfo() const;
    void setNowStockInfo(const QVariantMap& stock);

private:
    mutable std::mutex m_mutex;
    std::vector<pendrel::CTLRefPtr<CTradeReplyData>> m_saved;
    QVariantMap m_nowStockInfo;
};
