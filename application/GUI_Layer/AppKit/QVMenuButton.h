#pragma once

#include <QPointer>
#include <QPushButton>
#include <QVariantList>

class QMenu;

// A button that, once pressed and released, pops up a menu of the actions it holds
// just below its lower-left corner. Entries of menus() that are not QAction
// pointers are skipped; with no action the press only sends the button's signals.
class QVMenuButton : public QPushButton
{
    Q_OBJECT

public:
    explicit QVMenuButton(QWidget* parent = nullptr);

    QVariantList menus() const;
    void setMenus(const QVariantList& menus);
    // The menu popped up by the last press while it is open, else null.
    QMenu* poppedUpMenu() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void popUpMenu();

    QVariantList m_menus;
    QPointer<QMenu> m_poppedUpMenu;
};
