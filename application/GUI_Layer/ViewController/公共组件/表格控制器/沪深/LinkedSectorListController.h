#pragma once

#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/LinkedPageListController.h"
#include "Deep_Layer/ReceiveDispatchData.h"

class MacDataService;

// The lists of one sector's stocks, paged by the sector's link code (its stock key), beside
// other views (they never take the keyboard focus), with the sector look-up by code or by name
// that answers with the sector's block id.
//
// Look-up replies come as GB18030 text; the block id read from one requests the page, a
// block id of 0 or a failure of the last look-up's instance empties the list. Values pasted
// into a look-up must pass QVTools::isSafeRequestValue, else nothing is sent. Registrations
// under the look-up instances leave the data service with the list.
//
// Contract: GUI thread only.
class LinkedSectorListController : public LinkedPageListController, public ReceiveDispatchData
{
    Q_OBJECT

public:
    using LinkedPageListController::LinkedPageListController;

    void initObjects() override;

    // The look-ups send nothing without a receiver.
    void requestForBlockId(ReceiveDispatchData* receiver);
    void requestForBlockIdFromName(ReceiveDispatchData* receiver);
    void receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model) override;
    bool handlesFailures() const override { return true; }
    void failToReceiveStuffData(long instanceId) override;

    // Leading hexadecimal digits, low 32 bits; 0 without a digit.
    static quint32 readHex(QStringView text);
    // An optionally signed decimal integer after leading blanks, clamped; 0 without a digit.
    static qint32 readDecimal(QStringView text);

    const QString& blockName() const { return m_blockName; }
    virtual void setBlockName(const QString& name) { m_blockName = name; }
    qint64 instanceId() const { return m_instanceId; }
    void setInstanceId(qint64 id) { m_instanceId = id; }

protected:
    virtual long lookUpByCodeInstance() const = 0;
    // The block id of a look-up reply split at ",".
    virtual qint32 blockIdFromReply(const QStringList& parts) const = 0;
    virtual void showEmptyList();
    MacDataService* dataService() const;

private:
    void sendLookUp(const QString& text, long instance, ReceiveDispatchData* receiver);

    QString m_blockName;
    qint64 m_instanceId = 0;
};
