#pragma once

#include "FakeDataService.h"
#include "RecordingSelfStock.h"
#include "TemporaryDocuments.h"

#include "Deep_Layer/SubscribeDataPool.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/RightTopPanelModel.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/RightTopViewController.h"
#include "Platform/NotificationCenter.h"
#include "Public/CustomInfo.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

// What a top panel under test runs on: a fake data service with a real pool over it, a centre
// of its own, a recording self-stock store and a maker build unless another customisation is
// given.
struct TopPanelServices
{
    // A broker build when `broker`, with the customisation flags.
    explicit TopPanelServices(bool broker = false, const QVariantMap& flags = {});

    RightTopPanelModel::Services data() { return {&service, &pool, &center}; }
    RightTopViewController::Services panelServices(const CustomInfo* info = nullptr)
    {
        return {&selfStock, info ? info : customInfo.get()};
    }
    // The texts written under the instance, in order.
    QStringList textsUnder(long instance) const;
    // The page container's order on a change of stock: cancel the pushes, drop the panel from
    // the data service, reset it, then ask for the new stock.
    void switchTo(RightTopViewController& panel, const std::function<void()>& reset, const QString& code,
                  const QString& market);

    TemporaryDocuments documents;
    QTemporaryDir dir;
    std::unique_ptr<CustomInfo> customInfo;
    FakeDataService service;
    SubscribeDataPool pool{&service};
    NotificationCenter center;
    RecordingSelfStock selfStock;
};
