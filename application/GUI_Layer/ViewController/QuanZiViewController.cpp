/*
 * Builds the community address from the endpoints' community host, followed by the class's fixed
 * path and query.
 */
#include "GUI_Layer/ViewController/QuanZiViewController.h"

#include "Platform/Endpoints.h"

QuanZiViewController::QuanZiViewController(const WebPageServices& services, QObject* parent)
    : WebContentViewController(services, parent)
{
}

QString QuanZiViewController::address() const
{
    return endpoints().communityHost() + QLatin1String(PathAndQuery);
}
