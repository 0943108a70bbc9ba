#include "GUI_Layer/ViewController/GeGuViewController.h"

#include "GUI_Layer/ViewController/ThumbnailTableViewController.h"

GeGuViewController::GeGuViewController(QObject* parent, NotificationCenter* center)
    : QVBaseViewController(parent, center)
    , m_thumbnail(new ThumbnailTableViewController(this, center))
{
}
