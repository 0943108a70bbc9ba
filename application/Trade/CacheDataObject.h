#pragma once

#include "Trade/GUI_Layer/Base/QVBaseObject.h"

#include "trade_client/CTradeReplyData.h"
#include "util/CTLRefPtr.h"

#include <mutex>
#include <vector>

// Stand-in until the account cache lands: it keeps the replies the dispatch hands it.
class CacheDataObject : public QVBaseObject
{
public:
    // On a trade-library thread.
    void saveSourceData(CTradeResponse* response);

    std::vector<pendrel::CTLRefPtr<CTradeReplyData>> savedReplies() const;

private:
    mutable std::mutex m_mutex;
    std::vector<pendrel::CTLRefPtr<CTradeReplyData>> m_saved;
};
