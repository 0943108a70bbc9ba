#include "FakeContainerParts.h"

#include "RecordingMarketList.h"

#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/Drawing/KlineGraphView.h"

FakeContainerParts::FakeContainerParts()
    : ContainerPartsFactory(QVTableServices{.dataService = &service, .timers = &timers})
{
}

FakeContainerParts::~FakeContainerParts() = default;

HuShenBaseTableViewController* FakeContainerParts::createList(const QString& className, QObject* parent)
{
    if (!listClassNames().contains(className))
        return nullptr;
    auto* list = new RecordingMarketList(className, QVTableServices{.dataService = &service, .timers = &timers}, parent);
    m_lists.insert(className, list);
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
    return m_lists.value(className);
}
