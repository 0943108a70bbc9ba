#pragma once

#include "Deep_Layer/ReceiveDispatchData.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QThread;
class QuoteRecord;

// A quote requester for tests: records what reaches it, and on which thread. It answers
// failures and pushed rows only when told to. A shared journal, when set, gets "<name> <event>"
// lines from every requester that writes to it, in call order.
class RecordingRequester : public ReceiveDispatchData
{
public:
    enum Capability { StuffOnly = 0, Failures = 1, RealTime = 2 };

    explicit RecordingRequester(const QString& name = QString(), int capabilities = StuffOnly,
                                QStringList* journal = nullptr);
    ~RecordingRequester() override;

    void receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model) override;
    bool handlesFailures() const override { return m_capabilities & Failures; }
    void failToReceiveStuffData(long instanceId) override;
    bool handlesRealTimeData() const override { return m_capabilities & RealTime; }
    void receiveRealTimeData(const QList<QuoteRecord>& rows) override;

    // Runs inside each receiveStuffData, after it was recorded.
    std::function<void()> onReceive;

    std::vector<std::shared_ptr<const QVPCBaseDataModel>> models;
    QList<long> failures;
    QList<QList<QuoteRecord>> pushes;
    QList<QThread*> threads;

private:
    void note(const QString& event);

    QString m_name;
    int m_capabilities;
    QStringList* m_journal;
};
