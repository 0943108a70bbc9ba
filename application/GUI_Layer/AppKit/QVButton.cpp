/*
 * Draws a flat button whose current background and title colours change with hover, press, release
 * and selection. Every change goes through apply, which copies only the valid colours of a pair
 * and reports whether it copied any, so the caller knows when to repaint. paintEvent seeds the
 * current colours from the normal ones, fills the bounds (rounded and clipped when cornerRadius is
 * positive), draws the title through the button's QVButtonTitleStyle, and strokes the edges. Hover
 * changes come from a QVHoverRegion and drive mouseEntered and mouseExited. Optional image and
 * caption labels are made on demand and let the mouse through.
 */
#include "GUI_Layer/AppKit/QVButton.h"

#include "GUI_Layer/AppKit/QVButtonTitleStyle.h"

#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor CaptionBackground(30, 50, 65);
constexpr int CaptionHeight = 20;
constexpr int CaptionFontSize = 14;

// Mouse events pass through these labels to the button, so a click on the image or the caption
// still presses it. The label is shown at once, because a child added to a widget that is already
// visible stays hidden until shown.
QLabel* overlayLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->show();
    return label;
}

} // namespace

// Like the platform's buttons it never takes the keyboard focus, so that a click leaves the keys
// to the window's own handling (the arrows and Space would otherwise stay with the button).
QVButton::QVButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

bool QVButton::shouldTracking() const { return m_shouldTracking; }
void QVButton::setShouldTracking(bool on) { m_shouldTracking = on; }
bool QVButton::canBeSelected() const { return m_canBeSelected; }
void QVButton::setCanBeSelected(bool on) { m_canBeSelected = on; }
bool QVButton::isSelected() const { return m_isSelected; }

void QVButton::setIsSelected(bool selected)
{
    // When canBeSelected is off, the whole call is ignored and isSelected keeps its old value.
    if (!m_canBeSelected)
        return;
    m_isSelected = selected;
    // If neither colour of the chosen pair is valid, the selection flag still changes but the
    // current colours stay and no repaint is requested.
    const bool changed = selected ? apply(m_backgroundColorSelected, m_textColorSelected)
                                  : apply(m_backgroundColor, m_textColorDefault);
    if (changed)
        update();
}

QColor QVButton::backgroundColor() const { return m_backgroundColor; }
// Only this setter and setTextColorDefault repaint. The other state colours are read only when
// their state next occurs. Once paintEvent has seeded the current background, a new normal colour
// shows only when something applies it again.
void QVButton::setBackgroundColor(const QColor& color) { m_backgroundColor = color; update(); }
QColor QVButton::backgroundColorMouseEntered() const { return m_backgroundColorMouseEntered; }
void QVButton::setBackgroundColorMouseEntered(const QColor& color) { m_backgroundColorMouseEntered = color; }
QColor QVButton::backgroundColorSelected() const { return m_backgroundColorSelected; }
void QVButton::setBackgroundColorSelected(const QColor& color) { m_backgroundColorSelected = color; }
QColor QVButton::backgroundColorMouseDown() const { return m_backgroundColorMouseDown; }
void QVButton::setBackgroundColorMouseDown(const QColor& color) { m_backgroundColorMouseDown = color; }
QColor QVButton::textColorDefault() const { return m_textColorDefault; }
void QVButton::setTextColorDefault(const QColor& color) { m_textColorDefault = color; update(); }
QColor QVButton::textColorMouseEntered() const { return m_textColorMouseEntered; }
void QVButton::setTextColorMouseEntered(const QColor& color) { m_textColorMouseEntered = color; }
QColor QVButton::textColorSelected() const { return m_textColorSelected; }
void QVButton::setTextColorSelected(const QColor& color) { m_textColorSelected = color; }
QColor QVButton::textColorMouseDown() const { return m_textColorMouseDown; }
void QVButton::setTextColorMouseDown(const QColor& color) { m_textColorMouseDown = color; }

bool QVButton::topBorder() const { return m_edges.top; }
void QVButton::setTopBorder(bool on) { m_edges.top = on; update(); }
bool QVButton::bottomBorder() const { return m_edges.bottom; }
void QVButton::setBottomBorder(bool on) { m_edges.bottom = on; update(); }
bool QVButton::leftBorder() const { return m_edges.left; }
void QVButton::setLeftBorder(bool on) { m_edges.left = on; update(); }
bool QVButton::rightBorder() const { return m_edges.right; }
void QVButton::setRightBorder(bool on) { m_edges.right = on; update(); }
bool QVButton::allBorder() const { return m_edges.all; }
void QVButton::setAllBorder(bool on) { m_edges.all = on; update(); }
double QVButton::borderWidth() const { return m_borderWidth; }
void QVButton::setBorderWidth(double width) { m_borderWidth = width; update(); }
QColor QVButton::borderColor() const { return m_borderColor; }
void QVButton::setBorderColor(const QColor& color) { m_borderColor = color; update(); }
// The per-edge colours are indexed by QVEdgePainter's edge constants. An invalid entry falls back
// to borderColor (see edgeColors).
QColor QVButton::topBorderColor() const { return m_edgeColors[QVEdgePainter::Top]; }
void QVButton::setTopBorderColor(const QColor& color) { m_edgeColors[QVEdgePainter::Top] = color; update(); }
QColor QVButton::bottomBorderColor() const { return m_edgeColors[QVEdgePainter::Bottom]; }
void QVButton::setBottomBorderColor(const QColor& color) { m_edgeColors[QVEdgePainter::Bottom] = color; update(); }
QColor QVButton::leftBorderColor() const { return m_edgeColors[QVEdgePainter::Left]; }
void QVButton::setLeftBorderColor(const QColor& color) { m_edgeColors[QVEdgePainter::Left] = color; update(); }
QColor QVButton::rightBorderColor() const { return m_edgeColors[QVEdgePainter::Right]; }
void QVButton::setRightBorderColor(const QColor& color) { m_edgeColors[QVEdgePainter::Right] = color; update(); }

QColor QVButton::currentBackgroundColor() const { return m_currentBackgroundColor; }
QColor QVButton::currentTextColor() const { return m_currentTextColor; }
double QVButton::cornerRadius() const { return m_cornerRadius; }
void QVButton::setCornerRadius(double radius) { m_cornerRadius = radius; update(); }

void QVButton::setBgImage(const QPixmap& image)
{
    if (!m_bgImageView) {
        m_bgImageView = overlayLabel(this);
        m_bgImageView->setScaledContents(true);
        // The inset and the geometry are taken only here, at creation. A later resize or
        // borderWidth change leaves the image where it was placed.
        const int inset = qRound(m_borderWidth);
        m_bgImageView->setGeometry(rect().adjusted(inset, inset, -inset, -inset));
    }
    m_bgImageView->setPixmap(image);
}

QLabel* QVButton::bgImageView() const { return m_bgImageView; }

void QVButton::setImageTitle(const QString& title)
{
    captionStrip()->setText(title);
}

void QVButton::setImageTitleColor(const QColor& color)
{
    QLabel* strip = captionStrip();
    // WindowText is the palette role a QLabel draws its text with.
    QPalette colors = strip->palette();
    colors.setColor(QPalette::WindowText, color);
    strip->setPalette(colors);
}

QLabel* QVButton::imageTitleTF() const { return m_imageTitleTF; }

QLabel* QVButton::captionStrip()
{
    if (m_imageTitleTF)
        return m_imageTitleTF;
    m_imageTitleTF = overlayLabel(this);
    // The position is fixed at creation from the size of that moment. For example, a 100×60 button
    // gets a strip from y 40 to 60 across the full width.
    m_imageTitleTF->setGeometry(0, height() - CaptionHeight, width(), CaptionHeight);
    m_imageTitleTF->setAlignment(Qt::AlignCenter);
    m_imageTitleTF->setAutoFillBackground(true);
    // The auto-filled Window role paints CaptionBackground behind the text; without it the label
    // would be transparent.
    m_imageTitleTF->setBackgroundRole(QPalette::Window);
    QPalette colors = m_imageTitleTF->palette();
    colors.setColor(QPalette::Window, CaptionBackground);
    m_imageTitleTF->setPalette(colors);
    QFont font = m_imageTitleTF->font();
    font.setPixelSize(CaptionFontSize);
    m_imageTitleTF->setFont(font);
    return m_imageTitleTF;
}

void QVButton::addMyTrackingArea()
{
    m_hover.install(this);
}

void QVButton::paintEvent(QPaintEvent*)
{
    // Installing on the first paint rather than in setShouldTracking means the bounds used are
    // those the button has when first shown. isInstalled prevents a second install.
    if (m_shouldTracking && !m_hover.isInstalled())
        addMyTrackingArea();
    QPainter painter(this);
    // Seeding here lets a normal colour set after construction still show on first paint. After
    // that, only apply and the release handler change the current background.
    if (!m_currentBackgroundColor.isValid())
        m_currentBackgroundColor = m_backgroundColor;
    fillBackgroundAndClip(painter);
    // A title is drawn only when there is text and a default text colour. A button with only hover
    // colours shows no title.
    if (!text().isEmpty() && m_textColorDefault.isValid()) {
        if (!m_currentTextColor.isValid())
            m_currentTextColor = m_textColorDefault;
        const QVButtonTitleStyle style = QVButtonTitleStyle::of(this);
        const qreal h = style.titleHeight(this);
        // The band is one title line high, centred vertically. For example, height 40 and title
        // height 16 give a band from y 12 to 28.
        style.draw(painter, this, QRectF(0, (height() - h) / 2, width(), h), m_currentTextColor);
    }
    // The edges are stroked after the clip set in fillBackgroundAndClip, so with rounded corners
    // they are cut to the rounded shape.
    QVEdgePainter::stroke(painter, size(), m_edges, m_borderWidth, edgeColors());
}

void QVButton::fillBackgroundAndClip(QPainter& painter) const
{
    // With square corners the bounds are filled without a clip. An invalid colour leaves the
    // button transparent.
    if (m_cornerRadius <= 0) {
        if (m_currentBackgroundColor.isValid())
            painter.fillRect(rect(), m_currentBackgroundColor);
        return;
    }
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    if (m_currentBackgroundColor.isValid()) {
        // save and restore keep antialiasing confined to this fill.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(rounded, m_currentBackgroundColor);
        painter.restore();
    }
    // The clip is set after restore, so it stays in force for the title and edges drawn later in
    // paintEvent.
    painter.setClipPath(rounded);
}

QVEdgePainter::EdgeColors QVButton::edgeColors() const
{
    QVEdgePainter::EdgeColors colors;
    // With allBorder on, every edge uses borderColor. Otherwise each edge uses its own colour when
    // that is valid. For example, with allBorder off and only topBorderColor set, the top edge
    // uses that colour and the other three use borderColor.
    for (size_t edge = 0; edge < colors.size(); ++edge)
        colors[edge] = !m_edges.all && m_edgeColors[edge].isValid() ? m_edgeColors[edge] : m_borderColor;
    return colors;
}

void QVButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    // The entry position is fed to the region as a move would be, so entering straight into the
    // region is reported without waiting for a move.
    hoverChanged(m_hover.follow(event->position()));
}

void QVButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    // Leaving the widget goes through leave(), so an exit is reported even without a final move.
    hoverChanged(m_hover.leave());
}

void QVButton::mouseMoveEvent(QMouseEvent* event)
{
    QAbstractButton::mouseMoveEvent(event);
    hoverChanged(m_hover.follow(event->position()));
}

void QVButton::hoverChanged(QVHoverRegion::Change change)
{
    // Any other change value does nothing.
    if (change == QVHoverRegion::Change::Entered)
        mouseEntered();
    else if (change == QVHoverRegion::Change::Exited)
        mouseExited();
}

void QVButton::mouseEntered()
{
    // The hover colours are applied whether or not the button is selected.
    if (apply(m_backgroundColorMouseEntered, m_textColorMouseEntered))
        update();
}

void QVButton::mouseExited()
{
    // A selected button is left as it is on exit; only an unselected one returns to the normal
    // colours.
    if (m_isSelected)
        return;
    if (apply(m_backgroundColor, m_textColorDefault))
        update();
}

void QVButton::mousePressEvent(QMouseEvent* event)
{
    // The pressed colours are applied before the base handler, so they are already current when
    // the base class emits pressed.
    if (event->button() == Qt::LeftButton && apply(m_backgroundColorMouseDown, m_textColorMouseDown))
        update();
    QAbstractButton::mousePressEvent(event);
}

void QVButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The base handler runs first and emits clicked. A handler that calls setIsSelected therefore
    // sets the flag that the restore below reads.
    QAbstractButton::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QColor restored = m_isSelected ? m_backgroundColorSelected : m_backgroundColor;
    // With no valid colour for the resulting state, the pressed background stays.
    if (restored.isValid()) {
        m_currentBackgroundColor = restored;
        update();
    }
}

bool QVButton::apply(const QColor& background, const QColor& text)
{
    // false only when both colours are invalid. A partial pair changes one colour and still
    // reports a change. For example, a valid hover background with an invalid hover text colour
    // changes the background and keeps the previous current text colour.
    if (!background.isValid() && !text.isValid())
        return false;
    if (background.isValid())
        m_currentBackgroundColor = background;
    if (text.isValid())
        m_currentTextColor = text;
    return true;
}
