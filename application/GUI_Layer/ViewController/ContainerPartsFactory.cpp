/*
 * Builds the containers' lists and charts over one stored set of services. List classes are found
 * by name in a table built once, keyed by each class's meta-object name; createList walks it and
 * listClassNames reads it, so both agree on the names and their order. The self lists and sector
 * lists come from fixed classes, and the charts are made without a parent over members of the
 * stored services.
 */
#include "GUI_Layer/ViewController/ContainerPartsFactory.h"

#include "Deep_Layer/MacDataService.h"
#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/Drawing/KlineGraphView.h"
#include "GUI_Layer/ViewController/RecentlyTableViewController.h"
#include "GUI_Layer/ViewController/ZiXuanGuTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/基金/ETFTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/基金/HuShenClosedEndFundTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/基金/LOFTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/基金/ShangHaiClosedEndFundTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/基金/ShenZhenClosedEndFundTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/基金/StructuredFundTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/基金/T0TableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/ChuangYeBanTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/FengXianJingShiGuTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HangYeGeGuTableController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenAGuTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShiAGuTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/QuanBuHangYeTableContoller.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/ShenShiAGuTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenZhiShuTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/ZhongXiaoBanTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/指数/GuZhiQiHuoTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/指数/ZhongYaoZhiShuTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/港股/AllGangGuTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/港股/GangGuChuangYeTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/港股/GangGuZhuBanTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/美股/AllMeiGuTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/美股/WellKnowMGTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/美股/ZhongGaiGuTableViewController.h"
#include "Platform/InjectedOrShared.h"

#include <QList>
#include <QMetaObject>

#include <functional>
#include <utility>

namespace {

using ListMaker = std::function<HuShenBaseTableViewController*(const QVTableServices&, QObject*)>;

// staticMetaObject.className() is the name moc records for the class, the same string
// metaObject()->className() gives for its objects at run time.
template <typename List>
QString classNameOf()
{
    return QString::fromLatin1(List::staticMetaObject.className());
}

template <typename List>
std::pair<QString, ListMaker> listMaker()
{
    return {classNameOf<List>(),
            [](const QVTableServices& services, QObject* parent) { return new List(services, parent); }};
}

const QList<std::pair<QString, ListMaker>>& listMakers()
{
    // A function-local static, built on the first call and shared after; C++ runs that
    // initialisation once even when several threads reach it. Its order is the order
    // listClassNames gives, and for a repeated name createList takes the first entry.
    static const QList<std::pair<QString, ListMaker>> makers{
        listMaker<HuShenAGuTableViewController>(),
        listMaker<HuShiAGuTableViewController>(),
        listMaker<ShenShiAGuTableViewController>(),
        listMaker<ChuangYeBanTableViewController>(),
        listMaker<ZhongXiaoBanTableViewController>(),
        listMaker<FengXianJingShiGuTableViewController>(),
        listMaker<HuShenClosedEndFundTableViewController>(),
        listMaker<ShangHaiClosedEndFundTableViewController>(),
        listMaker<ShenZhenClosedEndFundTableViewController>(),
        listMaker<StructuredFundTableViewController>(),
        listMaker<ETFTableViewController>(),
        listMaker<LOFTableViewController>(),
        listMaker<T0TableViewController>(),
        listMaker<ZhongYaoZhiShuTableViewController>(),
        listMaker<HuShenZhiShuTableViewController>(),
        listMaker<GuZhiQiHuoTableViewController>(),
        listMaker<AllGangGuTableViewController>(),
        listMaker<GangGuZhuBanTableViewController>(),
        listMaker<GangGuChuangYeTableViewController>(),
        listMaker<AllMeiGuTableViewController>(),
        listMaker<ZhongGaiGuTableViewController>(),
        listMaker<WellKnowMGTableViewController>(),
    };
    return makers;
}

} // namespace

ContainerPartsFactory::ContainerPartsFactory(const QVTableServices& services)
    : m_services(services)
{
}

ContainerPartsFactory::~ContainerPartsFactory() = default;

HuShenBaseTableViewController* ContainerPartsFactory::createList(const QString& className, QObject* parent)
{
    // A linear search through the 22 entries; a name not in the table yields null, so the caller
    // must check.
    for (const auto& [name, make] : listMakers())
        if (name == className)
            return make(m_services, parent);
    return nullptr;
}

QVSelfListController* ContainerPartsFactory::createSelfList(const QString& className, QObject* parent)
{
    // Compares against the same meta-object names that selfListClassNames returns.
    if (className == classNameOf<ZiXuanGuTableViewController>())
        return new ZiXuanGuTableViewController(m_services, parent);
    if (className == classNameOf<RecentlyTableViewController>())
        return new RecentlyTableViewController(m_services, parent);
    return nullptr;
}

QuanBuHangYeTableContoller* ContainerPartsFactory::createSectorList(QObject* parent)
{
    return new QuanBuHangYeTableContoller(m_services, parent);
}

HangYeGeGuTableController* ContainerPartsFactory::createMemberList(QObject* parent)
{
    return new HangYeGeGuTableController(m_services, parent);
}

FenshiGraphView* ContainerPartsFactory::createFenshiGraphView()
{
    // Made with no parent, so the caller takes ownership; the service pointers pass as stored,
    // null ones included.
    return new FenshiGraphView(nullptr, m_services.dataService, m_services.selfStocks);
}

KlineGraphView* ContainerPartsFactory::createKlineGraphView()
{
    // Like the time-share chart, but with a null third argument and the timer service in fourth
    // place.
    return new KlineGraphView(nullptr, m_services.dataService, nullptr, m_services.timers, m_services.selfStocks);
}

MacDataService& ContainerPartsFactory::dataService()
{
    // Hands the stored pointer and the shared-instance getter to injectedOrShared and returns a
    // reference, so callers have no null to check.
    return injectedOrShared(m_services.dataService, &MacDataService::sharedInstance);
}

QStringList ContainerPartsFactory::listClassNames()
{
    QStringList names;
    // Copies the names in table order, one per createList entry.
    for (const auto& maker : listMakers())
        names.append(maker.first);
    return names;
}

QStringList ContainerPartsFactory::selfListClassNames()
{
    // In the order createSelfList tests them.
    return {classNameOf<ZiXuanGuTableViewController>(), classNameOf<RecentlyTableViewController>()};
}
