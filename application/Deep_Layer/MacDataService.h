#pragma once

#include "Deep_Layer/QVAsyncSocketDelegate.h"
#include "Deep_Layer/QuoteReplySink.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class MacDataServiceTransport;
class ReceiveDispatchData;
class SocketConnectNotify;

// The client of the quote server: connects with the login packet written first, writes text
// requests for requesters kept under their instance ids, and hands each decoded reply to the
// requesters under the reply's id. A requester stays registered until it removes itself or is
// destroyed; delivery never removes one.
//
// Contract: one shared instance for the process, never destroyed; tests build their own with an
// injected transport, and requesters take a MacDataService* that defaults to the shared one.
// Requesters register, remove themselves and receive replies on the GUI thread. connect,
// writeTextData, disConnect, deliverData and deliverFailure may be called from any thread: they
// run on the GUI thread, queued there in call order when called from elsewhere (a delegate or
// requester handed over from another thread must live until the queued call has run). isConnect
// and isDisconnected may be read from any thread.
class MacDataService : public QuoteReplySink, public QVAsyncSocketDelegate
{
public:
    static constexpr qint64 WriteTag = 1;

    // Without a transport: the quote socket wrapper with its sender and processor.
    explicit MacDataService(std::unique_ptr<MacDataServiceTransport> transport = nullptr);
    ~MacDataService() override;
    MacDataService(const MacDataService&) = delete;
    MacDataService& operator=(const MacDataService&) = delete;

    static MacDataService& sharedInstance();

    // The processor that alone receives login replies; the service keeps it.
    void registerAuthProcessor(std::unique_ptr<ReceiveDispatchData> processor);
    ReceiveDispatchData* authProcessor() const { return m_authProcessor.get(); }

    // A connection that stands or is being made is closed first, without telling the connect
    // delegate (it asked for the new one). The login packet, when given, is the first frame.
    void connect(const QString& host, quint16 port, double timeoutSeconds, SocketConnectNotify* delegate,
                 const QByteArray& authInfo);
    // Keeps the requester (when given) under the instance once, in first-send order, then writes
    // the text. The time-out limits the write only; nothing limits the wait for the reply.
    virtual void writeTextData(const QString& text, double timeoutSeconds, ReceiveDispatchData* delegate,
                               long instance);
    // Takes the requester off every instance; instances left without requesters disappear.
    virtual void removeObjectFromMapTable(ReceiveDispatchData* requester);
    void disConnect();
    bool isDisconnected() const;
    bool isConnect() const { return m_isConnect; }
    // How many connections were asked for so far: writes go out on the last one, and the server
    // keeps a connection's subscriptions only as long as that connection. GUI thread.
    quint64 connectionCount() const { return m_connectionCount; }

    const QHash<long, QList<ReceiveDispatchData*>>& mapTable() const { return m_mapTable; }
    SocketConnectNotify* connectDelegate() const { return m_connectDelegate; }
    void setConnectDelegate(SocketConnectNotify* delegate);
    const QByteArray& authInfo() const { return m_authInfo; }

    // Login replies go to the auth processor only; any other reply, and a failure to those
    // requesters that handle failures, goes to the requesters under the id as they stand when
    // it arrives. One that leaves or is destroyed meanwhile is skipped.
    void deliverData(const std::shared_ptr<QVPCBaseDataModel>& model, long instance) override;
    void deliverFailure(long instance) override;

    void socketDidConnect(QVAsyncSocket* socket, const QString& host, quint16 port) override;
    void socketDidDisconnect(QVAsyncSocket* socket, const QString& error) override;

private:
    void runOnGuiThread(std::function<void()> work);
    void connectNow(const QString& host, quint16 port, double timeoutSeconds, SocketConnectNotify* delegate,
                    const QByteArray& authInfo);
    void sendNow(const QString& text, double timeoutSeconds, ReceiveDispatchData* delegate, long instance);
    void registerRequester(ReceiveDispatchData* requester, long instance);
    bool isRegistered(long instance, ReceiveDispatchData* requester) const;
    void deliverModel(const std::shared_ptr<const QVPCBaseDataModel>& model, long instance);
    void deliverFailureNow(long instance);

    std::unique_ptr<MacDataServiceTransport> m_transport;
    std::unique_ptr<ReceiveDispatchData> m_authProcessor;
    QHash<long, QList<ReceiveDispatchData*>> m_mapTable;
    SocketConnectNotify* m_connectDelegate = nullptr;
    QByteArray m_authInfo;
    std::atomic<bool> m_isConnect{false};
    bool m_replacingConnection = false;
    quint64 m_connectionCount = 0;
    // Work queued for the GUI thread runs only while the service lives.
    std::shared_ptr<const int> m_life = std::make_shared<const int>(0);
};
