#include "Platform/Popover.h"

#include "Platform/ViewController.h"

#include <QVBoxLayout>
#include <QWidget>

Popover::Popover(QObject* parent)
    : QObject(parent)
    , m_panel(new QWidget(nullptr, Qt::Popup))
{
    auto* layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
}

Popover::~Popover()
{
    // The content's view stays with its controller.
    if (m_content && m_content->isViewLoaded() && m_panel)
        m_content->view()->setParent(nullptr);
    delete m_panel;
}

void Popover::setContentViewController(ViewController* content)
{
    if (m_content && m_content->isViewLoaded() && m_content->view()->parentWidget() == m_panel) {
        m_content->view()->hide();
        m_content->view()->setParent(nullptr);
    }
    m_content = content;
}

void Popover::showRelativeTo(QWidget* anchor)
{
    if (!m_content || !anchor)
        return;
    QWidget* view = m_content->view();
    if (view->parentWidget() != m_panel) {
        view->setParent(m_panel);
        m_panel->layout()->addWidget(view);
        view->show();
    }
    m_panel->adjustSize();
    const QPoint below = anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height()));
    m_panel->move(below.x() - m_panel->width() / 2, below.y());
    m_panel->show();
}

bool Popover::isShown() const
{
    return m_panel && m_panel->isVisible();
}

void Popover::close()
{
    if (m_panel)
        m_panel->hide();
}
