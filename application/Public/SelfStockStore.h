#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// What pages, charts and windows ask of the self-stock lists: the watch list (stock
// keys such as "USHA600000") and the recently-viewed list of {"StockCode", "Market"}
// records. Callers take a SelfStockStore* that defaults to sharedInstance() (the one
// SelfStock); tests hand in testing/RecordingSelfStock.
class SelfStockStore
{
public:
    virtual ~SelfStockStore() = default;

    virtual bool isSelfStock(const QString& stockKey) const = 0;
    virtual QStringList getSelfStock() const = 0;
    virtual QList<QVariantMap> getSelfStockWithMarket() const = 0;
    virtual void addSelfStockToServer(const QString& stockKey) = 0;
    virtual void deleteSelfStockToServer(const QString& stockKey) = 0;
    virtual void batchDeleteSelfStocksToServer(const QStringList& stockKeys) = 0;
    // The given keys first, the other self stocks after them in their old order; posts nothing.
    virtual void changeSelfStockOrderToServer(const QStringList& stockKeys) = 0;
    virtual void addRecentlyScanStock(const QString& code, const QString& market, bool toBegin) = 0;
    virtual QList<QVariantMap> getRecentlyScanStockWithMarket() const = 0;

    static SelfStockStore& sharedInstance();
};
