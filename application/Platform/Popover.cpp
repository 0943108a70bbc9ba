#include "Platform/Popover.h"

#include "Platform/ViewController.h"

#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Below the anchor and centred on it, or above it when there is no room below, then moved
// sideways and up as far as needed to lie inside the screen's available area.
QPoint placeInside(const QRect& available, const QSize& size, const QRect& anchor)
{
    QPoint place(anchor.center().x() - size.width() / 2, anchor.bottom() + 1);
    if (place.y() + size.height() - 1 > available.bottom() && anchor.top() - size.height() >= available.top())
        place.setY(anchor.top() - size.height());
    place.setX(qMax(available.left(), qMin(place.x(), available.right() - size.width() + 1)));
    place.setY(qMax(available.top(), qMin(place.y(), available.bottom() - size.height() + 1)));
    return place;
}

} // namespace

Popover::Popover(QObject* parent)
    : QObject(parent)
    , m_panel(new QWidget(nullptr, Qt::Popup))
{
    auto* layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    m_panel->installEventFilter(this);
}

// Nobody hears of a panel that goes with its popover.
Popover::~Popover()
{
    if (m_panel)
        m_panel->removeEventFilter(this);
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
    const QRect anchorArea(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    QScreen* screen = anchor->screen();
    const QPoint place = screen ? placeInside(screen->availableGeometry(), m_panel->size(), anchorArea)
                                : QPoint(anchorArea.center().x() - m_panel->width() / 2, anchorArea.bottom() + 1);
    // A popup has no frame: its geometry is all of it.
    m_panel->setGeometry(QRect(place, m_panel->size()));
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

// Escape closes the panel. It is claimed before the shortcuts are looked up, or an
// application-wide Escape of the window behind would take it and leave the panel open.
bool Popover::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_panel)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Hide)
        emit willClose();
    const bool key = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    if (key && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
        event->accept();
        if (event->type() == QEvent::KeyPress)
            close();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
