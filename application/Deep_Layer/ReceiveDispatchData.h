#pragma once

#include <QList>

#include <memory>
#include <vector>

class MacDataService;
class QuoteRecord;
class QVPCBaseDataModel;
class ReceiveDispatchDataListener;

// What a quote requester answers; the data service and the push pool call it on the GUI thread.
// receiveStuffData is required. Failures and pushed rows are optional: an implementer that
// answers them says so through handlesFailures / handlesRealTimeData, and is skipped otherwise.
//
// Contract: register, remove and destroy requesters on the GUI thread. The destructor leaves
// every data service the requester registered with and then tells each destruction listener
// once, so no reply or push reaches a destroyed requester.
class ReceiveDispatchData
{
public:
    ReceiveDispatchData() = default;
    ReceiveDispatchData(const ReceiveDispatchData&) = delete;
    ReceiveDispatchData& operator=(const ReceiveDispatchData&) = delete;
    virtual ~ReceiveDispatchData();

    // A reply model: a record table, a text, an XML or another model. Shared with the other
    // requesters of the reply, hence read-only.
    virtual void receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model) = 0;

    virtual bool handlesFailures() const { return false; }
    // A reply under instanceId came without usable body.
    virtual void failToReceiveStuffData(long instanceId);

    virtual bool handlesRealTimeData() const { return false; }
    // Pushed rows, handed on by the push pool.
    virtual void receiveRealTimeData(const QList<QuoteRecord>& rows);

    // A listener is told once; adding it twice changes nothing.
    void addDestructionListener(ReceiveDispatchDataListener* listener);
    void removeDestructionListener(ReceiveDispatchDataListener* listener);

private:
    friend class MacDataService;
    friend class ReceiveDispatchDataListener;

    std::vector<MacDataService*> m_dataServices;
    std::vector<ReceiveDispatchDataListener*> m_listeners;
};
