#include "Platform/ViewController.h"

#include "Platform/InWindowHiding.h"

#include <QEvent>
#include <QWidget>

ViewController::ViewController(QObject* parent)
    : QObject(parent)
{
}

ViewController::~ViewController()
{
    release();
}

QWidget* ViewController::view()
{
    if (!m_view && !m_didLoad)
        adopt(loadView(), ViewOwnership::Owned);
    if (!m_didLoad) {
        m_didLoad = true;
        viewDidLoad();
    }
    return m_view;
}

void ViewController::setView(QWidget* view, ViewOwnership ownership)
{
    if (view == m_view)
        return;
    release();
    adopt(view, ownership);
}

bool ViewController::isViewLoaded() const
{
    return !m_view.isNull();
}

void ViewController::closeWindow()
{
    if (m_view && m_view->parentWidget())
        m_view->window()->close();
}

QWidget* ViewController::loadView()
{
    return new QWidget;
}

// A view hidden in its window has already left: showing or hiding its window changes nothing
// for it, and uncovering it brings it back.
bool ViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view)
        return QObject::eventFilter(watched, event);
    const bool shownOrHidden = event->type() == QEvent::Show || event->type() == QEvent::Hide;
    if (shownOrHidden && !event->spontaneous() && !InWindowHiding::isHidden(m_view)) {
        if (event->type() == QEvent::Show)
            viewDidAppear();
        else
            viewDidDisappear();
    } else if (InWindowHiding::isChange(event) && m_view->isVisible()) {
        if (InWindowHiding::isHidden(m_view))
            viewDidDisappear();
        else
            viewDidAppear();
    }
    return QObject::eventFilter(watched, event);
}

void ViewController::adopt(QWidget* view, ViewOwnership ownership)
{
    m_view = view;
    m_ownsView = ownership == ViewOwnership::Owned;
    if (view)
        view->installEventFilter(this);
}

void ViewController::release()
{
    if (!m_view)
        return;
    m_view->removeEventFilter(this);
    if (m_ownsView)
        delete m_view.data();
    m_view = nullptr;
}
