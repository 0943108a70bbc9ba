#pragma once

#include "Deep_Layer/QVFrameCutter.h"
#include "Deep_Layer/QVSocketDataProcessor.h"

#include <QByteArrayView>
#include <memory>

class DataService;
class StuffBaseModel;

// Decodes the mobile stream: cuts frames (none is lost, whatever the chunking), reads each
// payload's mobile head, undoes Snappy and inversion of the data part, makes the model of the
// reply kind and hands it to the data service under the head's page id. Malformed payloads are
// dropped. Runs on the connection's thread; the service must outlive it.
class QVSocketProcessor : public QVSocketDataProcessor
{
public:
    // Without a service: the shared one.
    explicit QVSocketProcessor(DataService* service = nullptr);

    bool process(const QByteArray& bytes, bool isFirst) override;
    void doProcess(QByteArrayView payload);
    // Kind 0 DB file (table or curve), 1 text, 3 control, 4 enciphered data, 6 login, 9 XML,
    // 14 list; nothing for another kind or a DB file that gives no model.
    static std::shared_ptr<StuffBaseModel> doParseAndProcessData(QByteArrayView data, int kind);
    // Bytes kept for a frame not yet complete.
    qsizetype pendingBytes() const { return m_cutter.pendingBytes(); }

private:
    DataService* m_service;
    QVFrameCutter m_cutter;
};
