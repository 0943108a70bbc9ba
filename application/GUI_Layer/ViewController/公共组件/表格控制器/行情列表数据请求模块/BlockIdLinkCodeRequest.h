#pragma once

#include "DataTypeRequest.h"

// A sorted page of a block (types 1 and 5) or of the entries linked to a code (type 2). The
// page reply gives the page's codes in page order, the data replies their records.
//
// Contract: GUI thread only.
class BlockIdLinkCodeRequest : public DataTypeRequest
{
public:
    // The page of a block, or (with linkCode) of a linked code.
    BlockIdLinkCodeRequest(MacDataService* service, long instance, qint32 sortBegin, qint32 sortCount,
                           const QString& sortOrder, qint64 sortID, qint32 blockID, const QList<int>& dataTypes);
    BlockIdLinkCodeRequest(MacDataService* service, long instance, qint32 sortBegin, qint32 sortCount,
                           const QString& sortOrder, qint64 sortID, const QString& linkCode,
                           const QList<int>& dataTypes);

    void resetRequest(long instance, qint32 sortBegin, qint32 sortCount, const QString& sortOrder, qint64 sortID,
                      qint32 blockID, const QList<int>& dataTypes);
    void resetRequest(long instance, qint32 sortBegin, qint32 sortCount, const QString& sortOrder, qint64 sortID,
                      const QString& linkCode, const QList<int>& dataTypes);

    // Each sends the page text under the instance with the delegate.
    void requestForBlockId(ReceiveDispatchData* delegate);
    void requestForBlockIdFromBlockServer(ReceiveDispatchData* delegate);
    void requestForLinkCode(ReceiveDispatchData* delegate);

    qint32 sortBegin() const { return m_sortBegin; }
    void setSortBegin(qint32 value) { m_sortBegin = value; }
    qint32 sortCount() const { return m_sortCount; }
    void setSortCount(qint32 value) { m_sortCount = value; }
    const QString& sortOrder() const { return m_sortOrder; }
    void setSortOrder(const QString& value) { m_sortOrder = value; }
    qint64 sortID() const { return m_sortID; }
    void setSortID(qint64 value) { m_sortID = value; }
    qint32 blockID() const { return m_blockID; }
    void setBlockID(qint32 value) { m_blockID = value; }
    const QString& linkCode() const { return m_linkCode; }
    void setLinkCode(const QString& value) { m_linkCode = value; }

private:
    void setPage(qint32 sortBegin, qint32 sortCount, const QString& sortOrder, qint64 sortID);
    QString pageText() const;

    qint32 m_sortBegin = 0;
    qint32 m_sortCount = 0;
    QString m_sortOrder;
    qint64 m_sortID = 0;
    qint32 m_blockID = 0;
    QString m_linkCode;
};
