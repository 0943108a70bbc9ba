/*
 * Holds a fake connection state and a log of connects. Tests move the state with succeed and
 * close, which report to the attached delegate with a null socket.
 */
#include "FakeDataServiceTransport.h"

#include "Deep_Layer/QVAsyncSocketDelegate.h"

void FakeDataServiceTransport::attach(QVAsyncSocketDelegate* events, QuoteReplySink*)
{
    m_events = events;
}

void FakeDataServiceTransport::connectToHost(const QString& host, quint16 port, double timeoutSeconds)
{
    // Every call is logged, even a refused one or one with an empty host, which leaves the state
    // Disconnected.
    m_connects.append({host, port, timeoutSeconds, {}});
    // Like the socket wrapper: an attempt while connected or connecting is refused.
    if (m_state == State::Disconnected && !host.isEmpty())
        m_state = State::Connecting;
}

void FakeDataServiceTransport::writeInitData(const QByteArray& data, double, qint64)
{
    // The login packet goes onto the latest connect record only while an attempt or connection is
    // live; otherwise it is dropped.
    if (!m_connects.isEmpty() && m_state != State::Disconnected)
        m_connects.last().loginPacket = data;
}

void FakeDataServiceTransport::writeTextData(const QString&, double, qint64) {}

void FakeDataServiceTransport::disConnect()
{
    if (m_state != State::Disconnected)
        close(QString());
}

void FakeDataServiceTransport::succeed()
{
    if (m_state != State::Connecting || m_connects.isEmpty())
        return;
    m_state = State::Connected;
    if (m_events)
        m_events->socketDidConnect(nullptr, m_connects.last().host, m_connects.last().port);
}

void FakeDataServiceTransport::close(const QString& error)
{
    if (m_state == State::Disconnected)
        return;
    m_state = State::Disconnected;
    if (m_events)
        m_events->socketDidDisconnect(nullptr, error);
}
