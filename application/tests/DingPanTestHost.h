#pragma once

#include "GUI_Layer/AppKit/AppKitSubClass/QVListTable.h"
#include "GUI_Layer/ViewController/DingPanAssistantTableViewController.h"
#include "GUI_Layer/ViewController/DingPanZhuShouViewController.h"

#include <QList>
#include <QVariantMap>

// Plays the single-stock page's part towards the monitoring assistant: it takes the row
// switches, steps the current list like the page's wheel, and clears a list's selection the
// way the page does when its small list takes the choice.
struct DingPanTestHost
{
    explicit DingPanTestHost(DingPanZhuShouViewController& assistant)
        : assistant(assistant)
    {
        assistant.setRowSwitchCallBack([this](const QVariantMap& stock) { switches.append(stock); });
    }

    void step(qint64 delta)
    {
        if (DingPanAssistantTableViewController* list = assistant.currentList())
            list->geGuPageSwitchWithDelta(delta);
    }

    static void clearSelection(DingPanAssistantTableViewController& list)
    {
        list.setSelectedRowIndexs(std::nullopt);
        list.setIsCurrentListOfSuperController(false);
        if (list.myTable())
            list.myTable()->deselectAll();
    }

    DingPanZhuShouViewController& assistant;
    QList<QVariantMap> switches;
};
