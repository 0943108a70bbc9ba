/*
 * Tells whether an object's runtime class name is in the theme manager's response set; a null
 * object never is.
 */
#include "GUI_Layer/AppKit/QVThemeUtility.h"

#include "GUI_Layer/AppKit/QVThemeManager.h"

#include <QMetaObject>
#include <QObject>

bool QVThemeUtility::shouldChangeTheme(const QObject* object)
{
    if (!object)
        return false;
    return QVThemeManager::sharedInstance().responseClasses().contains(
        QString::fromLatin1(object->metaObject()->className()));
}
