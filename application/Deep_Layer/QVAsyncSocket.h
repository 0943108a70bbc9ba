#pragma once

#include <QAbstractSocket>
#include <QObject>
#include <QString>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>

class QTcpSocket;
class Timer;
class TimerFactory;
class QVAsyncSocketDelegate;
class QVSocketDataProcessor;
class QVSocketDataSender;

// The quote connection: a TCP socket with a connect time-out, queued writes that each carry a
// time-out and a tag, and continuous reading once the first write of a connection finished.
// Events reach the delegate, and read bytes the processor, on the thread the object lives on
// (the GUI thread), which must also be the thread of the timer factory. connectToHost, the writes and disConnect may be called from any thread;
// they run on that thread in call order. Writes issued before the connection stands go out once
// it does; writes issued while disconnected are dropped. Do not delete it inside a callback.
class QVAsyncSocket : public QObject
{
    Q_OBJECT

public:
    QVAsyncSocket(QVAsyncSocketDelegate* delegate, std::unique_ptr<QVSocketDataSender> sender,
                  std::unique_ptr<QVSocketDataProcessor> processor, TimerFactory* timers = nullptr,
                  QObject* parent = nullptr);
    ~QVAsyncSocket() override;

    // A negative time-out waits for ever. Answers false, with a reason in error, when already
    // connected or connecting or when the host is empty; a failure to connect later is reported
    // to the delegate as a disconnect.
    bool connectToHost(const QString& host, quint16 port, double timeoutSeconds, QString* error = nullptr);
    void disConnect();
    // Neither connected nor connecting.
    bool isDisConnected() const;

    void writeData(const QByteArray& data, double timeoutSeconds, qint64 tag);
    void writeInitData(const QByteArray& data, double timeoutSeconds, qint64 tag);
    void writeTextData(const QString& text, double timeoutSeconds, qint64 tag);
    // A mobile-protocol request; one the sender gives no bytes for sends nothing.
    void writeTextData(const QString& text, quint32 type, quint32 frameId, double timeoutSeconds, qint64 tag);

    bool isFirst() const { return m_isFirst; }
    QVAsyncSocketDelegate* socketDelegate() const { return m_delegate; }
    void setSocketDelegate(QVAsyncSocketDelegate* delegate) { m_delegate = delegate; }
    QVSocketDataSender* sender() const { return m_sender.get(); }
    QVSocketDataProcessor* processor() const { return m_processor.get(); }

private:
    enum class Link { Unconnected, Connecting, Connected };
    struct Write
    {
        QByteArray frame;
        qint64 remaining;
        qint64 tag;
        int timeoutMs;
    };

    std::unique_ptr<Timer> makeTimer(TimerFactory* timers, const QString& error);

    void runOnOwnThread(std::function<void()> task);
    void startConnect(const QString& host, quint16 port, int timeoutMs);
    void enqueue(const QByteArray& frame, double timeoutSeconds, qint64 tag);
    void send(Write& write);
    void armWriteTimer();
    void startReading(qint64 tag);
    void failWith(const QString& error);

    void onConnected();
    void onBytesWritten(qint64 bytes);
    void onReadyRead();
    void onStateChanged(QAbstractSocket::SocketState state);

    QVAsyncSocketDelegate* m_delegate;
    std::unique_ptr<QVSocketDataSender> m_sender;
    std::unique_ptr<QVSocketDataProcessor> m_processor;
    QTcpSocket* m_socket;
    std::unique_ptr<Timer> m_connectTimer;
    std::unique_ptr<Timer> m_writeTimer;
    std::atomic<Link> m_link{Link::Unconnected};
    std::deque<Write> m_writes;
    QString m_host;
    quint16 m_port = 0;
    QString m_error;
    bool m_attempting = false;
    bool m_closeRequested = false;
    bool m_reading = false;
    bool m_isFirst = false;
    qint64 m_readTag = 0;
};
