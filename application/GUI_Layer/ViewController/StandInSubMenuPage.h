#pragma once

#include "GUI_Layer/AppKit/QVBaseViewController.h"
#include "Public/StandInCalls.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class QVButton;
class QVTabbarController;

// Stand-in support for the self-stock and market pages until their subsystem lands: a strip of
// sub-menu buttons over a page container holding one empty sub-page per button. A button's click
// shows its sub-page. keyDownFromSuper is recorded in `calls` and passed to the sub-page shown;
// refreshAllModules is recorded ("refreshAllModules") and passed to the sub-page shown.
// The view, the buttons and the container are made on first use of any of them.
class StandInSubMenuPage : public QVBaseViewController
{
    Q_OBJECT

public:
    StandInSubMenuPage(const QStringList& buttonTitles, QObject* parent, NotificationCenter* center);

    QVTabbarController* subPages();
    QVButton* subMenuButton(int index);
    // Marks the button selected and every other button of the strip not.
    void setSelectedItem(QVButton* button);
    void keyDownFromSuper(QKeyEvent* event) override;
    void refreshAllModules() override;

    StandInCalls calls;

protected:
    QWidget* loadView() override;
    // A real sub-page in place of the empty one at the index; the page becomes the container's.
    void setSubPage(int index, QVBaseViewController* page);

private:
    QStringList m_titles;
    QList<QPointer<QVButton>> m_buttons;
    QVTabbarController* m_subPages;
};
