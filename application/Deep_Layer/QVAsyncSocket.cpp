/*
 * Drives one QTcpSocket through connecting, queued writes and reading, with two single-shot timers
 * whose expiry aborts the socket with a reason. Public calls hop to the object's thread through
 * runOnOwnThread, while the atomic m_link is set before the hop. bytesWritten counts the queued
 * writes off in order; each finished write rearms the write timer and turns on reading with its
 * tag. Every end of a connection passes through onStateChanged reaching UnconnectedState, which
 * clears the queue and reports to the delegate once per attempt.
 */
#include "Deep_Layer/QVAsyncSocket.h"

#include "Deep_Layer/QVAsyncSocketDelegate.h"
#include "Deep_Layer/QVSocketDataProcessor.h"
#include "Deep_Layer/QVSocketDataSender.h"
#include "Platform/Timer.h"
#include "Platform/TimerFactory.h"

#include <QLoggingCategory>
#include <QTcpSocket>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

Q_LOGGING_CATEGORY(quoteSocketLog, "qovan.quote.socket")

namespace {
// Negative seconds: no time-out.
int toMilliseconds(double seconds)
{
    // NaN and negative values both mean no time-out; large values clamp to INT_MAX milliseconds,
    // about 24.8 days.
    if (seconds < 0 || std::isnan(seconds))
        return -1;
    return static_cast<int>(std::min(seconds * 1000.0, double(std::numeric_limits<int>::max())));
}
}

QVAsyncSocket::QVAsyncSocket(QVAsyncSocketDelegate* delegate, std::unique_ptr<QVSocketDataSender> sender,
                             std::unique_ptr<QVSocketDataProcessor> processor, TimerFactory* timers, QObject* parent)
    : QObject(parent),
      m_delegate(delegate),
      m_sender(std::move(sender)),
      m_processor(std::move(processor)),
      m_socket(new QTcpSocket(this)),
      m_connectTimer(makeTimer(timers, QStringLiteral("Attempt to connect to host timed out"))),
      m_writeTimer(makeTimer(timers, QStringLiteral("Write operation timed out")))
{
    connect(m_socket, &QTcpSocket::connected, this, &QVAsyncSocket::onConnected);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &QVAsyncSocket::onBytesWritten);
    connect(m_socket, &QTcpSocket::readyRead, this, &QVAsyncSocket::onReadyRead);
    connect(m_socket, &QTcpSocket::stateChanged, this, &QVAsyncSocket::onStateChanged);
}

QVAsyncSocket::~QVAsyncSocket()
{
    // The socket is destroyed after this object's members; it must not call back into them.
    QObject::disconnect(m_socket, nullptr, this, nullptr);
}

std::unique_ptr<Timer> QVAsyncSocket::makeTimer(TimerFactory* timers, const QString& error)
{
    // Without a factory the shared one is used; each timer's callback aborts the socket with its
    // own message.
    TimerFactory& factory = timers ? *timers : TimerFactory::sharedInstance();
    return factory.create([this, error] { failWith(error); });
}

bool QVAsyncSocket::connectToHost(const QString& host, quint16 port, double timeoutSeconds, QString* error)
{
    QString reason;
    if (!isDisConnected())
        reason = QStringLiteral("Attempting to connect while connected or connecting");
    else if (host.isEmpty())
        reason = QStringLiteral("Invalid host parameter");
    if (!reason.isEmpty()) {
        if (error)
            *error = reason;
        return false;
    }
    // Set here, before the hop, so a second call made at the same moment sees Connecting and is
    // refused.
    m_link = Link::Connecting;
    const int timeoutMs = toMilliseconds(timeoutSeconds);
    runOnOwnThread([this, host, port, timeoutMs] { startConnect(host, port, timeoutMs); });
    return true;
}

void QVAsyncSocket::disConnect()
{
    runOnOwnThread([this] {
        if (m_socket->state() == QAbstractSocket::UnconnectedState)
            return;
        // Marks the close as requested, so the disconnect is reported with an empty error.
        m_closeRequested = true;
        m_socket->abort();
    });
}

bool QVAsyncSocket::isDisConnected() const { return m_link == Link::Unconnected; }

void QVAsyncSocket::writeData(const QByteArray& data, double timeoutSeconds, qint64 tag)
{
    runOnOwnThread([this, data, timeoutSeconds, tag] { enqueue(data, timeoutSeconds, tag); });
}

void QVAsyncSocket::writeInitData(const QByteArray& data, double timeoutSeconds, qint64 tag)
{
    runOnOwnThread([this, data, timeoutSeconds, tag] { enqueue(m_sender->createDataWithInitData(data), timeoutSeconds, tag); });
}

void QVAsyncSocket::writeTextData(const QString& text, double timeoutSeconds, qint64 tag)
{
    runOnOwnThread([this, text, timeoutSeconds, tag] { enqueue(m_sender->createDataWithText(text), timeoutSeconds, tag); });
}

void QVAsyncSocket::writeTextData(const QString& text, quint32 type, quint32 frameId, double timeoutSeconds, qint64 tag)
{
    runOnOwnThread([this, text, type, frameId, timeoutSeconds, tag] {
        enqueue(m_sender->createDataWithText(text, frameId, type), timeoutSeconds, tag);
    });
}

void QVAsyncSocket::runOnOwnThread(std::function<void()> task)
{
    if (QThread::currentThread() == thread())
        task();
    else
        QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

void QVAsyncSocket::startConnect(const QString& host, quint16 port, int timeoutMs)
{
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        return;
    m_host = host;
    m_port = port;
    m_error.clear();
    m_closeRequested = false;
    m_reading = false;
    m_attempting = true;
    m_link = Link::Connecting;
    m_socket->connectToHost(host, port);
    // The timer starts only if the socket is still on its way; a socket already back in
    // UnconnectedState needs no time-out.
    if (timeoutMs >= 0 && m_socket->state() != QAbstractSocket::UnconnectedState)
        m_connectTimer->start(std::chrono::milliseconds(timeoutMs), Timer::Mode::SingleShot);
}

void QVAsyncSocket::enqueue(const QByteArray& frame, double timeoutSeconds, qint64 tag)
{
    // Frames with no bytes, such as one the sender gave nothing for, and writes made while
    // unconnected are dropped.
    if (frame.isEmpty() || isDisConnected())
        return;
    m_writes.push_back({frame, frame.size(), tag, toMilliseconds(timeoutSeconds)});
    if (m_link != Link::Connected)
        return;
    send(m_writes.back());
    // If an older write is pending, the timer already runs for it; the timer is armed only when
    // this write is the oldest.
    if (m_writes.size() == 1)
        armWriteTimer();
}

void QVAsyncSocket::send(Write& write)
{
    m_socket->write(write.frame);
    // The bytes now sit in the socket's write buffer; clearing the frame frees the copy, while the
    // entry stays to count remaining.
    write.frame.clear();
}

// The time-out of a write runs from the moment it is the oldest one unfinished.
void QVAsyncSocket::armWriteTimer()
{
    m_writeTimer->stop();
    if (!m_writes.empty() && m_writes.front().timeoutMs >= 0)
        m_writeTimer->start(std::chrono::milliseconds(m_writes.front().timeoutMs), Timer::Mode::SingleShot);
}

void QVAsyncSocket::startReading(qint64 tag)
{
    // The tag is updated even when reading already runs, so later reads report the latest finished
    // write.
    m_readTag = tag;
    if (m_reading)
        return;
    m_reading = true;
    // Bytes that arrived before reading started raised readyRead while it was ignored; a queued
    // call picks them up.
    if (m_socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &QVAsyncSocket::onReadyRead, Qt::QueuedConnection);
}

void QVAsyncSocket::failWith(const QString& error)
{
    m_error = error;
    m_socket->abort();
}

void QVAsyncSocket::onConnected()
{
    m_connectTimer->stop();
    m_link = Link::Connected;
    m_isFirst = true;
    // Writes queued while connecting go first, ahead of any the delegate adds.
    for (Write& write : m_writes)
        send(write);
    armWriteTimer();
    if (m_delegate)
        m_delegate->socketDidConnect(this, m_host, m_port);
}

void QVAsyncSocket::onBytesWritten(qint64 bytes)
{
    // One bytesWritten can finish several writes or only part of one: with writes of 10 and 20
    // bytes and 15 bytes written, the first finishes and 15 bytes of the second remain.
    while (bytes > 0 && !m_writes.empty()) {
        Write& write = m_writes.front();
        const qint64 taken = std::min(bytes, write.remaining);
        write.remaining -= taken;
        bytes -= taken;
        if (write.remaining > 0)
            break;
        const qint64 tag = write.tag;
        m_writes.pop_front();
        armWriteTimer();
        if (m_delegate)
            m_delegate->socketDidWrite(this, tag);
        // Reading begins after the first completed write and uses that write's tag.
        startReading(tag);
    }
}

void QVAsyncSocket::onReadyRead()
{
    // Until the first write finishes, incoming bytes stay in the socket.
    if (!m_reading || m_socket->bytesAvailable() <= 0)
        return;
    const QByteArray bytes = m_socket->readAll();
    if (m_delegate)
        m_delegate->socketDidRead(this, bytes, m_readTag);
    const bool first = std::exchange(m_isFirst, false);
    // A processor refusal aborts the link; the delegate has already seen the bytes.
    if (m_processor && !m_processor->process(bytes, first)) {
        qCWarning(quoteSocketLog) << "closing the link: a frame head declared more than any reply";
        failWith(QStringLiteral("Refused a frame larger than any reply"));
    }
}

void QVAsyncSocket::onStateChanged(QAbstractSocket::SocketState state)
{
    // Connected is handled by onConnected, and Closing is passed over until the socket is fully
    // unconnected.
    if (state == QAbstractSocket::ConnectedState || state == QAbstractSocket::ClosingState)
        return;
    if (state != QAbstractSocket::UnconnectedState) {
        m_link = Link::Connecting;
        return;
    }
    m_connectTimer->stop();
    m_writeTimer->stop();
    m_writes.clear();
    m_reading = false;
    m_link = Link::Unconnected;
    // Only the first UnconnectedState after startConnect reaches the delegate; later ones, or one
    // without an attempt, stay silent.
    if (!std::exchange(m_attempting, false))
        return;
    // A requested close reports no error; otherwise a timer's or the processor's reason wins over
    // the socket's own message.
    const QString error = m_closeRequested ? QString() : (m_error.isEmpty() ? m_socket->errorString() : m_error);
    if (m_delegate)
        m_delegate->socketDidDisconnect(this, error);
}
