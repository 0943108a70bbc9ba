#include "GUI_Layer/ViewController/HuShenViewController.h"

#include "GUI_Layer/ViewController/BanKuaiReDianContainerController.h"
#include "GUI_Layer/ViewController/GuZhiContainerController.h"
#include "GUI_Layer/ViewController/HuShenAStockContainerController.h"

HuShenViewController::HuShenViewController(QObject* parent, NotificationCenter* center)
    : StandInSubMenuPage({QStringLiteral("沪深"), QStringLiteral("板块热点"), QStringLiteral("股指"),
                          QStringLiteral("港股"), QStringLiteral("美股")},
                         parent, center)
{
    setSubPage(0, new HuShenAStockContainerController(nullptr, center));
    setSubPage(1, new BanKuaiReDianContainerController(nullptr, center));
    setSubPage(2, new GuZhiContainerController(nullptr, center));
}
