/*
 * Shows six fixed titles as a sub-menu; a click, routed through tableViewClicked, shows the
 * progress indicator and posts the switch notification on the injected or shared centre.
 */
#include "GUI_Layer/ViewController/HuShenAStockSubMenuViewController.h"

#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"

const QStringList& HuShenAStockSubMenuViewController::titles()
{
    static const QStringList list{QStringLiteral("沪深A股"), QStringLiteral("沪市A股"), QStringLiteral("深市A股"),
                                  QStringLiteral("中小板"),  QStringLiteral("创业板"),  QStringLiteral("风险警示股")};
    return list;
}

HuShenAStockSubMenuViewController::HuShenAStockSubMenuViewController(NotificationCenter* center, QObject* parent)
    : QVSubMenuViewController(parent)
    , m_center(center ? center : &NotificationCenter::sharedInstance())
{
}

void HuShenAStockSubMenuViewController::viewDidLoad()
{
    setSubMenuItemsArray(titles());
}

void HuShenAStockSubMenuViewController::tableViewClicked()
{
    subMenuItemSelected();
}

void HuShenAStockSubMenuViewController::subMenuItemSelected()
{
    showProgressIndicator();
    // The object is the selected row as decimal text, for example "3" for 中小板.
    m_center->post(QString(AppNotification::SwitchHuSheAGuSubTableNotification), QString::number(selectedRow()));
}
