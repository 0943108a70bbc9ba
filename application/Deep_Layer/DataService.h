#pragma once

#include "Deep_Layer/QVAsyncSocketDelegate.h"
#include "Deep_Layer/ReceiveDispatchDataListener.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QVAsyncSocket;
class ReceiveDispatchData;
class SocketConnectNotify;
class StuffBaseModel;
class TimerFactory;

// The client of the mobile quote protocol. Requests go out as mobile frames; each reply model
// goes to the one delegate last registered under the reply's page id, a login reply to the
// auth processor instead. Nothing in the application starts it: launch only registers its
// auth processor.
//
// Contract: one shared instance for the process, never destroyed; tests build their own.
// Delegates are held weakly: one that is destroyed is dropped and never called. Deliveries and
// connection events reach delegates on the GUI thread; connect, writeTextData and deliverData
// may be called from any thread and run there (queued, in call order, when called elsewhere).
class DataService : public QVAsyncSocketDelegate, public ReceiveDispatchDataListener
{
public:
    static constexpr qint64 WriteTag = 1;
    static constexpr double InitWriteTimeout = 10.0;

    // The socket's time-outs run on timers from the factory (default: the shared one).
    explicit DataService(TimerFactory* timers = nullptr);
    ~DataService() override;
    DataService(const DataService&) = delete;
    DataService& operator=(const DataService&) = delete;

    static DataService& sharedInstance();

    // The processor of login replies; the service keeps it.
    void registerAuthProcessor(std::unique_ptr<ReceiveDispatchData> processor);
    ReceiveDispatchData* authProcessor() const { return m_authProcessor.get(); }

    // Makes the socket on the first call and reuses it later. A refused connect is ignored; the
    // init packet, when given, is written at once with a 10 s time-out.
    void connect(const QString& host, quint16 port, double timeoutSeconds, SocketConnectNotify* delegate,
                 const QByteArray& authInfo);
    // Puts the delegate under the instance (replacing an earlier one) and writes the request;
    // the instance id is not sent. Without a socket nothing is written.
    void writeTextData(const QString& text, quint32 type, quint32 frameId, double timeoutSeconds,
                       ReceiveDispatchData* delegate, long instance);
    // The delegate under the instance; null when there is none or it was destroyed.
    ReceiveDispatchData* delegateFor(long instance) const { return m_mapTable.value(instance); }

    void deliverData(const std::shared_ptr<StuffBaseModel>& model, long instance);

    bool isConnect() const { return m_isConnect; }
    // Null before the first connect.
    QVAsyncSocket* asyncSocket() const { return m_asyncSocket.get(); }
    SocketConnectNotify* connectDelegate() const { return m_connectDelegate; }
    void setConnectDelegate(SocketConnectNotify* delegate);
    const QByteArray& authInfo() const { return m_authInfo; }

    void socketDidConnect(QVAsyncSocket* socket, const QString& host, quint16 port) override;
    void socketDidDisconnect(QVAsyncSocket* socket, const QString& error) override;
    void requesterDestroyed(ReceiveDispatchData* requester) override;

private:
    void runOnGuiThread(std::function<void()> work);
    void connectNow(const QString& host, quint16 port, double timeoutSeconds, SocketConnectNotify* delegate,
                    const QByteArray& authInfo);
    void sendNow(const QString& text, quint32 type, quint32 frameId, double timeoutSeconds,
                 ReceiveDispatchData* delegate, long instance);
    void deliverNow(const std::shared_ptr<const StuffBaseModel>& model, long instance);

    TimerFactory* m_timers;
    std::unique_ptr<QVAsyncSocket> m_asyncSocket;
    std::unique_ptr<ReceiveDispatchData> m_authProcessor;
    // Entries stay; a destroyed delegate leaves a null behind.
    QHash<long, ReceiveDispatchData*> m_mapTable;
    SocketConnectNotify* m_connectDelegate = nullptr;
    QByteArray m_authInfo;
    std::atomic<bool> m_isConnect{false};
    // Work queued for the GUI thread runs only while the service lives.
    std::shared_ptr<const int> m_life = std::make_shared<const int>(0);
};
