/*
 * Paints a WTButtonCell in layers: the state's image, then the title in the padded rect, then,
 * clipped to the rounded frame, the pressed or normal background colour with the title drawn again
 * over it. Sizes come from the title's font metrics, grown to the image and then by the padding.
 */
#include "Trade/GUI_Layer/Controls/WTButtonCell.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

void drawText(QPainter& painter, const QRectF& frame, const QString& text, const QColor& color)
{
    // save and restore keep the pen change local to this title.
    painter.save();
    painter.setPen(color);
    painter.drawText(frame, Qt::AlignCenter, text);
    painter.restore();
}

} // namespace

void WTButtonCell::drawInterior(QPainter& painter, const QRectF& frame, const QAbstractButton& button)
{
    drawImage(painter, frame, button);
    drawTitle(painter, titleRectForBounds(frame), button);

    painter.save();
    clipRounded(painter, frame);
    // While down, the stored title colour is overwritten by exitedTitleColor, so after release the
    // title shows the exit colour; this write is why drawInterior is not const.
    if (button.isDown()) {
        if (m_exitedTitleColor.isValid())
            m_titleColor = m_exitedTitleColor;
        if (m_highlightBgColor.isValid())
            painter.fillRect(frame, m_highlightBgColor);
        // The text is drawn again because the highlight fill covered the title drawn earlier.
        if (!button.text().isEmpty() && m_highlightTitleColor.isValid())
            drawText(painter, frame, button.text(), m_highlightTitleColor);
    } else if (m_bgColor.isValid()) {
        painter.fillRect(frame, m_bgColor);
        // The fill hides the first title, so it is drawn again, centred on the whole frame rather
        // than the padded rect.
        drawTitle(painter, frame, button);
    }
    painter.restore();
}

void WTButtonCell::drawTitle(QPainter& painter, const QRectF& frame, const QAbstractButton& button) const
{
    // While down the title uses ButtonText even when a title colour is set; drawInterior lays the
    // pressed colour over it.
    const bool ownColor = !button.text().isEmpty() && m_titleColor.isValid() && !button.isDown();
    drawText(painter, frame, button.text(),
             ownColor ? m_titleColor : button.palette().color(QPalette::ButtonText));
}

void WTButtonCell::drawImage(QPainter& painter, const QRectF& frame, const QAbstractButton& button) const
{
    // Without a pressed image the normal image shows while the button is down too.
    const QPixmap& image = button.isDown() && !m_highlightBgImage.isNull() ? m_highlightBgImage : m_bgImage;
    if (image.isNull())
        return;
    painter.save();
    clipRounded(painter, frame);
    painter.drawPixmap(frame, image, QRectF(image.rect()));
    painter.restore();
}

QRectF WTButtonCell::titleRectForBounds(const QRectF& bounds) const
{
    return bounds.marginsRemoved(m_padding);
}

QSizeF WTButtonCell::cellSize(const QAbstractButton& button) const
{
    const QFontMetricsF metrics(button.font());
    const QSizeF title(metrics.horizontalAdvance(button.text()), metrics.height());
    // A 60 x 17 title with a 24 x 24 image gives 60 x 24.
    return title.expandedTo(m_bgImage.deviceIndependentSize());
}

QSizeF WTButtonCell::cellSizeForBounds(const QAbstractButton& button) const
{
    // A padding of 4 on each side turns 60 x 24 into 68 x 32.
    return cellSize(button).grownBy(m_padding);
}

void WTButtonCell::clipRounded(QPainter& painter, const QRectF& frame) const
{
    QPainterPath rounded;
    rounded.addRoundedRect(frame, m_cornerRadius, m_cornerRadius);
    // Antialiasing smooths the rounded clip edge; both callers set it inside their own save, so
    // their restore takes it back.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(rounded, Qt::IntersectClip);
}
