#include "FakeContainerParts.h"

#include "RecordingGangGuList.h"
#include "RecordingIndexList.h"
#include "RecordingMarketList.h"
#include "RecordingMeiGuList.h"
#include "RecordingMemberList.h"
#include "RecordingSectorList.h"
#include "quote/IntradayReplyBuilder.h"

#include "Deep_Layer/PCDBFileDataModel.h"

#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/Drawing/KlineGraphView.h"

FakeContainerParts::FakeContainerParts(NotificationCenter* center)
    : ContainerPartsFactory(QVTableServices{.dataService = &service,
                                            .pool = &pool,
                                            .timers = &timers,
                                            .notifications = center,
                                            .selfStocks = &selfStock})
    , m_center(center)
{
}

QVTableServices FakeContainerParts::listServices()
{
    return QVTableServices{.dataService = &service, .timers = &timers, .notifications = m_center};
}

FakeContainerParts::~FakeContainerParts() = default;

bool FakeContainerParts::lateCurveWritesNothing(long instance, const QByteArray& stockKey)
{
    service.clearRecords();
    service.injectModel(instance, IntradayReplyBuilder::oneMinuteCurve(stockKey, 10.0, quint32(instance), 10.0));
    return service.writes().isEmpty();
}

HuShenBaseTableViewController* FakeContainerParts::createList(const QString& className, QObject* parent)
{
    if (!listClassNames().contains(className))
        return nullptr;
    const QVTableServices services = listServices();
    HuShenBaseTableViewController* list = nullptr;
    if (RecordingIndexList::standsForAnIndexList(className))
        list = new RecordingIndexList(className, services, parent);
    else if (RecordingGangGuList::standsForAHongKongList(className))
        list = new RecordingGangGuList(className, services, parent);
    else if (RecordingMeiGuList::standsForAUsList(className))
        list = new RecordingMeiGuList(className, services, parent);
    else
        list = new RecordingMarketList(className, services, parent);
    m_lists.insert(className, list);
    return list;
}

QuanBuHangYeTableContoller* FakeContainerParts::createSectorList(QObject* parent)
{
    auto* list = new RecordingSectorList(listServices(), parent);
    m_sectorLists.append(list);
    return list;
}

HangYeGeGuTableController* FakeContainerParts::createMemberList(QObject* parent)
{
    auto* list = new RecordingMemberList(listServices(), parent);
    m_memberLists.append(list);
    return list;
}

FenshiGraphView* FakeContainerParts::createFenshiGraphView()
{
    return new FenshiGraphView(nullptr, &service, &selfStock);
}

KlineGraphView* FakeContainerParts::createKlineGraphView()
{
    return new KlineGraphView(nullptr, &service, &login, &timers, &selfStock, &modalRunner);
}

RecordingMarketList* FakeContainerParts::list(const QString& className) const
{
    return qobject_cast<RecordingMarketList*>(m_lists.value(className));
}

RecordingGangGuList* FakeContainerParts::gangGuList(const QString& className) const
{
    return qobject_cast<RecordingGangGuList*>(m_lists.value(className));
}

RecordingMeiGuList* FakeContainerParts::meiGuList(const QString& className) const
{
    return qobject_cast<RecordingMeiGuList*>(m_lists.value(className));
}
