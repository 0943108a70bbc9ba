/*
 * Routes quote requests and replies on the GUI thread through runOnGuiThread, which drops queued
 * work once the service is gone. sendNow registers each requester under its instance id in
 * m_mapTable and writes through the transport. deliverModel and deliverFailureNow send a reply or
 * a failure to every requester under that id. Registration is kept on both sides: each requester's
 * m_dataServices lists this service. The first requester of an id retains the id in
 * InstanceIdAllocator, and the last one leaving releases it. connectNow closes any current
 * connection before asking for a new one.
 */
#include "Deep_Layer/MacDataService.h"

#include "Deep_Layer/InstanceIdAllocator.h"
#include "Deep_Layer/MacDataServiceSocketTransport.h"
#include "Deep_Layer/PCAuthDataModel.h"
#include "Deep_Layer/ReceiveDispatchData.h"
#include "Deep_Layer/SocketConnectNotify.h"
#include "Platform/MainQueue.h"

#include <algorithm>

MacDataService::MacDataService(std::unique_ptr<MacDataServiceTransport> transport)
    : m_transport(transport ? std::move(transport) : std::make_unique<MacDataServiceSocketTransport>())
{
    m_transport->attach(this, this);
}

MacDataService::~MacDataService()
{
    // No connection event or reply may arrive while the rest is taken apart.
    m_transport.reset();
    // Undoes every registration: each id still held is released in the allocator, and each
    // requester forgets this service.
    for (auto entry = m_mapTable.cbegin(); entry != m_mapTable.cend(); ++entry) {
        InstanceIdAllocator::sharedInstance().release(entry.key());
        for (ReceiveDispatchData* requester : entry.value())
            std::erase(requester->m_dataServices, this);
    }
    setConnectDelegate(nullptr);
}

MacDataService& MacDataService::sharedInstance()
{
    static auto* service = new MacDataService;
    return *service;
}

void MacDataService::registerAuthProcessor(std::unique_ptr<ReceiveDispatchData> processor)
{
    m_authProcessor = std::move(processor);
}

void MacDataService::connect(const QString& host, quint16 port, double timeoutSeconds, SocketConnectNotify* delegate,
                             const QByteArray& authInfo)
{
    runOnGuiThread([=, this] { connectNow(host, port, timeoutSeconds, delegate, authInfo); });
}

void MacDataService::writeTextData(const QString& text, double timeoutSeconds, ReceiveDispatchData* delegate,
                                   long instance)
{
    runOnGuiThread([=, this] { sendNow(text, timeoutSeconds, delegate, instance); });
}

void MacDataService::removeObjectFromMapTable(ReceiveDispatchData* requester)
{
    if (!requester)
        return;
    // erase returns the following entry, so the iterator is advanced by hand only when nothing was
    // erased.
    for (auto entry = m_mapTable.begin(); entry != m_mapTable.end();) {
        entry->removeAll(requester);
        if (entry->isEmpty()) {
            // Releases the id when its last requester leaves, matching the retain in
            // registerRequester.
            InstanceIdAllocator::sharedInstance().release(entry.key());
            entry = m_mapTable.erase(entry);
        } else {
            ++entry;
        }
    }
    // The back-reference is removed even when the requester was under no instance.
    std::erase(requester->m_dataServices, this);
}

void MacDataService::disConnect()
{
    runOnGuiThread([this] { m_transport->disConnect(); });
}

bool MacDataService::isDisconnected() const { return m_transport->isDisConnected(); }

void MacDataService::setConnectDelegate(SocketConnectNotify* delegate)
{
    if (m_connectDelegate == delegate)
        return;
    if (m_connectDelegate)
        std::erase(m_connectDelegate->m_dataServices, this);
    m_connectDelegate = delegate;
    if (delegate)
        delegate->m_dataServices.push_back(this);
}

void MacDataService::deliverData(const std::shared_ptr<QVPCBaseDataModel>& model, long instance)
{
    if (!model) {
        deliverFailure(instance);
        return;
    }
    runOnGuiThread([this, model, instance] { deliverModel(model, instance); });
}

void MacDataService::deliverFailure(long instance)
{
    runOnGuiThread([this, instance] { deliverFailureNow(instance); });
}

void MacDataService::socketDidConnect(QVAsyncSocket*, const QString& host, quint16 port)
{
    runOnGuiThread([this, host, port] {
        m_isConnect = true;
        if (m_connectDelegate)
            m_connectDelegate->socketDidConnect(host, port);
    });
}

void MacDataService::socketDidDisconnect(QVAsyncSocket*, const QString& error)
{
    runOnGuiThread([this, error] {
        m_isConnect = false;
        if (m_connectDelegate && !m_replacingConnection)
            m_connectDelegate->socketDidDisconnect(error);
    });
}

void MacDataService::runOnGuiThread(std::function<void()> work)
{
    MainQueue::runOrPost([life = std::weak_ptr<const int>(m_life), work = std::move(work)] {
        if (life.lock())
            work();
    });
}

void MacDataService::connectNow(const QString& host, quint16 port, double timeoutSeconds,
                                SocketConnectNotify* delegate, const QByteArray& authInfo)
{
    // m_replacingConnection is set only around this disconnect. If socketDidDisconnect's work runs
    // while the flag is set, the connect delegate is not told.
    if (m_isConnect || !m_transport->isDisConnected()) {
        m_replacingConnection = true;
        m_transport->disConnect();
        m_replacingConnection = false;
        m_isConnect = false;
    }
    setConnectDelegate(delegate);
    m_authInfo = authInfo;
    // Counts each connect request, whether or not the connection is made.
    ++m_connectionCount;
    m_transport->connectToHost(host, port, timeoutSeconds);
    // Written right after the connect request, so the login packet is the first frame on the new
    // connection. It uses the caller's time-out.
    if (!authInfo.isEmpty())
        m_transport->writeInitData(authInfo, timeoutSeconds, WriteTag);
}

void MacDataService::sendNow(const QString& text, double timeoutSeconds, ReceiveDispatchData* delegate, long instance)
{
    // With a null delegate the text is written and nothing is registered.
    if (delegate)
        registerRequester(delegate, instance);
    m_transport->writeTextData(text, timeoutSeconds, WriteTag);
}

void MacDataService::registerRequester(ReceiveDispatchData* requester, long instance)
{
    // operator[] creates an empty list for a new id, which the lines below fill. A requester
    // already in the list returns with nothing changed.
    QList<ReceiveDispatchData*>& requesters = m_mapTable[instance];
    if (requesters.contains(requester))
        return;
    // Only the first requester of an id retains it. Example: two requesters under id 1,000,003
    // cause a single retain.
    if (requesters.isEmpty())
        InstanceIdAllocator::sharedInstance().retain(instance);
    requesters.append(requester);
    if (std::find(requester->m_dataServices.begin(), requester->m_dataServices.end(), this)
        == requester->m_dataServices.end())
        requester->m_dataServices.push_back(this);
}

bool MacDataService::isRegistered(long instance, ReceiveDispatchData* requester) const
{
    const auto entry = m_mapTable.constFind(instance);
    return entry != m_mapTable.cend() && entry->contains(requester);
}

void MacDataService::deliverModel(const std::shared_ptr<const QVPCBaseDataModel>& model, long instance)
{
    // Login models go only to the auth processor and are dropped when none is registered.
    // Requesters under the id never see them.
    if (dynamic_cast<const PCAuthDataModel*>(model.get())) {
        if (m_authProcessor)
            m_authProcessor->receiveStuffData(model);
        return;
    }
    // The list is copied so that removals made during receiveStuffData do not change the loop.
    // isRegistered then skips any requester removed in the meantime.
    const QList<ReceiveDispatchData*> requesters = m_mapTable.value(instance);
    for (ReceiveDispatchData* requester : requesters) {
        if (isRegistered(instance, requester))
            requester->receiveStuffData(model);
    }
}

void MacDataService::deliverFailureNow(long instance)
{
    const QList<ReceiveDispatchData*> requesters = m_mapTable.value(instance);
    for (ReceiveDispatchData* requester : requesters) {
        // Only requesters whose handlesFailures returns true are told of the failure.
        if (isRegistered(instance, requester) && requester->handlesFailures())
            requester->failToReceiveStuffData(instance);
    }
}
