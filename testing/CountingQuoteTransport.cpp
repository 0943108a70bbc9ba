/*
 * Forwards every call unchanged to the owned inner transport and counts only the connectToHost
 * calls.
 */
#include "CountingQuoteTransport.h"

// Takes ownership of the inner transport, which must not be null because every call dereferences
// it.
CountingQuoteTransport::CountingQuoteTransport(std::unique_ptr<MacDataServiceTransport> inner)
    : m_inner(std::move(inner))
{
}

void CountingQuoteTransport::attach(QVAsyncSocketDelegate* events, QuoteReplySink* replies)
{
    m_inner->attach(events, replies);
}

void CountingQuoteTransport::connectToHost(const QString& host, quint16 port, double timeoutSeconds)
{
    // Counted before forwarding, so the count already shows the attempt while the inner transport
    // is still starting it.
    ++m_connects;
    m_inner->connectToHost(host, port, timeoutSeconds);
}

void CountingQuoteTransport::writeInitData(const QByteArray& data, double timeoutSeconds, qint64 tag)
{
    m_inner->writeInitData(data, timeoutSeconds, tag);
}

void CountingQuoteTransport::writeTextData(const QString& text, double timeoutSeconds, qint64 tag)
{
    m_inner->writeTextData(text, timeoutSeconds, tag);
}

void CountingQuoteTransport::disConnect() { m_inner->disConnect(); }

bool CountingQuoteTransport::isDisConnected() const { return m_inner->isDisConnected(); }
