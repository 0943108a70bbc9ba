#include "RecordingQuotaDelegate.h"

#include "Deep_Layer/QuoteRecord.h"

RecordingQuotaDelegate::RecordingQuotaDelegate(bool handlesPushes) : m_handlesPushes(handlesPushes) {}

RecordingQuotaDelegate::~RecordingQuotaDelegate() = default;

void RecordingQuotaDelegate::receiveQuotaData(const QHash<QString, QuoteRecord>& records)
{
    answers.append(records);
    // A copy: the hook may replace itself or destroy this delegate.
    if (auto hook = onReceive)
        hook();
}

void RecordingQuotaDelegate::receiveRealTimeQuotaData(const QHash<QString, QuoteRecord>& records)
{
    pushes.append(records);
}
