/*
 * A button that builds a fresh menu from its QAction entries on each left-button release and pops
 * it up just below itself. The menu is parented to the button and deletes itself once hidden, so
 * the QPointer behind poppedUpMenu turns null after it closes.
 */
#include "GUI_Layer/AppKit/QVMenuButton.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>

QVMenuButton::QVMenuButton(QWidget* parent)
    : QPushButton(parent)
{
}

QVariantList QVMenuButton::menus() const
{
    return m_menus;
}

void QVMenuButton::setMenus(const QVariantList& menus)
{
    m_menus = menus;
}

QMenu* QVMenuButton::poppedUpMenu() const
{
    return m_poppedUpMenu;
}

void QVMenuButton::mouseReleaseEvent(QMouseEvent* event)
{
    QPushButton::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        popUpMenu();
}

void QVMenuButton::popUpMenu()
{
    QList<QAction*> actions;
    for (const QVariant& entry : m_menus) {
        // value<QAction*> gives null for entries holding other types, and those are skipped.
        if (auto* action = entry.value<QAction*>())
            actions.append(action);
    }
    if (actions.isEmpty())
        return;
    auto* menu = new QMenu(this);
    menu->addActions(actions);
    // deleteLater rather than delete because the menu is still inside its hide handling; the
    // actions are not owned by the menu and outlive it.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    m_poppedUpMenu = menu;
    // One pixel in from the left edge and four below the bottom edge, mapped to screen
    // coordinates.
    menu->popup(mapToGlobal(QPoint(1, height() + 4)));
}
