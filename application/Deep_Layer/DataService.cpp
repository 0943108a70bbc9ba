/*
 * Runs the mobile client's work on the GUI thread. Each public entry point wraps its work in
 * runOnGuiThread, which drops the work once the service is gone. connectNow builds the socket once
 * and writes the auth packet. sendNow files the reply delegate under its instance id in m_mapTable
 * and listens for that delegate's destruction. deliverNow routes login replies to the auth
 * processor and every other reply to the filed delegate. Socket connect and disconnect events
 * update m_isConnect and are passed on to the connect delegate.
 */
#include "Deep_Layer/DataService.h"

#include "Deep_Layer/QVAsyncSocket.h"
#include "Deep_Layer/QVSocketProcessor.h"
#include "Deep_Layer/QVSocketSender.h"
#include "Deep_Layer/ReceiveDispatchData.h"
#include "Deep_Layer/SocketConnectNotify.h"
#include "Deep_Layer/StuffLoginModel.h"
#include "Platform/MainQueue.h"

#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(mobileServiceLog, "qovan.mobile.service")

DataService::DataService(TimerFactory* timers) : m_timers(timers) {}

DataService::~DataService()
{
    // No socket event may arrive while the rest is taken apart.
    m_asyncSocket.reset();
    // Removes this service from the connect delegate's m_mobileServices, so the delegate keeps no
    // pointer to it.
    setConnectDelegate(nullptr);
}

DataService& DataService::sharedInstance()
{
    // Created on first use and never deleted.
    static auto* service = new DataService;
    return *service;
}

void DataService::registerAuthProcessor(std::unique_ptr<ReceiveDispatchData> processor)
{
    m_authProcessor = std::move(processor);
}

void DataService::connect(const QString& host, quint16 port, double timeoutSeconds, SocketConnectNotify* delegate,
                          const QByteArray& authInfo)
{
    // The arguments are captured by value because the work may run later, after the caller has
    // returned.
    runOnGuiThread([=, this] { connectNow(host, port, timeoutSeconds, delegate, authInfo); });
}

void DataService::writeTextData(const QString& text, quint32 type, quint32 frameId, double timeoutSeconds,
                                ReceiveDispatchData* delegate, long instance)
{
    runOnGuiThread([=, this] { sendNow(text, type, frameId, timeoutSeconds, delegate, instance); });
}

void DataService::deliverData(const std::shared_ptr<StuffBaseModel>& model, long instance)
{
    if (model)
        runOnGuiThread([this, model, instance] { deliverNow(model, instance); });
}

void DataService::setConnectDelegate(SocketConnectNotify* delegate)
{
    if (m_connectDelegate == delegate)
        return;
    // The old delegate's list loses this service before the new delegate's list gains it, which
    // keeps both sides in step.
    if (m_connectDelegate)
        std::erase(m_connectDelegate->m_mobileServices, this);
    m_connectDelegate = delegate;
    if (delegate)
        delegate->m_mobileServices.push_back(this);
}

void DataService::socketDidConnect(QVAsyncSocket*, const QString& host, quint16 port)
{
    runOnGuiThread([this, host, port] {
        m_isConnect = true;
        if (m_connectDelegate)
            m_connectDelegate->socketDidConnect(host, port);
    });
}

void DataService::socketDidDisconnect(QVAsyncSocket*, const QString& error)
{
    runOnGuiThread([this, error] {
        m_isConnect = false;
        if (m_connectDelegate)
            m_connectDelegate->socketDidDisconnect(error);
    });
}

void DataService::requesterDestroyed(ReceiveDispatchData* requester)
{
    // Entries are set to null rather than erased, so a later lookup for that instance yields null
    // and deliverNow skips it.
    for (auto entry = m_mapTable.begin(); entry != m_mapTable.end(); ++entry) {
        if (entry.value() == requester)
            entry.value() = nullptr;
    }
}

void DataService::runOnGuiThread(std::function<void()> work)
{
    // m_life dies with the service. After that the weak pointer fails to lock, and any queued work
    // is dropped.
    MainQueue::runOrPost([life = std::weak_ptr<const int>(m_life), work = std::move(work)] {
        if (life.lock())
            work();
    });
}

void DataService::connectNow(const QString& host, quint16 port, double timeoutSeconds, SocketConnectNotify* delegate,
                             const QByteArray& authInfo)
{
    // Made on the first connect only. Later connects reuse the same socket, sender and processor.
    if (!m_asyncSocket) {
        m_asyncSocket = std::make_unique<QVAsyncSocket>(this, std::make_unique<QVSocketSender>(),
                                                        std::make_unique<QVSocketProcessor>(this), m_timers);
    }
    setConnectDelegate(delegate);
    m_authInfo = authInfo;
    QString error;
    // A failed start is only logged, and the auth packet below is still written.
    if (!m_asyncSocket->connectToHost(host, port, timeoutSeconds, &error))
        qCInfo(mobileServiceLog) << "connect not started:" << error;
    if (!authInfo.isEmpty())
        m_asyncSocket->writeInitData(authInfo, InitWriteTimeout, WriteTag);
}

void DataService::sendNow(const QString& text, quint32 type, quint32 frameId, double timeoutSeconds,
                          ReceiveDispatchData* delegate, long instance)
{
    // earlier is read before insert overwrites it, so its destruction listener can be dropped
    // afterwards.
    ReceiveDispatchData* earlier = m_mapTable.value(instance);
    m_mapTable.insert(instance, delegate);
    if (delegate)
        delegate->addDestructionListener(this);
    // The listener stays while the earlier delegate is still filed under another instance.
    // Example: a delegate under ids 5 and 7 that is replaced at 5 keeps listening because of 7.
    if (earlier && earlier != delegate && std::find(m_mapTable.cbegin(), m_mapTable.cend(), earlier) == m_mapTable.cend())
        earlier->removeDestructionListener(this);
    if (m_asyncSocket)
        m_asyncSocket->writeTextData(text, type, frameId, timeoutSeconds, WriteTag);
}

void DataService::deliverNow(const std::shared_ptr<const StuffBaseModel>& model, long instance)
{
    // Login replies bypass m_mapTable and are dropped when no auth processor is registered.
    if (dynamic_cast<const StuffLoginModel*>(model.get())) {
        if (m_authProcessor)
            m_authProcessor->receiveStuffData(model);
        return;
    }
    // value() gives null for an unknown instance or a destroyed delegate, so no call is made then.
    if (ReceiveDispatchData* delegate = m_mapTable.value(instance))
        delegate->receiveStuffData(model);
}
