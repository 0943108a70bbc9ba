/*
 * Creates the real quote socket on the first connect and then forwards writes and disconnects to
 * it. The first connectToHost builds a QVAsyncSocket from the attached delegate, a QVSocketSender
 * and a QVMacSocketProcessor that feeds the attached reply sink, so attach has to run before it.
 * Later connects reuse that same socket object. Writes and disconnects made before any connect do
 * nothing.
 */
#include "Deep_Layer/MacDataServiceSocketTransport.h"

#include "Deep_Layer/QVAsyncSocket.h"
#include "Deep_Layer/QVMacSocketProcessor.h"
#include "Deep_Layer/QVSocketSender.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(quoteTransportLog, "qovan.quote.transport")

MacDataServiceSocketTransport::MacDataServiceSocketTransport(TimerFactory* timers) : m_timers(timers) {}

MacDataServiceSocketTransport::~MacDataServiceSocketTransport() = default;

void MacDataServiceSocketTransport::attach(QVAsyncSocketDelegate* events, QuoteReplySink* replies)
{
    m_events = events;
    m_replies = replies;
}

void MacDataServiceSocketTransport::connectToHost(const QString& host, quint16 port, double timeoutSeconds)
{
    if (!m_owned) {
        m_owned = std::make_unique<QVAsyncSocket>(m_events, std::make_unique<QVSocketSender>(),
                                                  std::make_unique<QVMacSocketProcessor>(m_replies), m_timers);
        // The raw pointer is stored in the atomic only after the socket is fully built, so
        // isDisConnected on another thread sees either null or a complete object, never the
        // unique_ptr.
        m_socket = m_owned.get();
    }
    QString error;
    // A refused start is only logged here; the delegate hears nothing about it.
    if (!m_owned->connectToHost(host, port, timeoutSeconds, &error))
        qCInfo(quoteTransportLog) << "connect not started:" << error;
}

void MacDataServiceSocketTransport::writeInitData(const QByteArray& data, double timeoutSeconds, qint64 tag)
{
    if (m_owned)
        m_owned->writeInitData(data, timeoutSeconds, tag);
}

void MacDataServiceSocketTransport::writeTextData(const QString& text, double timeoutSeconds, qint64 tag)
{
    if (m_owned)
        m_owned->writeTextData(text, timeoutSeconds, tag);
}

void MacDataServiceSocketTransport::disConnect()
{
    if (m_owned)
        m_owned->disConnect();
}

bool MacDataServiceSocketTransport::isDisConnected() const
{
    // Before the first connect there is no socket, which counts as disconnected.
    const QVAsyncSocket* socket = m_socket.load();
    return !socket || socket->isDisConnected();
}
