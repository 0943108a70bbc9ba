/*
 * Runs each read through the frame cutter. Only the first payload after a connect becomes the
 * authentication model; every later payload is split into a ReplyPacketHead and a body. The body
 * is decompressed according to a six-byte tag at its start, or else according to the head's data
 * format. Results that keep a tag become one model. Untagged results are a run of length-prefixed
 * items, each delivered as its own model. Failures reach the sink as deliverFailure, keyed by the
 * head's delivery id.
 */
#include "Deep_Layer/QVMacSocketProcessor.h"

#include "Deep_Layer/PCAuthDataModel.h"
#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/PCQvZip.h"
#include "Deep_Layer/PCTXTDataModel.h"
#include "Deep_Layer/PCXMLDataModel.h"
#include "Deep_Layer/QVDecompressor.h"
#include "Deep_Layer/QuoteReplySink.h"
#include "Deep_Layer/ReplyPacketHead.h"

#include <QLoggingCategory>
#include <QtEndian>
#include <utility>

Q_LOGGING_CATEGORY(quoteProcessorLog, "qovan.quote.processor")

namespace {
constexpr qsizetype kTagSize = 6;
constexpr qsizetype kTableHeadSize = 22;
// Each value is also the index of its tag string in compressionTag.
enum Tag { kPlain = 0, kRecordCompressed = 1, kSnappy = 2, kSnappyRecordCompressed = 3 };
enum Kind { kRecordTable = 1, kText = 2, kXml = 3 };

// A format's high bits choose untagged compression: 256 to 511 means snappy, 512 to 1023 means
// zlib. The low byte is the kind.
bool snappyFormat(std::uint16_t format) { return format >= 256 && format <= 511; }
bool zlibFormat(std::uint16_t format) { return format >= 512 && format <= 1023; }
int kindOf(const ReplyPacketHead& head) { return head.dataFormat() & 0xFF; }
}

QVMacSocketProcessor::QVMacSocketProcessor(QuoteReplySink* sink) : m_sink(sink) {}

bool QVMacSocketProcessor::process(const QByteArray& bytes, bool isFirst)
{
    // A new connection starts a new stream: bytes left from the old one would swallow its login reply.
    if (isFirst) {
        removeCacheData();
        m_loginPending = true;
    }
    for (const QByteArray& payload : dealWithPacketAndRemoveFDHead(bytes))
        doProcess(payload, std::exchange(m_loginPending, false));
    // Payloads cut before a refused head have already been delivered by the time false is
    // returned.
    return !m_cutter.refused();
}

QList<QByteArray> QVMacSocketProcessor::dealWithPacketAndRemoveFDHead(QByteArrayView bytes)
{
    return m_cutter.feed(bytes);
}

void QVMacSocketProcessor::removeCacheData() { m_cutter.clear(); }

void QVMacSocketProcessor::doProcess(const QByteArray& payload, bool isLogin)
{
    // This check runs before the login test, so a first payload of 4 bytes or fewer uses up the
    // login turn and delivers nothing.
    if (payload.size() <= 4)
        return;
    if (isLogin) {
        m_sink->deliverData(std::make_shared<PCAuthDataModel>(payload), 0);
        return;
    }
    ReplyPacketHead head(payload);
    const auto body = bodyOf(payload, head);
    if (!body) {
        qCInfo(quoteProcessorLog) << "reply dropped: its body does not lie inside its frame; instance" << head.deliveryId();
        m_sink->deliverFailure(head.deliveryId());
        return;
    }
    // uncompressing may rewrite the head's data length for snappy tables, so deliverModel below
    // sees the updated head.
    const auto output = uncompressing(*body, head);
    if (!output) {
        // A body that failed without declaring compression is still delivered as it stands. A
        // declared one that failed becomes a failure.
        if (declaresCompression(*body, head)) {
            qCInfo(quoteProcessorLog) << "reply dropped: its body is corrupt or inflates past the limit; instance"
                                      << head.deliveryId();
            m_sink->deliverFailure(head.deliveryId());
        } else {
            deliverUndecompressed(*body, head);
        }
        return;
    }
    // Output that still begins with a tag is one model; anything else is read as a run of items.
    if (compressionTag(*output) >= 0)
        deliverModel(*output, head);
    else
        deliverItems(*output, head);
}

// The dataLength - 4 bytes from headLength + 4; nothing when dataLength is below 4 or the
// range does not lie inside the payload.
std::optional<QByteArrayView> QVMacSocketProcessor::bodyOf(QByteArrayView payload, const ReplyPacketHead& head)
{
    if (head.dataLength() < 4)
        return std::nullopt;
    // For example, headLength 20 and dataLength 104 give a 100-byte body starting at offset 24,
    // which needs a payload of at least 124 bytes.
    const qint64 start = qint64(head.headLength()) + 4;
    const qint64 length = qint64(head.dataLength()) - 4;
    if (start > payload.size() || length > payload.size() - start)
        return std::nullopt;
    return payload.sliced(start, length);
}

std::optional<QByteArray> QVMacSocketProcessor::uncompressing(QByteArrayView body, ReplyPacketHead& head) const
{
    if (body.isEmpty())
        return std::nullopt;
    const int tag = compressionTag(body);
    return tag >= 0 ? uncompressTagged(body, tag, head) : uncompressUntagged(body, head);
}

std::optional<QByteArray> QVMacSocketProcessor::uncompressTagged(QByteArrayView body, int tag, ReplyPacketHead& head) const
{
    // Plain and record-compressed bodies keep their tag, so the table head that unzipQVcompress
    // reads includes it.
    if (tag == kPlain)
        return body.toByteArray();
    if (tag == kRecordCompressed)
        return unzipQVcompress(body);
    // The tag is passed as the prefix, so the decompressed table starts with the same six bytes
    // and its head fields stay at the same offsets.
    auto table = QVDecompressor::snappy(body.sliced(kTagSize), body.first(kTagSize));
    if (!table)
        return std::nullopt;
    // The new data length counts the decompressed table, tag included.
    head.setDataLength(std::uint32_t(table->size()));
    return tag == kSnappy ? table : unzipQVcompress(*table);
}

std::optional<QByteArray> QVMacSocketProcessor::uncompressUntagged(QByteArrayView body, const ReplyPacketHead& head)
{
    if (snappyFormat(head.dataFormat()))
        return QVDecompressor::snappy(body);
    if (zlibFormat(head.dataFormat()))
        return QVDecompressor::zlib(body);
    return std::nullopt;
}

std::optional<QByteArray> QVMacSocketProcessor::unzipQVcompress(QByteArrayView table) const
{
    if (table.size() < kTableHeadSize)
        return std::nullopt;
    // Table head layout: tag in bytes 0-5, record count at 6, head size at 10, record length at
    // 14, extension length at 18, all little-endian. Bytes 16-17 are not read.
    const auto recordSum = qFromLittleEndian<quint32>(table.data() + 6);
    const auto headSize = qFromLittleEndian<quint32>(table.data() + 10);
    const auto recordLen = qFromLittleEndian<quint16>(table.data() + 14);
    const auto extensionLen = qFromLittleEndian<quint32>(table.data() + 18);
    if (extensionLen > table.size())
        return std::nullopt;
    // The last extensionLen bytes are an extension that is not restored. It is copied after the
    // restored records, so a 1000-byte table with a 40-byte extension restores bytes 0-959 and
    // appends the final 40.
    const qsizetype recordsEnd = table.size() - extensionLen;
    auto restored = PCQvZip::UnZip(table.first(recordsEnd), recordLen, recordSum, headSize);
    if (!restored)
        return std::nullopt;
    restored->append(table.sliced(recordsEnd));
    return restored;
}

std::shared_ptr<QVPCBaseDataModel> QVMacSocketProcessor::parseBufferToModel(const QByteArray& bytes, int kind)
{
    switch (kind) {
    case kRecordTable: {
        auto table = std::make_shared<PCDBFileDataModel>(bytes);
        // A table the record model refused becomes nothing, so the caller reports a failure.
        return table->refused() ? nullptr : table;
    }
    case kText:
        return std::make_shared<PCTXTDataModel>(bytes);
    case kXml:
        return std::make_shared<PCXMLDataModel>(bytes);
    default:
        return nullptr;
    }
}

int QVMacSocketProcessor::compressionTag(QByteArrayView bytes)
{
    // Each tag is compared over six bytes, which are the five characters plus the literal's
    // terminating zero byte.
    static const char* const tags[] = {"qv1.0", "qv1.1", "qv1.2", "qv1.3"};
    if (bytes.size() < kTagSize)
        return -1;
    for (int tag = kPlain; tag <= kSnappyRecordCompressed; ++tag) {
        if (bytes.first(kTagSize) == QByteArrayView(tags[tag], kTagSize))
            return tag;
    }
    return -1;
}

bool QVMacSocketProcessor::declaresCompression(QByteArrayView body, const ReplyPacketHead& head)
{
    const int tag = compressionTag(body);
    // Any tag other than plain declares compression. Untagged bodies fall back to the head's
    // format range.
    if (tag >= 0)
        return tag != kPlain;
    return snappyFormat(head.dataFormat()) || zlibFormat(head.dataFormat());
}

// A body without declared compression becomes its model as it stands, for the instance id only;
// the model keeps instance 0 and no head.
void QVMacSocketProcessor::deliverUndecompressed(QByteArrayView body, const ReplyPacketHead& head)
{
    const auto model = parseBufferToModel(body.toByteArray(), kindOf(head));
    // This model is keyed by the head's instance id, unlike deliverModel, which uses the delivery
    // id.
    const long instance = static_cast<long>(head.instanceId());
    if (model)
        m_sink->deliverData(model, instance);
    else
        m_sink->deliverFailure(instance);
}

void QVMacSocketProcessor::deliverModel(const QByteArray& bytes, const ReplyPacketHead& head)
{
    const auto model = parseBufferToModel(bytes, kindOf(head));
    if (!model) {
        m_sink->deliverFailure(head.deliveryId());
        return;
    }
    // The model keeps the instance id, but the sink receives it under the delivery id.
    model->setInstanceId(static_cast<std::int32_t>(head.instanceId()));
    model->setHead(head);
    m_sink->deliverData(model, head.deliveryId());
}

// A run of items, each a little-endian i32 length and that many bytes; it ends at the first
// length that is not positive or does not fit.
void QVMacSocketProcessor::deliverItems(const QByteArray& output, const ReplyPacketHead& head)
{
    qsizetype offset = 0;
    while (output.size() - offset >= 4) {
        const qint32 length = qFromLittleEndian<qint32>(output.constData() + offset);
        // For example, a length of 10 followed by 10 bytes and then a length of 0 delivers one
        // item and stops. A length larger than the bytes left also stops the run.
        if (length <= 0 || length > output.size() - offset - 4)
            return;
        deliverModel(output.sliced(offset + 4, length), head);
        offset += 4 + length;
    }
}
