/*
 * Records what requesters write and remove on top of the real MacDataService, and builds reply
 * models to hand to them. Each write and removal is logged first and then forwarded to the base
 * class, so the service still keeps or drops requesters as it normally would. The inject methods
 * build a model, stamp it with a reply head, and pass it to deliverData under an instance or a
 * packet type.
 */
#include "FakeDataService.h"

#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/PCTXTDataModel.h"
#include "Deep_Layer/QuoteRecord.h"

namespace {
constexpr std::uint16_t HeadLength = ReplyPacketHead::kSize - 4;
constexpr std::uint16_t RecordTableFormat = 1;
constexpr std::uint16_t TextFormat = 2;

// The head and instance the decoding gives a decompressed reply.
void stamp(QVPCBaseDataModel& model, long instance, long packetType, std::uint16_t dataFormat)
{
    ReplyPacketHead head;
    head.setHeadLength(HeadLength);
    head.setInstanceId(static_cast<std::uint32_t>(instance));
    head.setPacketType(static_cast<std::uint32_t>(packetType));
    head.setDataFormat(dataFormat);
    head.setDataCount(1);
    model.setInstanceId(static_cast<std::int32_t>(instance));
    model.setHead(head);
}

// Field count comes from the first row, so an empty row list gives 0 records and 0 fields.
std::shared_ptr<PCDBFileDataModel> recordTable(const QList<QuoteRecord>& rows, const QuoteRecord& extension)
{
    auto model = std::make_shared<PCDBFileDataModel>();
    model->setArrBody(rows);
    model->setRecordSum(int(rows.size()));
    model->setFieldSum(rows.isEmpty() ? 0 : rows.first().size());
    model->setDicExt(extension);
    return model;
}
}

// The base owns the transport through its unique_ptr; m_transport is a non-owning pointer kept for
// the connect log and for succeed/close.
FakeDataService::FakeDataService() : FakeDataService(new FakeDataServiceTransport) {}

FakeDataService::FakeDataService(FakeDataServiceTransport* transport)
    : MacDataService(std::unique_ptr<MacDataServiceTransport>(transport)), m_transport(transport)
{
}

void FakeDataService::writeTextData(const QString& text, double timeoutSeconds, ReceiveDispatchData* delegate,
                                    long instance)
{
    // Logged before forwarding, so the write is recorded whatever the base then does with it.
    m_writes.append({text, timeoutSeconds, instance, delegate});
    MacDataService::writeTextData(text, timeoutSeconds, delegate, instance);
}

QStringList FakeDataService::writtenTexts() const
{
    QStringList texts;
    for (const FakeDataServiceWrite& write : m_writes)
        texts.append(write.text);
    return texts;
}

QStringList FakeDataService::shortForms() const
{
    QStringList forms;
    for (const FakeDataServiceWrite& write : m_writes) {
        // Keeps the first two '&' fields and then appends matching fields in their order, e.g.
        // "id=3&instance=7&foo=1&action=x" gives "id=3&instance=7&action=x".
        QString form = write.text.section(u'&', 0, 1);
        for (const QString& field : write.text.split(u'&'))
            if (field.startsWith(u"action=") || field.startsWith(u"codelist=") || field.startsWith(u"code="))
                form += u'&' + field;
        forms.append(form);
    }
    return forms;
}

void FakeDataService::removeObjectFromMapTable(ReceiveDispatchData* requester)
{
    m_removals.append(requester);
    // The hook runs before the base removal, while the requester is still in whatever instances
    // held it.
    if (onRemoval)
        onRemoval(requester);
    MacDataService::removeObjectFromMapTable(requester);
}

void FakeDataService::clearRecords()
{
    m_writes.clear();
    m_removals.clear();
    // Only the transport's connect log is dropped; its connection state stays as it is.
    m_transport->clear();
}

bool FakeDataService::keeps(const ReceiveDispatchData* requester) const
{
    // Scans every instance's requester list, linear in the total number of entries.
    for (const QList<ReceiveDispatchData*>& requesters : mapTable())
        if (requesters.contains(requester))
            return true;
    return false;
}

std::shared_ptr<PCDBFileDataModel> FakeDataService::injectRecords(long instance, const QList<QuoteRecord>& rows,
                                                                  const QuoteRecord& extension)
{
    auto model = recordTable(rows, extension);
    stamp(*model, instance, 0, RecordTableFormat);
    deliverData(model, instance);
    return model;
}

std::shared_ptr<PCDBFileDataModel> FakeDataService::injectPush(long packetType, const QList<QuoteRecord>& rows)
{
    auto model = recordTable(rows, {});
    stamp(*model, 0, packetType, RecordTableFormat);
    // Delivered under the packet type rather than an instance, with instance 0 in the head.
    deliverData(model, packetType);
    return model;
}

std::shared_ptr<PCTXTDataModel> FakeDataService::injectText(long instance, const QByteArray& text)
{
    auto model = std::make_shared<PCTXTDataModel>(text);
    stamp(*model, instance, 0, TextFormat);
    deliverData(model, instance);
    return model;
}
