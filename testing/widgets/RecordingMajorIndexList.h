#pragma once

#include "GUI_Layer/ViewController/个股控制器/盘口数据/港股指数/GangGuZhiShuRightBottomViewController.h"

#include <QStringList>

// The major-index list double of the HK and major-index page: a plain view that asks for
// nothing and has no life of its own on screen. It writes "list <call>" lines into a shared log
// for every call by which a container could point it at a stock or stop it (initObjects,
// requestForMyTable, refreshAllModules, order, deleteOrder) and for both themes.
class RecordingMajorIndexList : public GangGuZhiShuRightBottomViewController
{
    Q_OBJECT

public:
    explicit RecordingMajorIndexList(QStringList* log);

    void viewDidLoad() override {}
    void viewDidAppear() override {}
    void viewDidDisappear() override {}
    void initObjects() override { note(QStringLiteral("initObjects")); }
    void requestForMyTable() override { note(QStringLiteral("requestForMyTable")); }
    void refreshAllModules() override { note(QStringLiteral("refreshAllModules")); }
    void order() override { note(QStringLiteral("order")); }
    void deleteOrder() override { note(QStringLiteral("deleteOrder")); }
    void resetThemeToWhite() override { note(QStringLiteral("resetThemeToWhite")); }
    void resetThemeToBlack() override { note(QStringLiteral("resetThemeToBlack")); }

protected:
    QWidget* loadView() override;

private:
    void note(const QString& call) { m_log->append(QStringLiteral("list ") + call); }

    QStringList* m_log;
};
