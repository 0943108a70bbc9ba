/*
 * Holds the sort window of one page request and turns it into request text: a shared prefix with
 * the instance and sort fields, followed by either a hex block id or a link code. Each send goes
 * out under the request's own instance, the id the module compares against to recognise the page
 * reply; the data requests that follow use the per-market machinery of DataTypeRequest.
 */
#include "BlockIdLinkCodeRequest.h"

#include "Deep_Layer/MacDataService.h"
#include "Public/QVTools.h"

BlockIdLinkCodeRequest::BlockIdLinkCodeRequest(MacDataService* service, long instance, qint32 sortBegin,
                                               qint32 sortCount, const QString& sortOrder, qint64 sortID,
                                               qint32 blockID, const QList<int>& dataTypes)
    : DataTypeRequest(service, instance, dataTypes), m_blockID(blockID)
{
    setPage(sortBegin, sortCount, sortOrder, sortID);
}

BlockIdLinkCodeRequest::BlockIdLinkCodeRequest(MacDataService* service, long instance, qint32 sortBegin,
                                               qint32 sortCount, const QString& sortOrder, qint64 sortID,
                                               const QString& linkCode, const QList<int>& dataTypes)
    : DataTypeRequest(service, instance, dataTypes), m_linkCode(linkCode)
{
    setPage(sortBegin, sortCount, sortOrder, sortID);
}

void BlockIdLinkCodeRequest::resetRequest(long instance, qint32 sortBegin, qint32 sortCount, const QString& sortOrder,
                                          qint64 sortID, qint32 blockID, const QList<int>& dataTypes)
{
    // resetInstance runs first so the market count and reply count of the previous page start from
    // zero; a link code set by an earlier request stays, unused by block sends.
    resetInstance(instance, dataTypes);
    setPage(sortBegin, sortCount, sortOrder, sortID);
    m_blockID = blockID;
}

void BlockIdLinkCodeRequest::resetRequest(long instance, qint32 sortBegin, qint32 sortCount, const QString& sortOrder,
                                          qint64 sortID, const QString& linkCode, const QList<int>& dataTypes)
{
    resetInstance(instance, dataTypes);
    setPage(sortBegin, sortCount, sortOrder, sortID);
    m_linkCode = linkCode;
}

void BlockIdLinkCodeRequest::setPage(qint32 sortBegin, qint32 sortCount, const QString& sortOrder, qint64 sortID)
{
    m_sortBegin = sortBegin;
    m_sortCount = sortCount;
    m_sortOrder = sortOrder;
    m_sortID = sortID;
}

QString BlockIdLinkCodeRequest::pageText() const
{
    // With instance 1000, begin 0, count 20, order D and sort id 5 this gives
    // id=7&instance=1000&zipversion=3&sortbegin=0&sortcount=20&sortorder=D&sortid=5.
    return QStringLiteral("id=7&instance=%1&zipversion=3&sortbegin=%2&sortcount=%3&sortorder=%4&sortid=%5")
        .arg(QString::number(instance()), QString::number(m_sortBegin), QString::number(m_sortCount), m_sortOrder,
             QString::number(m_sortID));
}

void BlockIdLinkCodeRequest::requestForBlockId(ReceiveDispatchData* delegate)
{
    const QString text = pageText() + QStringLiteral("&blockid=") + QVTools::toHex(m_blockID)
        + QStringLiteral("&reqflag=blockserver");
    service()->writeTextData(text, WriteTimeout, delegate, instance());
}

// The block server answers the same text.
void BlockIdLinkCodeRequest::requestForBlockIdFromBlockServer(ReceiveDispatchData* delegate)
{
    requestForBlockId(delegate);
}

void BlockIdLinkCodeRequest::requestForLinkCode(ReceiveDispatchData* delegate)
{
    // The link code is appended as it is; QVTableRequestModule only builds this request after
    // checking that the code can stand in a request text.
    service()->writeTextData(pageText() + QStringLiteral("&linkcode=") + m_linkCode, WriteTimeout, delegate,
                             instance());
}
