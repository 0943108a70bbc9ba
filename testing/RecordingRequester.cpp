/*
 * Each callback appends to its own list and, through note, to the shared journal; stuff data and
 * failures also record the calling thread, so threads follows those two kinds of call together, in
 * call order, and not pushes.
 */
#include "RecordingRequester.h"

#include "Deep_Layer/QuoteRecord.h"

#include <QThread>

RecordingRequester::RecordingRequester(const QString& name, int capabilities, QStringList* journal)
    : m_name(name), m_capabilities(capabilities), m_journal(journal)
{
}

RecordingRequester::~RecordingRequester() = default;

void RecordingRequester::receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model)
{
    models.push_back(model);
    threads.append(QThread::currentThread());
    note(QStringLiteral("data"));
    // A copy: the hook may replace itself or destroy this requester.
    if (auto hook = onReceive)
        hook();
}

void RecordingRequester::failToReceiveStuffData(long instanceId)
{
    failures.append(instanceId);
    threads.append(QThread::currentThread());
    note(QStringLiteral("failure %1").arg(instanceId));
}

void RecordingRequester::receiveRealTimeData(const QList<QuoteRecord>& rows)
{
    pushes.append(rows);
    note(QStringLiteral("push"));
}

void RecordingRequester::note(const QString& event)
{
    // With no journal, the default, note does nothing; otherwise the line is the name, a space and
    // the event, e.g. "feed failure 7".
    if (m_journal)
        m_journal->append(m_name + QLatin1Char(' ') + event);
}
