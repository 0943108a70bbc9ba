/*
 * Keeps a list of page controllers, held by QPointer, and shows the selected page's view inside
 * this controller's own view. Selecting removes the view now shown, records the old index in
 * m_lastIndex, then parents the new page's view to the host at full size. The event filter keeps
 * that view sized to the host. m_selectedViewController, not the index, names what is on screen,
 * since the list may be replaced while a page is shown.
 */
#include "GUI_Layer/AppKit/QVTabbarController.h"

#include <QEvent>
#include <QWidget>

QVTabbarController::QVTabbarController(QObject* parent, NotificationCenter* center)
    : QVBaseViewController(parent, center)
{
}

QList<ViewController*> QVTabbarController::viewControllers() const
{
    QList<ViewController*> pages;
    // A destroyed page comes back as a null entry, so indexes keep their positions.
    for (const QPointer<ViewController>& page : m_pages)
        pages.append(page.data());
    return pages;
}

void QVTabbarController::setViewControllers(const QList<ViewController*>& pages)
{
    // The selection resets only when the old list was empty; otherwise the index carries over,
    // even past the end of a shorter new list.
    if (m_pages.isEmpty())
        m_selectedIndex = NoSelection;
    m_pages.clear();
    for (ViewController* page : pages) {
        // Null pages are stored as null entries; a page that already has a parent keeps it.
        if (page && !page->parent())
            page->setParent(this);
        m_pages.append(page);
    }
}

quint64 QVTabbarController::selectedIndex() const
{
    return m_selectedIndex;
}

void QVTabbarController::setSelectedIndex(quint64 index)
{
    // NoSelection is never below the page count, so it can't be chosen here.
    if (index == m_selectedIndex || index >= quint64(m_pages.size()))
        return;
    // Without a valid previous selection, lastIndex keeps its value; the first select of 0 from
    // NoSelection leaves lastIndex at 0.
    if (m_selectedIndex < quint64(m_pages.size())) {
        removeShownPage();
        m_lastIndex = qint64(m_selectedIndex);
    }
    m_selectedIndex = index;
    // pageAt gives null for a destroyed page; showPage then records null and shows nothing.
    showPage(pageAt(index));
}

ViewController* QVTabbarController::selectedViewController() const
{
    return m_selectedViewController;
}

qint64 QVTabbarController::lastIndex() const
{
    return m_lastIndex;
}

void QVTabbarController::setLastIndex(qint64 index)
{
    m_lastIndex = index;
}

qint64 QVTabbarController::selectedID() const
{
    return m_selectedID;
}

void QVTabbarController::setSelectedID(qint64 id)
{
    m_selectedID = id;
}

void QVTabbarController::refreshViewControllers()
{
    // dynamic_cast yields null when the index is out of range or the page is not a
    // QVBaseViewController, and then nothing is refreshed.
    if (auto* page = dynamic_cast<QVBaseViewController*>(pageAt(m_selectedIndex)))
        page->refreshAllModules();
}

ViewController* QVTabbarController::pageAt(quint64 index) const
{
    // Bounds-checked, so NoSelection or an index past a shortened list yields null.
    return index < quint64(m_pages.size()) ? m_pages[qsizetype(index)].data() : nullptr;
}

// Takes out the view actually shown: after the list was replaced, the page now at
// the selected index may not be the one on screen.
void QVTabbarController::removeShownPage()
{
    // Only a loaded view is touched, so taking a page out never makes it build its view.
    if (!m_selectedViewController || !m_selectedViewController->isViewLoaded())
        return;
    QWidget* shown = m_selectedViewController->view();
    shown->hide();
    // Hidden and unparented rather than deleted, so the page's view and its state remain for a
    // later selection.
    shown->setParent(nullptr);
}

void QVTabbarController::showPage(ViewController* page)
{
    m_selectedViewController = page;
    // The selection is recorded even when no host or view exists to show it.
    QWidget* host = view();
    if (!page || !host)
        return;
    QWidget* shown = page->view();
    if (!shown)
        return;
    // Sized to the host's rect at the moment it is attached; later resizes arrive through
    // eventFilter.
    shown->setParent(host);
    shown->setGeometry(host->rect());
    shown->show();
}

// The host is this controller's own view, whose events it already watches.
bool QVTabbarController::eventFilter(QObject* watched, QEvent* event)
{
    // Acts only on a resize of the host view, and only when the shown page's view exists; the base
    // filter still gets every event.
    if (event->type() == QEvent::Resize && isViewLoaded() && watched == view() && m_selectedViewController
        && m_selectedViewController->isViewLoaded())
        m_selectedViewController->view()->setGeometry(view()->rect());
    return QVBaseViewController::eventFilter(watched, event);
}
