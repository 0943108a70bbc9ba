#pragma once

#include "Deep_Layer/MacDataServiceTransport.h"

#include <atomic>
#include <memory>

class QVAsyncSocket;
class TimerFactory;

// The real connection of a MacDataService: a QVAsyncSocket with a QVSocketSender and a
// QVMacSocketProcessor, made at the first connect and reconnected in place afterwards.
class MacDataServiceSocketTransport : public MacDataServiceTransport
{
public:
    // The socket's connect and write time-outs run on timers (default: the shared factory).
    explicit MacDataServiceSocketTransport(TimerFactory* timers = nullptr);
    ~MacDataServiceSocketTransport() override;

    void attach(QVAsyncSocketDelegate* events, QuoteReplySink* replies) override;
    void connectToHost(const QString& host, quint16 port, double timeoutSeconds) override;
    void writeInitData(const QByteArray& data, double timeoutSeconds, qint64 tag) override;
    void writeTextData(const QString& text, double timeoutSeconds, qint64 tag) override;
    void disConnect() override;
    bool isDisConnected() const override;

    // Null before the first connect.
    QVAsyncSocket* socket() const { return m_socket.load(); }

private:
    TimerFactory* m_timers;
    QVAsyncSocketDelegate* m_events = nullptr;
    QuoteReplySink* m_replies = nullptr;
    std::unique_ptr<QVAsyncSocket> m_owned;
    std::atomic<QVAsyncSocket*> m_socket{nullptr};
};
