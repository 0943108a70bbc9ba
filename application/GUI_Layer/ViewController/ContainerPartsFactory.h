#pragma once

#include "GUI_Layer/AppKit/AppKitSubClass/QVTableServices.h"

#include <QStringList>

class FenshiGraphView;
class HangYeGeGuTableController;
class HuShenBaseTableViewController;
class KlineGraphView;
class MacDataService;
class QObject;
class QuanBuHangYeTableContoller;
class QString;
class QVSelfListController;

// Makes the lists and charts of the list containers. The program always uses this one, which
// makes the real classes over the given services (null members: the shared ones); tests hand
// the containers a subclass that makes doubles and charts over fakes.
class ContainerPartsFactory
{
public:
    explicit ContainerPartsFactory(const QVTableServices& services = {});
    virtual ~ContainerPartsFactory();
    ContainerPartsFactory(const ContainerPartsFactory&) = delete;
    ContainerPartsFactory& operator=(const ContainerPartsFactory&) = delete;

    // The list class of that name, owned by the parent; null for a name it does not know.
    virtual HuShenBaseTableViewController* createList(const QString& className, QObject* parent);
    // The self-stock or the recently-viewed table, owned by the parent; null for another name.
    virtual QVSelfListController* createSelfList(const QString& className, QObject* parent);
    // The two lists of a sector view: its sectors and the chosen sector's member stocks.
    virtual QuanBuHangYeTableContoller* createSectorList(QObject* parent);
    virtual HangYeGeGuTableController* createMemberList(QObject* parent);
    virtual FenshiGraphView* createFenshiGraphView();
    virtual KlineGraphView* createKlineGraphView();
    // The service the charts request through, which the containers take them off.
    virtual MacDataService& dataService();

    // The list classes createList knows, and those createSelfList knows.
    static QStringList listClassNames();
    static QStringList selfListClassNames();

private:
    QVTableServices m_services;
};
