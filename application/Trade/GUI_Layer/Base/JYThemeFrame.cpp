/*
 * Draws the trade window's own title bar and moves the window by it. Every setter goes through
 * store, which skips an unchanged value and otherwise counts it and schedules a repaint.
 * paintEvent clips to the rounded outline and paints the bar colour, then the title, into
 * titleBarRect. The same rect drives the drag hit test, so the area painted is the area that can
 * be grabbed. The close button is a child that is placed on every resize and coloured like the
 * title.
 */
#include "Trade/GUI_Layer/Base/JYThemeFrame.h"

#include "Platform/FrameConversion.h"
#include "Trade/GUI_Layer/Controls/AutomaticTitleFont.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// The design's points are this program's pixels, as the 22-point bar is 22 pixels tall.
constexpr int TitleFontSize = 14;
// The 18-pixel button in the 22-pixel bar leaves 2 pixels above and below, the same as the 2-pixel
// gap to the right edge.
constexpr int CloseButtonSize = 18;
constexpr int CloseButtonMargin = 2;

} // namespace

JYThemeFrame::JYThemeFrame(QWidget* parent)
    : QWidget(parent)
    , m_titleFont(AutomaticTitleFont::systemFont(TitleFontSize))
    , m_closeButton(new QToolButton(this))
{
    auto* layout = new QVBoxLayout(this);
    // The top margin reserves the bar's height, so any widget added to this layout starts under
    // the bar.
    layout->setContentsMargins(0, TitleBarHeight, 0, 0);
    layout->setSpacing(0);

    m_closeButton->setObjectName(QStringLiteral("jyCloseButton"));
    m_closeButton->setText(QStringLiteral("\u00D7"));
    m_closeButton->setAutoRaise(true);
    // NoFocus keeps a click on the button from taking keyboard focus from the content view.
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setFixedSize(CloseButtonSize, CloseButtonSize);
    // Called here so the glyph starts in the default title colour before any setter runs.
    colourCloseButton();
    // window() is the top-level widget, so the click closes the whole trade window, not just the
    // frame.
    connect(m_closeButton, &QToolButton::clicked, this, [this] { window()->close(); });
}

void JYThemeFrame::setTitleBarColor(const QColor& color)
{
    store(m_titleBarColor, color);
}

void JYThemeFrame::setTitleString(const QString& title)
{
    store(m_titleString, title);
}

void JYThemeFrame::setTitleColor(const QColor& color)
{
    store(m_titleColor, color);
    // The close glyph follows the title colour only; the bar colour and font setters leave it
    // alone.
    colourCloseButton();
}

void JYThemeFrame::setTitleFont(const QFont& font)
{
    store(m_titleFont, font);
}

// The bar's frame with the origin at the bottom left is (0, height - 22, width, 22).
QRect JYThemeFrame::titleBarRect() const
{
    const QRectF bar(0, height() - TitleBarHeight, width(), TitleBarHeight);
    // Painting and the drag hit test both take this rect, so changing it moves the two together.
    return FrameConversion::toQt(bar, height()).toRect();
}

template <class Value>
void JYThemeFrame::store(Value& field, const Value& value)
{
    // Needs operator== on Value, which QColor, QString and QFont all have; an equal value leaves
    // both the count and the widget untouched.
    if (field == value)
        return;
    field = value;
    ++m_scheduledRepaints;
    // update() only queues a paint event, so several setters in a row can end in one paint while
    // the count still rises once per change.
    update();
}

// The window is translucent, so whatever the rounded outline leaves out stays clear.
void JYThemeFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), CornerRadius, CornerRadius);
    // Clipping before either draw keeps the bar's top corners rounded; the area below the bar is
    // never filled here.
    painter.setClipPath(outline);
    drawTitlebar(painter);
    drawTitleString(painter);
}

void JYThemeFrame::drawTitlebar(QPainter& painter) const
{
    painter.fillRect(titleBarRect(), m_titleBarColor);
}

void JYThemeFrame::drawTitleString(QPainter& painter) const
{
    painter.setFont(m_titleFont);
    painter.setPen(m_titleColor);
    // The title is centred in the full bar rect; an empty title draws nothing.
    painter.drawText(titleBarRect(), Qt::AlignCenter, m_titleString);
}

void JYThemeFrame::colourCloseButton()
{
    QPalette palette = m_closeButton->palette();
    palette.setColor(QPalette::ButtonText, m_titleColor);
    m_closeButton->setPalette(palette);
}

void JYThemeFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // For example, a frame 400 wide puts the button at (380, 2).
    m_closeButton->move(width() - CloseButtonSize - CloseButtonMargin, (TitleBarHeight - CloseButtonSize) / 2);
}

// The window manager moves the window where it can; elsewhere the frame follows the pointer.
void JYThemeFrame::mousePressEvent(QMouseEvent* event)
{
    // Other buttons, and presses below the bar, go to QWidget untouched and are left to the
    // content.
    if (event->button() != Qt::LeftButton || !titleBarRect().contains(event->position().toPoint())) {
        QWidget::mousePressEvent(event);
        return;
    }
    QWindow* handle = window()->windowHandle();
    // startSystemMove hands the drag to the window manager and returns false where the platform
    // can't do that; only then is the offset kept for mouseMoveEvent. For example, a press at
    // global (500, 300) on a window at (450, 280) keeps (50, 20).
    if (!handle || !handle->startSystemMove())
        m_dragOffset = event->globalPosition().toPoint() - window()->pos();
    event->accept();
}

void JYThemeFrame::mouseMoveEvent(QMouseEvent* event)
{
    // With no offset, either the system move is in charge or no press on the bar started this
    // drag.
    if (!m_dragOffset || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // Keeps the grabbed point under the pointer: a move to global (520, 310) with offset (50, 20)
    // puts the window at (470, 290).
    window()->move(event->globalPosition().toPoint() - *m_dragOffset);
    event->accept();
}

void JYThemeFrame::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared on every release, whatever the button, so a later move without a fresh press on the
    // bar moves nothing.
    m_dragOffset.reset();
    QWidget::mouseReleaseEvent(event);
}
