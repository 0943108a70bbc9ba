#pragma once

#include "Deep_Layer/MacDataServiceTransport.h"

#include <QList>

// One connect asked of a FakeDataService.
struct FakeDataServiceConnect
{
    QString host;
    quint16 port = 0;
    double timeoutSeconds = 0;
    // The login packet written after it; empty when none was.
    QByteArray loginPacket;
};

// The recording transport of FakeDataService: records connects and their login packets (the
// service records the writes, with their requesters), keeps a connection state that tests move
// with succeed/close, and reports the events to the service as the socket wrapper would
// (disConnect reports a close before it returns).
class FakeDataServiceTransport : public MacDataServiceTransport
{
public:
    void attach(QVAsyncSocketDelegate* events, QuoteReplySink* replies) override;
    void connectToHost(const QString& host, quint16 port, double timeoutSeconds) override;
    void writeInitData(const QByteArray& data, double timeoutSeconds, qint64 tag) override;
    void writeTextData(const QString& text, double timeoutSeconds, qint64 tag) override;
    void disConnect() override;
    bool isDisConnected() const override { return m_state == State::Disconnected; }

    const QList<FakeDataServiceConnect>& connects() const { return m_connects; }
    void clear() { m_connects.clear(); }

    // The attempt in progress connects; nothing happens without one.
    void succeed();
    // The connection (or the attempt) ends with the error, as a broken or failed one does.
    void close(const QString& error);

private:
    enum class State { Disconnected, Connecting, Connected };

    QVAsyncSocketDelegate* m_events = nullptr;
    State m_state = State::Disconnected;
    QList<FakeDataServiceConnect> m_connects;
};
