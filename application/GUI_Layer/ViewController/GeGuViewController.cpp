/*
 * Records each operation the main window sends in calls and answers the two key operations with
 * the fields the caller set. The constructor gives the small list table services that carry only
 * the notification centre.
 */
#include "GUI_Layer/ViewController/GeGuViewController.h"

#include "GUI_Layer/ViewController/ThumbnailTableViewController.h"
#include "Platform/KeyCodeTable.h"

#include <QKeyEvent>

GeGuViewController::GeGuViewController(QObject* parent, NotificationCenter* center)
    : QVBaseViewController(parent, center)
    , m_thumbnail(new ThumbnailTableViewController(QVTableServices{.notifications = center}, this))
{
}

bool GeGuViewController::keyDownInMainWindow(QKeyEvent* event)
{
    // A key with no entry in the code table is recorded with "-" in place of its number.
    const std::optional<quint16> code = KeyCodeTable::keyCode(Qt::Key(event->key()));
    calls.record(QStringLiteral("keyDownInMainWindow ") + (code ? QString::number(*code) : QStringLiteral("-")));
    return keyDownInMainWindowAnswer;
}

bool GeGuViewController::ESCKeyDown()
{
    calls.record(QStringLiteral("ESCKeyDown"));
    return escKeyDownAnswer;
}
