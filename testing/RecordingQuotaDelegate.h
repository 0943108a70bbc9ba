#pragma once

#include "Public/ReceiveQuotaData.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class QuoteRecord;

// The delegate of a one-shot quote query for tests: records every map it is handed. It answers
// pushed maps only when told to.
class RecordingQuotaDelegate : public ReceiveQuotaData
{
public:
    explicit RecordingQuotaDelegate(bool handlesPushes = false);
    ~RecordingQuotaDelegate() override;

    void receiveQuotaData(const QHash<QString, QuoteRecord>& records) override;
    bool handlesRealTimeQuotaData() const override { return m_handlesPushes; }
    void receiveRealTimeQuotaData(const QHash<QString, QuoteRecord>& records) override;

    // Runs inside each receiveQuotaData, after it was recorded.
    std::function<void()> onReceive;

    QList<QHash<QString, QuoteRecord>> answers;
    QList<QHash<QString, QuoteRecord>> pushes;

private:
    bool m_handlesPushes;
};
