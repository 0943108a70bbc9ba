/*
 * A RightTopPanelModel for tests. It sends one snapshot request, overwrites its five title values
 * from each snapshot and push, and counts snapshots, pushes and other replies separately.
 */
#include "TestTopPanelModel.h"

#include "Deep_Layer/QuoteRecord.h"

RightTopPanelModel::Facts TestTopPanelModel::defaultFacts(const QList<long>& instanceIds)
{
    Facts facts;
    facts.instanceIds = instanceIds;
    // An empty id list gives 0 here.
    facts.snapshotInstance = instanceIds.value(0);
    facts.kind = QStringLiteral("SingleStock");
    // These are the same ids as SnapshotDataTypes.
    facts.pushDataTypes = {5, 55, 6, 10, 199112, 264648};
    return facts;
}

void TestTopPanelModel::setTitleValues(const QVariant& price, const QVariant& percent, const QVariant& change)
{
    m_price = price;
    m_percent = percent;
    m_change = change;
}

void TestTopPanelModel::sendSnapshotRequests()
{
    // The query names the snapshot instance, stock code, market and SnapshotDataTypes, and is
    // written under that same instance.
    write(QStringLiteral("id=1&instance=%1&zipversion=3&codelist=%2&market=%3&datatype=%4")
              .arg(facts().snapshotInstance)
              .arg(stockCode(), market(), QLatin1String(SnapshotDataTypes)),
          facts().snapshotInstance);
}

void TestTopPanelModel::takeSnapshot(const QuoteRecord& record)
{
    ++m_snapshots;
    take(record);
}

void TestTopPanelModel::takeReply(long, const QuoteRecord&)
{
    // A reply under another id changes no stored value.
    ++m_otherReplies;
}

void TestTopPanelModel::takePush(const QuoteRecord& record)
{
    ++m_pushes;
    take(record);
}

void TestTopPanelModel::take(const QuoteRecord& record)
{
    // Every snapshot or push overwrites all five values together.
    m_name = valueOf(record, 55).toString();
    m_zuoShou = valueOf(record, 6);
    m_price = valueOf(record, 10);
    m_percent = valueOf(record, 199112);
    m_change = valueOf(record, 264648);
}
