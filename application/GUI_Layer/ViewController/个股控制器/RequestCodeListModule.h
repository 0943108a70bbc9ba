#pragma once

#include "Deep_Layer/ReceiveDispatchData.h"

#include <QList>
#include <QString>
#include <QVariantMap>

class DispatchCodeList;
class MacDataService;
class QuoteRecord;

// Fetches code lists from the quote server: one sorted page of a block's members (answered
// through receiveCodeList) or every code of one market (receiveAllCodeList). The last
// all-codes answer is kept and served again, without a request, for the same market.
//
// Requests go under the fixed instances CodeListBlock and CodeListAllCodes; a market or sort
// order that cannot stand in a request text sends nothing. Failed requests are not reported.
//
// Contract: GUI thread only. The module is a requester of its data service and leaves it when
// destroyed; it holds its delegate weakly. The delegate may destroy the module while it hears.
class RequestCodeListModule : public ReceiveDispatchData
{
public:
    static constexpr double WriteTimeout = 10.0;

    // Without a service: the shared one.
    explicit RequestCodeListModule(MacDataService* service = nullptr);
    ~RequestCodeListModule() override;

    DispatchCodeList* dispatchCodeListDelegate() const { return m_delegate; }
    void setDispatchCodeListDelegate(DispatchCodeList* delegate);

    // sortOrder: "A" ascending or "D" descending; sortId: the data-type id sorted on.
    void requestForCodeListWithBlockId(long blockId, long sortId, const QString& sortOrder, long begin, long count);
    void requestForAllCodeWithMarket(const QString& market);

    void receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model) override;

    // {"StockCode", "Market"} of the records in order, up to the first without a stock key.
    static QList<QVariantMap> parseCodeList(const QList<QuoteRecord>& records);

    const QString& market() const { return m_market; }
    const QList<QVariantMap>& allCodeList() const { return m_allCodeList; }

private:
    MacDataService* m_service;
    DispatchCodeList* m_delegate = nullptr;
    QString m_market;
    QList<QVariantMap> m_allCodeList;
    // Lets a delivery notice that the delegate destroyed the module.
    std::shared_ptr<const int> m_life = std::make_shared<const int>(0);
};
