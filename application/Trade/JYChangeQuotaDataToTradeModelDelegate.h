#pragma once

#include "Trade/JYQuotaStockInfoItemToTradeModel.h"

#include <QHash>
#include <QString>

// Told of every quote answer and push of a JYChangeQuotaDataToTradeModel, on the GUI thread.
class JYChangeQuotaDataToTradeModelDelegate
{
public:
    // Stock code to its quote.
    using StockInfoDic = QHash<QString, JYQuotaStockInfoItemToTradeModel>;

    virtual ~JYChangeQuotaDataToTradeModelDelegate() = default;

    // The model's own collection, the same object each time, its items updated in place; isPush
    // is NO for the answer to a request.
    virtual void receiveNowQuotaData(const StockInfoDic& /*stocks*/, bool /*isPush*/) {}
};
