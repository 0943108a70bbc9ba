/*
 * Implements WTButton by forwarding colour, image, padding and corner setters to its WTButtonCell
 * and repainting, and by layering hover, border and font behaviour on top. Hover works in two
 * stages: the setMouseEntered... calls store the entered value and capture the current one as the
 * exit value, then enterEvent and leaveEvent apply whichever parts are switched on. paintEvent
 * lets the cell draw the interior and strokes the border over it.
 */
#include "Trade/GUI_Layer/Controls/WTButton.h"

#include "Trade/GUI_Layer/Controls/AutomaticTitleFont.h"

#include <QPainter>

#include <cmath>

namespace {

const QColor PressedTitleGrey = QColor::fromRgbF(0.5f, 0.5f, 0.5f);

} // namespace

// Like the platform's buttons it never takes the keyboard focus, so that a click leaves the keys
// to the window.
WTButton::WTButton(QWidget* parent)
    : QAbstractButton(parent)
    , m_originalFont(font())
{
    setFocusPolicy(Qt::NoFocus);
    // A black normal title and a grey pressed title are what the cell draws until a caller changes
    // them.
    m_cell.setTitleColor(Qt::black);
    m_cell.setHighlightTitleColor(PressedTitleGrey);
}

void WTButton::setCornerRadius(double radius)
{
    m_cell.setCornerRadius(radius);
    update();
}

void WTButton::setPadding(const QMarginsF& padding)
{
    m_cell.setPadding(padding);
    update();
}

void WTButton::setBackgroundColor(const QColor& color)
{
    m_cell.setBgColor(color);
    update();
}

void WTButton::setHighlightBackgroundColor(const QColor& color)
{
    m_cell.setHighlightBgColor(color);
    update();
}

void WTButton::setTitleColor(const QColor& color)
{
    m_cell.setTitleColor(color);
    update();
}

void WTButton::setHighlightTitleColor(const QColor& color)
{
    m_cell.setHighlightTitleColor(color);
    update();
}

void WTButton::setBackgroundImage(const QPixmap& image)
{
    m_cell.setBgImage(image);
    update();
}

void WTButton::setHighlightBackgroundImage(const QPixmap& image)
{
    m_cell.setHighlightBgImage(image);
    update();
}

void WTButton::setMouseEnteredTitleColor(const QColor& color)
{
    // The flag is set even for an invalid colour, so entering then applies whatever entered colour
    // was stored before.
    m_isChangeTextColor = true;
    if (color.isValid())
        m_enteredTitleColor = color;
    // The exit colour is kept in the cell, which also restores it on a press; an invalid current
    // title colour leaves the previous exit colour in place.
    if (titleColor().isValid())
        setExitedTitleColor(titleColor());
}

void WTButton::setMouseEnteredBackgroundeColor(const QColor& color)
{
    m_isChangeBackgroundColor = true;
    if (color.isValid())
        m_enteredBackgroundColor = color;
    if (backgroundColor().isValid())
        m_exitedBackgroundColor = backgroundColor();
}

void WTButton::setMouseEnteredBackgroundeImage(const QPixmap& image)
{
    m_isChangeBackgroundImage = true;
    if (!image.isNull())
        m_enteredBackgroundImage = image;
    if (!backgroundImage().isNull())
        m_exitedBackgroundImage = backgroundImage();
}

void WTButton::mouseEntered()
{
    // Each part switches only if its setMouseEntered... call turned it on; the setters used here
    // repaint.
    if (m_isChangeTextColor)
        setTitleColor(m_enteredTitleColor);
    if (m_isChangeBackgroundColor)
        setBackgroundColor(m_enteredBackgroundColor);
    if (m_isChangeBackgroundImage)
        setBackgroundImage(m_enteredBackgroundImage);
}

void WTButton::mouseExited()
{
    // The exit title colour is read from the cell, where a press may also have copied it into the
    // title colour.
    if (m_isChangeTextColor)
        setTitleColor(exitedTitleColor());
    if (m_isChangeBackgroundColor)
        setBackgroundColor(m_exitedBackgroundColor);
    if (m_isChangeBackgroundImage)
        setBackgroundImage(m_exitedBackgroundImage);
}

void WTButton::setAutomaticFontWithTitle(const QString& title)
{
    // Only a null title returns early; an empty but non-null one still sets the text and a font.
    if (title.isNull())
        return;
    // Each call starts again from m_originalFont, not from the font a previous call set.
    const QFont fitting = AutomaticTitleFont::fitting(m_originalFont, title, width());
    setText(title);
    setFont(fitting);
}

QColor WTButton::borderStrokeColor() const
{
    // With allBorder the per-edge colours are ignored.
    if (m_edges.all)
        return m_borderColor;
    QColor color = m_borderColor;
    // enabled is indexed by the Edge value, so its order assumes Top, Bottom, Left and Right are
    // numbered 0 to 3.
    const bool enabled[] = {m_edges.top, m_edges.bottom, m_edges.left, m_edges.right};
    for (const QVEdgePainter::Edge edge :
         {QVEdgePainter::Top, QVEdgePainter::Bottom, QVEdgePainter::Left, QVEdgePainter::Right}) {
        // Later edges overwrite earlier ones: with top set to red and right set to blue, both
        // enabled, the whole border is blue.
        if (enabled[edge] && m_edgeColors[edge].isValid())
            color = m_edgeColors[edge];
    }
    return color;
}

QSize WTButton::sizeHint() const
{
    const QSizeF size = m_cell.cellSizeForBounds(*this);
    // Rounded up so a fractional size never clips: 40.2 x 17.5 gives a hint of 41 x 18.
    return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

void WTButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Turning subpixel off also turns text antialiasing off, on the painter as well as in the
    // font's strategy.
    painter.setRenderHint(QPainter::TextAntialiasing, m_subpixelAntialiasing);
    QFont titleFont = font();
    titleFont.setStyleStrategy(m_subpixelAntialiasing ? QFont::PreferDefault : QFont::NoSubpixelAntialias);
    painter.setFont(titleFont);
    m_cell.drawInterior(painter, QRectF(rect()), *this);
    // The border is stroked after the interior, so the cell's background fill never covers it.
    drawRectBorder(painter);
}

void WTButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    mouseEntered();
}

void WTButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    mouseExited();
}

void WTButton::drawRectBorder(QPainter& painter) const
{
    QVEdgePainter::stroke(painter, QSizeF(size()), m_edges, m_borderWidth, borderStrokeColor());
}
