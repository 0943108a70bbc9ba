#pragma once

#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HangYeGeGuTableController.h"

#include "ListCallCounts.h"

#include <QList>
#include <QVariant>
#include <QVariantList>

// A member-stock list double for the sector views and the sector container: a plain view that
// sends nothing. It records, in order, the three calls by which a sector view hands it a sector
// (setBlockName, setIsDPFX, requestForHangYeGeGuWithLinkCode), counts appearances,
// disappearances, refreshes and keys, and reports isFocus as the test sets `focus`.
// announceFirstRow() posts "BanKuaiSwitchInQBHYTableNotification" and select()
// "theSelectRowDidChangedNotification" with any record, as the list does after a new sector's
// first page and on a selected row.
class RecordingMemberList : public HangYeGeGuTableController, public ListCallCounts
{
    Q_OBJECT

public:
    struct Call
    {
        QString operation;
        QVariant argument;

        bool operator==(const Call&) const = default;
    };

    using HangYeGeGuTableController::HangYeGeGuTableController;

    void viewDidLoad() override {}
    void viewDidAppear() override { ++appearances; }
    void viewDidDisappear() override { ++disappearances; }
    void refreshAllModules() override { ++refreshes; }
    void keyDownFromSuper(const QKeyEvent& event) override { recordKey(event); }
    void setBlockName(const QString& name) override;
    void setIsDPFX(bool value) override;
    void requestForHangYeGeGuWithLinkCode(const QString& linkCode) override;
    bool isFocus() const override { return focus; }

    void announceFirstRow(const QVariantList& record);
    void select(const QVariantList& record);

    QList<Call> calls;
    bool focus = false;

protected:
    QWidget* loadView() override;
};
