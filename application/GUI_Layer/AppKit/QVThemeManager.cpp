/*
 * Holds the process-wide theme and the set of class names that may react to it. setThemeType
 * stores the theme, posts the matching notification, then walks every top-level widget. The walk
 * recurses through widget children and asks each QVTableView to change. Each table checks the
 * response set itself through QVThemeUtility. The static helpers all forward to the one instance.
 */
#include "GUI_Layer/AppKit/QVThemeManager.h"

#include "GUI_Layer/AppKit/QVTableView.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"

#include <QApplication>
#include <QMetaObject>
#include <QWidget>

QVThemeManager& QVThemeManager::sharedInstance()
{
    // A function-local static is initialised once, thread-safely; the object is never deleted.
    static QVThemeManager* const instance = new QVThemeManager;
    return *instance;
}

quint64 QVThemeManager::currentThemeType()
{
    return sharedInstance().themeType();
}

void QVThemeManager::changeThemeToWhiteTheme()
{
    sharedInstance().setThemeType(White);
}

void QVThemeManager::changeThemeToBlackTheme()
{
    sharedInstance().setThemeType(Black);
}

void QVThemeManager::changeTheme(QWidget* view)
{
    if (!view)
        return;
    // qobject_cast also matches subclasses; the exact-class filter is applied later, inside the
    // table's changeTheme().
    if (auto* table = qobject_cast<QVTableView*>(view))
        table->changeTheme();
    // children() also holds non-widget objects, and only widgets are recursed into; a parent is
    // handled before its children.
    for (QObject* child : view->children()) {
        if (child->isWidgetType())
            changeTheme(static_cast<QWidget*>(child));
    }
}

void QVThemeManager::addClassToResponseSet(const QMetaObject& type)
{
    // Classes are stored as name strings, so registering the same class twice leaves one entry.
    sharedInstance().m_responseClasses.insert(QString::fromLatin1(type.className()));
}

void QVThemeManager::removeClassFromResponseSet(const QMetaObject& type)
{
    sharedInstance().m_responseClasses.remove(QString::fromLatin1(type.className()));
}

void QVThemeManager::setThemeType(quint64 themeType)
{
    // The second-login flag forces an unchanged theme to be announced and walked again; any
    // applied call clears it.
    if (themeType == m_themeType && !m_isSecondLogin)
        return;
    m_themeType = themeType;
    m_isSecondLogin = false;
    // The notification goes out before the walk, so listeners run before tables are recoloured.
    announce(themeType);
    walkTopLevelWidgets();
}

quint64 QVThemeManager::themeType() const
{
    return m_themeType;
}

bool QVThemeManager::isSecondLogin() const
{
    return m_isSecondLogin;
}

void QVThemeManager::setIsSecondLogin(bool isSecondLogin)
{
    m_isSecondLogin = isSecondLogin;
}

QSet<QString> QVThemeManager::responseClasses() const
{
    return m_responseClasses;
}

void QVThemeManager::setResponseClasses(const QSet<QString>& classNames)
{
    m_responseClasses = classNames;
}

void QVThemeManager::announce(quint64 themeType)
{
    if (themeType == Black)
        NotificationCenter::sharedInstance().post(AppNotification::QVThemeTypeBlackNotification);
    else if (themeType == White)
        NotificationCenter::sharedInstance().post(AppNotification::QVThemeTypeWhiteNotification);
}

void QVThemeManager::walkTopLevelWidgets()
{
    // With no application object there are no widgets to walk; the theme has still been stored and
    // announced.
    if (!qApp)
        return;
    for (QWidget* window : QApplication::topLevelWidgets())
        changeTheme(window);
}
