#pragma once

#include "GUI_Layer/ViewController/RecentlyStockContainerController.h"
#include "GUI_Layer/ViewController/SelfStockContainerController.h"
#include "GUI_Layer/ViewController/ZiXuanGuViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVSelfListController.h"
#include "Platform/NotificationCenter.h"

#include "FakeContainerParts.h"
#include "SelfListFixture.h"

#include <QSet>

// A list selection record as the self-stock and recently-viewed tables post it, with a full
// title record.
inline QVariantList selfListRecord(const QString& code, const QString& market,
                                   const QString& name = QStringLiteral("股票"))
{
    return {code, market, QStringLiteral("SingleStock"), QVariantList{name, code, 10.5, 5.0, 0.5, market}};
}

// The writes of the self-stock containers' charts in short form (FakeDataService::shortForms):
// their curves and snapshots under 111, 112, 222 and 224 and their push cancels and orders.
inline QStringList selfChartWrites(const FakeDataService& service)
{
    static const QSet<QString> instances{QStringLiteral("111"), QStringLiteral("112"), QStringLiteral("222"),
                                         QStringLiteral("224"), QStringLiteral("20010"), QStringLiteral("20011")};
    QStringList found;
    for (const QString& form : service.shortForms())
        if (instances.contains(form.section(u'&', 1, 1).section(u'=', 1)))
            found.append(form);
    return found;
}

// The self-stock page over the real containers, tables and charts on FakeContainerParts (its
// data service, push pool, timers and self-stock list), on a centre of its own, loaded and
// shown offscreen with those self stocks and recently viewed stocks.
struct SelfStockPage
{
    explicit SelfStockPage(const QStringList& selfStocks = {}, const QList<QVariantMap>& recent = {})
        : parts(&center)
        , page(nullptr, &center, &parts)
    {
        parts.selfStock.setSelfStocks(selfStocks);
        parts.selfStock.setRecentStocks(recent);
        page.view()->show();
    }

    SelfStockContainerController& selfStocks() { return *page.selfStockContainerController(); }
    RecentlyStockContainerController& recently() { return *page.recentlyStockContainerController(); }
    QVTabbarController& tabs() { return *page.ziXuanTabbarController(); }
    // A row selected in the container's table, as the table posts it.
    void select(SelfListContainerController& container, const QVariant& object)
    {
        center.post(container.traits().notificationName, object);
    }
    // Answers the data requests written since `from` with rows of the keys.
    void answer(const QStringList& keys, qsizetype from = 0)
    {
        answerDataRequests(parts.service, selfRows(keys), from);
    }

    NotificationCenter center;
    FakeContainerParts parts;
    ZiXuanGuViewController page;
};

// A recently viewed stock as the store hands it out.
inline QVariantMap recentEntry(const QString& stockKey)
{
    return {{QStringLiteral("StockCode"), stockKey.mid(4)}, {QStringLiteral("Market"), stockKey.left(4)}};
}
