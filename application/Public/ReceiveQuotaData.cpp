#include "Public/ReceiveQuotaData.h"

#include "Deep_Layer/QuoteRecord.h"
#include "Public/QueryQuotaDataModule.h"

ReceiveQuotaData::~ReceiveQuotaData()
{
    // Each call takes the module off m_modules.
    while (!m_modules.empty())
        m_modules.front()->setDelegate(nullptr);
}

void ReceiveQuotaData::receiveRealTimeQuotaData(const QHash<QString, QuoteRecord>&) {}
