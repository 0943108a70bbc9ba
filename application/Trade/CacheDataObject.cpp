#include "Trade/CacheDataObject.h"

#include "trade_client/CTradeResponse.h"

void CacheDataObject::saveSourceData(CTradeResponse* response)
{
    if (!response)
        return;
    std::lock_guard lock(m_mutex);
    m_saved.push_back(response->GetTradeReplyPacket());
}

std::vector<pendrel::CTLRefPtr<CTradeReplyData>> CacheDataObject::savedReplies() const
{
    std::lock_guard lock(m_mutex);
    return m_saved;
}

void CacheDataObject::clearAllSaveSourceData()
{
    std::lock_guard lock(m_mutex);
    m_saved.clear();
}

QVariantMap CacheDataObject::nowStockInfo() const
{
    std::lock_guard lock(m_mutex);
    return m_nowStockInfo;
}

void CacheDataObject::setNowStockInfo(const QVariantMap& stock)
{
    std::lock_guard lock(m_mutex);
    m_nowStockInfo = stock;
}
