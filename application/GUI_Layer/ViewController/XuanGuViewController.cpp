/*
 * Gives the stock-picking page its address: the endpoints' stock-picking host followed by the
 * fixed path and query.
 */
#include "GUI_Layer/ViewController/XuanGuViewController.h"

#include "Platform/Endpoints.h"

XuanGuViewController::XuanGuViewController(const WebPageServices& services, QObject* parent)
    : WebContentViewController(services, parent)
{
}

QString XuanGuViewController::address() const
{
    return endpoints().stockPickingHost() + QLatin1String(PathAndQuery);
}
