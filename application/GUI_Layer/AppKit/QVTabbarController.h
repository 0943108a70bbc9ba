#pragma once

#include "GUI_Layer/AppKit/QVBaseViewController.h"

#include <QList>
#include <QPointer>

// Shows one page of a list of pages inside a host view lent by its owner, and
// remembers the page shown before. It has no bar of its own: the owner selects pages
// by index. A page's view is a child of the host only while the page is shown, sized
// to the host and following it; hidden pages stay alive with their state.
//
// Use: setView(host) (lent), setViewControllers(pages), setSelectedIndex(first).
// Pages without a QObject parent become the container's children; pages with one
// stay their parent's.
class QVTabbarController : public QVBaseViewController
{
    Q_OBJECT

public:
    static constexpr quint64 NoSelection = ~quint64(0);

    explicit QVTabbarController(QObject* parent = nullptr, NotificationCenter* center = nullptr);

    QList<ViewController*> viewControllers() const;
    // Shows, hides and selects nothing. Replacing a non-empty list keeps the
    // selected index and the page shown.
    void setViewControllers(const QList<ViewController*>& pages);

    quint64 selectedIndex() const;
    // Nothing when the index is the selected one or not below the page count.
    void setSelectedIndex(quint64 index);
    ViewController* selectedViewController() const;
    qint64 lastIndex() const;
    void setLastIndex(qint64 index);
    qint64 selectedID() const;
    void setSelectedID(qint64 id);

    // refreshAllModules() on the shown page, when it is a QVBaseViewController.
    void refreshViewControllers();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ViewController* pageAt(quint64 index) const;
    void removeShownPage();
    void showPage(ViewController* page);

    QList<QPointer<ViewController>> m_pages;
    QPointer<ViewController> m_selectedViewController;
    quint64 m_selectedIndex = NoSelection;
    qint64 m_lastIndex = 0;
    qint64 m_selectedID = 0;
};
