#pragma once

#include "GUI_Layer/AppKit/QVBaseViewController.h"
#include "Public/StandInCalls.h"

// Stand-in until the single-stock page lands: the small list beside its charts; records
// "refreshAllModules" in `calls`.
class ThumbnailTableViewController : public QVBaseViewController
{
    Q_OBJECT

public:
    using QVBaseViewController::QVBaseViewController;

    void refreshAllModules() override { calls.record(QStringLiteral("refreshAllModules")); }

    StandInCalls calls;
};
