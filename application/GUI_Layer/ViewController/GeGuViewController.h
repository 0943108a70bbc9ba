#pragma once

#include "GUI_Layer/AppKit/QVBaseViewController.h"
#include "Public/StandInCalls.h"

class ThumbnailTableViewController;

// Stand-in until the single-stock page lands: an empty page with its small list; records
// "refreshAllModules" in `calls`.
class GeGuViewController : public QVBaseViewController
{
    Q_OBJECT

public:
    explicit GeGuViewController(QObject* parent = nullptr, NotificationCenter* center = nullptr);

    ThumbnailTableViewController* thumbnailTableViewController() const { return m_thumbnail; }
    void refreshAllModules() override { calls.record(QStringLiteral("refreshAllModules")); }

    StandInCalls calls;

private:
    ThumbnailTableViewController* m_thumbnail;
};
