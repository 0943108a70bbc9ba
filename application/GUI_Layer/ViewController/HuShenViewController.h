#pragma once

#include "GUI_Layer/ViewController/StandInSubMenuPage.h"

// Stand-in until the market overview lands: sub-pages 0 A shares and funds and 2 indices and
// index futures (the real containers), 1 sector hot spots, 3 Hong Kong stocks, 4 US stocks
// (empty), with their sub-menu buttons.
class HuShenViewController : public StandInSubMenuPage
{
    Q_OBJECT

public:
    explicit HuShenViewController(QObject* parent = nullptr, NotificationCenter* center = nullptr);

    QVTabbarController* huShenTabbarController() { return subPages(); }
    QVButton* huShenBtn() { return subMenuButton(0); }
    QVButton* banKuaiReDianBtn() { return subMenuButton(1); }
    QVButton* guZhiBtn() { return subMenuButton(2); }
    QVButton* gangGuStockBtn() { return subMenuButton(3); }
    QVButton* meiGuStockBtn() { return subMenuButton(4); }
};
