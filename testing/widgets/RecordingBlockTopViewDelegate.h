#pragma once

#include "GUI_Layer/ViewController/个股控制器/盘口数据/指数/BlockTopViewDidGetDataDelegate.h"

#include <QList>
#include <QObject>

#include <functional>

// The sector page's side of the sector panel for tests: records each link code and name it is
// told, and runs the optional hook at each call (to see what had happened by then).
class RecordingBlockTopViewDelegate : public QObject, public BlockTopViewDidGetDataDelegate
{
    Q_OBJECT

public:
    struct Call
    {
        QString linkCode;
        QString stockName;
    };

    void getBlockTopViewDataWithLinkCode(const QString& linkCode, const QString& stockName) override;

    QList<Call> calls;
    std::function<void()> whenCalled;
};
