#pragma once

#include "Deep_Layer/QVFrameCutter.h"
#include "Deep_Layer/QVSocketDataProcessor.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <memory>
#include <optional>

class QuoteReplySink;
class QVPCBaseDataModel;
class ReplyPacketHead;

// Decodes the quote stream: cuts frames, takes the first payload after each connect as the
// login reply, reads each later reply's head, decompresses its body and hands the models (or
// failures) to the sink. Runs on the connection's thread; the sink must outlive it.
class QVMacSocketProcessor : public QVSocketDataProcessor
{
public:
    explicit QVMacSocketProcessor(QuoteReplySink* sink);

    bool process(const QByteArray& bytes, bool isFirst) override;
    QList<QByteArray> dealWithPacketAndRemoveFDHead(QByteArrayView bytes);
    void removeCacheData();

    void doProcess(const QByteArray& payload, bool isLogin);
    // The body decompressed, or nothing (also for a body that declares no compression).
    std::optional<QByteArray> uncompressing(QByteArrayView body, ReplyPacketHead& head) const;
    // The table with its records restored, or nothing when the restoration fails.
    std::optional<QByteArray> unzipQVcompress(QByteArrayView table) const;
    // Kind 1 record table, 2 text, 3 XML; nothing for any other kind or a refused table.
    static std::shared_ptr<QVPCBaseDataModel> parseBufferToModel(const QByteArray& bytes, int kind);

private:
    static std::optional<QByteArrayView> bodyOf(QByteArrayView payload, const ReplyPacketHead& head);
    static int compressionTag(QByteArrayView bytes);
    static bool declaresCompression(QByteArrayView body, const ReplyPacketHead& head);
    std::optional<QByteArray> uncompressTagged(QByteArrayView body, int tag, ReplyPacketHead& head) const;
    static std::optional<QByteArray> uncompressUntagged(QByteArrayView body, const ReplyPacketHead& head);
    void deliverUndecompressed(QByteArrayView body, const ReplyPacketHead& head);
    void deliverModel(const QByteArray& bytes, const ReplyPacketHead& head);
    void deliverItems(const QByteArray& output, const ReplyPacketHead& head);

    QuoteReplySink* m_sink;
    QVFrameCutter m_cutter;
    bool m_loginPending = false;
};
