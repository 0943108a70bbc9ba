#pragma once

#include "Public/SelfStockStore.h"

// An in-memory SelfStockStore for the lists, charts and windows under test: keeps both
// lists as plain lists (no limits, no notifications, no server) and records every call
// as text, e.g. "add USHA600000", "delete USHA600000", "batchDelete A,B",
// "recent 600000 USHA toBegin", "order A,B".
class RecordingSelfStock final : public SelfStockStore
{
public:
    void setSelfStocks(const QStringList& stockKeys) { m_selfStocks = stockKeys; }
    void setRecentStocks(const QList<QVariantMap>& records) { m_recent = records; }
    const QStringList& calls() const { return m_calls; }

    bool isSelfStock(const QString& stockKey) const override;
    QStringList getSelfStock() const override { return m_selfStocks; }
    QList<QVariantMap> getSelfStockWithMarket() const override;
    void addSelfStockToServer(const QString& stockKey) override;
    void deleteSelfStockToServer(const QString& stockKey) override;
    void batchDeleteSelfStocksToServer(const QStringList& stockKeys) override;
    void changeSelfStockOrderToServer(const QStringList& stockKeys) override;
    void addRecentlyScanStock(const QString& code, const QString& market, bool toBegin) override;
    QList<QVariantMap> getRecentlyScanStockWithMarket() const override { return m_recent; }

private:
    QStringList m_selfStocks;
    QList<QVariantMap> m_recent;
    QStringList m_calls;
};
