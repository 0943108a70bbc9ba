/*
 * Decodes the mobile-protocol stream with the same frame cutter but no login turn. Each payload's
 * MiniHeadObject locates the data after the head and its text. The data is snappy-decompressed and
 * byte-inverted when the head's type bits say so, then parsed into a model by the type's low four
 * bits. The model is delivered to DataService under the head's page id.
 */
#include "Deep_Layer/QVSocketProcessor.h"

#include "Deep_Layer/DataService.h"
#include "Deep_Layer/MiniHeadObject.h"
#include "Deep_Layer/MobileDbFileProcessor.h"
#include "Deep_Layer/QVDecompressor.h"
#include "Deep_Layer/StuffCtrlModel.h"
#include "Deep_Layer/StuffDesModel.h"
#include "Deep_Layer/StuffLoginModel.h"
#include "Deep_Layer/StuffNewStockListModel.h"
#include "Deep_Layer/StuffTextModel.h"
#include "Deep_Layer/StuffXmlModel.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(mobileProcessorLog, "qovan.mobile.processor")

namespace {
// Type bits 12-15 equal to 1 mark snappy data, the top four bits equal to 3 mark inverted bytes,
// and the low four bits give the kind.
constexpr quint32 kSnappyBits = 0xF000;
constexpr quint32 kSnappy = 0x1000;
constexpr quint32 kInverted = 3;

void invert(QByteArray* data)
{
    for (char& byte : *data)
        byte = char(~byte);
}
}

// A null service falls back to the shared DataService.
QVSocketProcessor::QVSocketProcessor(DataService* service)
    : m_service(service ? service : &DataService::sharedInstance())
{
}

bool QVSocketProcessor::process(const QByteArray& bytes, bool isFirst)
{
    // A new connection starts a new stream; a frame left from the old one can't complete.
    if (isFirst)
        m_cutter.clear();
    for (const QByteArray& payload : m_cutter.feed(bytes))
        doProcess(payload);
    return !m_cutter.refused();
}

void QVSocketProcessor::doProcess(QByteArrayView payload)
{
    MiniHeadObject head;
    // A copyFromMem result of 0, or a head shorter than a receive head, means the payload is
    // dropped.
    if (head.copyFromMem(payload) == 0 || head.headLength() < MiniHeadObject::receiveHeadLength()) {
        qCInfo(mobileProcessorLog) << "payload dropped: no complete head in" << payload.size() << "bytes";
        return;
    }
    // For example, headLength 32, textLength 8 and dataLength 100 place the data at offset 40 and
    // need a payload of at least 140 bytes.
    const qint64 dataAt = qint64(head.headLength()) + head.textLength();
    if (dataAt + head.dataLength() > payload.size()) {
        qCInfo(mobileProcessorLog) << "payload dropped: its head claims more than" << payload.size() << "bytes";
        return;
    }
    QByteArray data = payload.sliced(dataAt, head.dataLength()).toByteArray();
    if ((head.type() & kSnappyBits) == kSnappy && !data.isEmpty()) {
        // If decompression fails, the raw bytes are kept and parsed as they are.
        if (auto uncompressed = QVDecompressor::snappy(data))
            data = std::move(*uncompressed);
    }
    // Inversion runs after decompression, on the decompressed bytes.
    if (head.type() >> 28 == kInverted)
        invert(&data);
    const auto model = doParseAndProcessData(data, int(head.type() & 0xF));
    // An unknown kind or a failed parse drops the reply; no failure is delivered.
    if (!model)
        return;
    model->setInstanceId(head.pageid());
    m_service->deliverData(model, head.pageid());
}

std::shared_ptr<StuffBaseModel> QVSocketProcessor::doParseAndProcessData(QByteArrayView data, int kind)
{
    switch (kind) {
    case 0:
        return MobileDbFileProcessor().parseBuffer(data);
    case 1:
        return std::make_shared<StuffTextModel>(data);
    case 3:
        return std::make_shared<StuffCtrlModel>(data);
    case 4:
        return std::make_shared<StuffDesModel>(data);
    case 6:
        return std::make_shared<StuffLoginModel>(data);
    case 9:
        return std::make_shared<StuffXmlModel>(data);
    case 14:
        return std::make_shared<StuffNewStockListModel>(data);
    default:
        return nullptr;
    }
}
