#pragma once

#include <QByteArray>
#include <QString>

class QuoteReplySink;
class QVAsyncSocketDelegate;

// The connection under a MacDataService: the quote socket wrapper with its sender and
// processor, or a recording stand-in in tests.
//
// Contract: called on the GUI thread, except isDisConnected, which may be read from any thread.
// Connection events go to the attached delegate and decoded replies to the attached sink, on
// the GUI thread. disConnect reports the close (socketDidDisconnect) before it returns whenever
// a connection stood or was being made.
class MacDataServiceTransport
{
public:
    virtual ~MacDataServiceTransport() = default;

    // Called once, by the service that takes the transport.
    virtual void attach(QVAsyncSocketDelegate* events, QuoteReplySink* replies) = 0;

    // A refused attempt (already connecting, empty host) is not reported; a failed one is
    // reported as a disconnect.
    virtual void connectToHost(const QString& host, quint16 port, double timeoutSeconds) = 0;
    virtual void writeInitData(const QByteArray& data, double timeoutSeconds, qint64 tag) = 0;
    virtual void writeTextData(const QString& text, double timeoutSeconds, qint64 tag) = 0;
    virtual void disConnect() = 0;
    // Neither connected nor connecting.
    virtual bool isDisConnected() const = 0;
};
