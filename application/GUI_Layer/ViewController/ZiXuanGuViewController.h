#pragma once

#include "GUI_Layer/ViewController/StandInSubMenuPage.h"

// Stand-in until the self-stock pages land: sub-page 0 the self-stock list, 1 the recently
// viewed list, with their two sub-menu buttons.
class ZiXuanGuViewController : public StandInSubMenuPage
{
    Q_OBJECT

public:
    explicit ZiXuanGuViewController(QObject* parent = nullptr, NotificationCenter* center = nullptr);

    QVTabbarController* ziXuanTabbarController() { return subPages(); }
    QVButton* ziXuanStock() { return subMenuButton(0); }
    QVButton* recentlyStock() { return subMenuButton(1); }
};
