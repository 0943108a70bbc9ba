#include "GUI_Layer/ViewController/ZiXuanGuViewController.h"

ZiXuanGuViewController::ZiXuanGuViewController(QObject* parent, NotificationCenter* center)
    : StandInSubMenuPage({QStringLiteral("自选股"), QStringLiteral("最近浏览")}, parent, center)
{
}
