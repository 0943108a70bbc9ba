/*
 * Builds the frameless, translucent top-level shell of a trade window. The constructor lays a
 * JYThemeFrame over the whole window, setContentView swaps the widget inside that frame's layout,
 * and the title and colour setters pass straight through to the frame. Each resize cuts a rounded
 * mask, so the window's shape follows the frame's outline.
 */
#include "Trade/GUI_Layer/Base/JYBaseWindow.h"

#include "Trade/GUI_Layer/Base/JYThemeFrame.h"

#include <QPainterPath>
#include <QRegion>
#include <QVBoxLayout>

JYBaseWindow::JYBaseWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_frame(new JYThemeFrame(this))
{
    // Lets the areas the frame leaves unpainted stay clear instead of showing the window's own
    // fill.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    // Zero margins let the frame cover the window edge to edge, so the frame's rect and the mask's
    // rect are the same.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
}

void JYBaseWindow::setContentView(QWidget* view)
{
    // Passing the view already shown returns early; going on would delete the very view about to
    // be added.
    if (view == m_contentView)
        return;
    // The QPointer reads null if the old view was already destroyed elsewhere, and deleting null
    // does nothing; a null argument just removes the current view and adds none.
    delete m_contentView.data();
    m_contentView = view;
    if (view)
        m_frame->layout()->addWidget(view);
}

void JYBaseWindow::setTitle(const QString& title)
{
    m_frame->setTitleString(title);
}

QColor JYBaseWindow::titleBarColor() const
{
    return m_frame->titleBarColor();
}

void JYBaseWindow::setTitleBarColor(const QColor& color)
{
    m_frame->setTitleBarColor(color);
}

QColor JYBaseWindow::titleColor() const
{
    return m_frame->titleColor();
}

void JYBaseWindow::setTitleColor(const QColor& color)
{
    m_frame->setTitleColor(color);
}

QFont JYBaseWindow::titleFont() const
{
    return m_frame->titleFont();
}

void JYBaseWindow::setTitleFont(const QFont& font)
{
    m_frame->setTitleFont(font);
}

// The frame rounds what it paints; the mask rounds the content view's corners too.
void JYBaseWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), JYThemeFrame::CornerRadius, JYThemeFrame::CornerRadius);
    // A mask clips child widgets and mouse input as well as painting, so the pixels outside the
    // radius-4 arc at each corner are cut from the window itself and not only left unpainted.
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}
