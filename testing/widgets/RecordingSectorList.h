#pragma once

#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/QuanBuHangYeTableContoller.h"

#include "ListCallCounts.h"

#include <QList>
#include <QVariantList>

// A sector list double for the sector views and the sector container: a plain view that sends
// nothing, counting its appearances, disappearances, refreshes and keys. choose() tells its
// delegate of a sector through the real list's own call (so the market-direction flag follows
// the block id its view gave it); select() posts "theSelectRowDidChangedNotification" with any
// record, as a selected row would.
class RecordingSectorList : public QuanBuHangYeTableContoller, public ListCallCounts
{
    Q_OBJECT

public:
    using QuanBuHangYeTableContoller::QuanBuHangYeTableContoller;

    void viewDidLoad() override {}
    void viewDidAppear() override { ++appearances; }
    void viewDidDisappear() override { ++disappearances; }
    void refreshAllModules() override { ++refreshes; }
    void keyDownFromSuper(const QKeyEvent& event) override { recordKey(event); }

    // The sector as the one row of the page, chosen; an empty name leaves the row nameless.
    void choose(const QString& linkCode, const QString& name);
    void select(const QVariantList& record);

protected:
    QWidget* loadView() override;
};
