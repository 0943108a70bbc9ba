#pragma once

#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenBaseTableViewController.h"

#include "ListCallCounts.h"

#include <QList>

// A list double for the list containers: it stands for a list class (standsFor), shows a plain
// view, sends nothing, and counts its appearances, disappearances, refreshes and keys. The
// container's block reaches it through setRefreshRightViewBlock of the real list base;
// select() hands a record to that block as a selected row would.
class RecordingMarketList : public HuShenBaseTableViewController, public ListCallCounts
{
    Q_OBJECT

public:
    RecordingMarketList(const QString& standsFor, const QVTableServices& services, QObject* parent = nullptr);

    const QString& standsFor() const { return m_standsFor; }

    void viewDidLoad() override {}
    void viewDidAppear() override { ++appearances; }
    void viewDidDisappear() override { ++disappearances; }
    void refreshAllModules() override { ++refreshes; }
    void keyDownFromSuper(const QKeyEvent& event) override { recordKey(event); }

    // False when the list holds no block.
    bool select(const QVariantList& record) const;

protected:
    QWidget* loadView() override;

private:
    QString m_standsFor;
};
