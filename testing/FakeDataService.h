#pragma once

#include "FakeDataServiceTransport.h"

#include "Deep_Layer/MacDataService.h"
#include "Deep_Layer/QuoteRecord.h"

#include <QList>

#include <functional>

class PCDBFileDataModel;
class PCTXTDataModel;

// One request written through a FakeDataService.
struct FakeDataServiceWrite
{
    QString text;
    double timeoutSeconds = 0;
    long instance = 0;
    ReceiveDispatchData* delegate = nullptr;
};

// A MacDataService over a recording transport, for requesters under test: it records connects
// (host, port, time-out, login packet) and writes (text, time-out, instance, requester), keeps
// requesters exactly as the real service does, and injects replies, failures and connection
// events as the quote connection would hand them over. Writes are recorded whatever the
// connection state. Use on the GUI thread.
class FakeDataService : public MacDataService
{
public:
    FakeDataService();

    void writeTextData(const QString& text, double timeoutSeconds, ReceiveDispatchData* delegate,
                       long instance) override;
    // Recorded, told to onRemoval, then done as the real service does.
    void removeObjectFromMapTable(ReceiveDispatchData* requester) override;

    const QList<FakeDataServiceWrite>& writes() const { return m_writes; }
    const QList<ReceiveDispatchData*>& removals() const { return m_removals; }
    // Hears every removal as it happens, so a test can put it in one log with other calls.
    std::function<void(ReceiveDispatchData* requester)> onRemoval;
    QStringList writtenTexts() const;
    // Each write as "id=..&instance=.." followed by its action, codelist and code fields.
    QStringList shortForms() const;
    const QList<FakeDataServiceConnect>& connects() const { return m_transport->connects(); }
    void clearRecords();
    // Whether any instance still hands replies to the requester.
    bool keeps(const ReceiveDispatchData* requester) const;

    // A record table under the instance, with the head the decoding would give it.
    std::shared_ptr<PCDBFileDataModel> injectRecords(long instance, const QList<QuoteRecord>& rows,
                                                     const QuoteRecord& extension = {});
    // Pushed rows: a record table with instance 0, handed to the requesters of the packet type.
    std::shared_ptr<PCDBFileDataModel> injectPush(long packetType, const QList<QuoteRecord>& rows);
    std::shared_ptr<PCTXTDataModel> injectText(long instance, const QByteArray& text);
    void injectModel(long instance, const std::shared_ptr<QVPCBaseDataModel>& model) { deliverData(model, instance); }
    void injectFailure(long instance) { deliverFailure(instance); }

    // The connection asked for last stands, or closes with the error.
    void simulateConnected() { m_transport->succeed(); }
    void simulateDisconnected(const QString& error) { m_transport->close(error); }

private:
    explicit FakeDataService(FakeDataServiceTransport* transport);

    FakeDataServiceTransport* m_transport;
    QList<FakeDataServiceWrite> m_writes;
    QList<ReceiveDispatchData*> m_removals;
};
