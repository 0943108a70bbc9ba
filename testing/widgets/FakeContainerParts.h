#pragma once

#include "GUI_Layer/ViewController/ContainerPartsFactory.h"

#include "FakeDataService.h"
#include "FakeQuoteLoginService.h"
#include "FakeTimerFactory.h"
#include "OpenModalRunner.h"
#include "RecordingSelfStock.h"

#include "Deep_Layer/SubscribeDataPool.h"

#include <QHash>
#include <QPointer>

class HuShenBaseTableViewController;
class NotificationCenter;
class RecordingGangGuList;
class RecordingMarketList;
class RecordingMeiGuList;
class RecordingMemberList;
class RecordingSectorList;

// The parts of a list container under test: list doubles (RecordingMarketList, and
// RecordingIndexList for the index lists, RecordingGangGuList and RecordingMeiGuList for the
// Hong Kong and US lists) for every list class the real factory knows, and the
// real charts over a FakeDataService, login, timers, self-stock list and modal run, whose record
// shows the charts' requests and removals. The sector views get sector and member list doubles
// (RecordingSectorList, RecordingMemberList). The self-stock and recently-viewed tables are the
// real ones over the same fakes, a push pool on the data service and the self-stock list. The
// lists post on the given centre (null: the shared one).
class FakeContainerParts final : public ContainerPartsFactory
{
public:
    explicit FakeContainerParts(NotificationCenter* center = nullptr);
    ~FakeContainerParts() override;

    HuShenBaseTableViewController* createList(const QString& className, QObject* parent) override;
    QuanBuHangYeTableContoller* createSectorList(QObject* parent) override;
    HangYeGeGuTableController* createMemberList(QObject* parent) override;
    FenshiGraphView* createFenshiGraphView() override;
    KlineGraphView* createKlineGraphView() override;
    MacDataService& dataService() override { return service; }

    // Whether a curve of the stock that arrives under the instance now, after the container has
    // left, reaches no chart: with the record cleared first, nothing is written (no subscription).
    bool lateCurveWritesNothing(long instance, const QByteArray& stockKey);

    // The double made for the class; null before the container made it (or for a double of
    // another kind).
    RecordingMarketList* list(const QString& className) const;
    RecordingGangGuList* gangGuList(const QString& className) const;
    RecordingMeiGuList* meiGuList(const QString& className) const;
    int listsMade() const { return int(m_lists.size()); }
    // The sector and member list doubles, in making order.
    const QList<QPointer<RecordingSectorList>>& sectorLists() const { return m_sectorLists; }
    const QList<QPointer<RecordingMemberList>>& memberLists() const { return m_memberLists; }

    FakeDataService service;
    SubscribeDataPool pool{&service};
    FakeQuoteLoginService login;
    FakeTimerFactory timers;
    RecordingSelfStock selfStock;
    OpenModalRunner modalRunner;

private:
    QVTableServices listServices();

    NotificationCenter* m_center;
    QHash<QString, QPointer<HuShenBaseTableViewController>> m_lists;
    QList<QPointer<RecordingSectorList>> m_sectorLists;
    QList<QPointer<RecordingMemberList>> m_memberLists;
};
