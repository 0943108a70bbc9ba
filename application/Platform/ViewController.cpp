#include "Platform/ViewController.h"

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

bool ViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && !event->spontaneous()) {
        if (event->type() == QEvent::Show)
            viewDidAppear();
        else if (event->type() == QEvent::Hide)
            viewDidDisappear();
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
