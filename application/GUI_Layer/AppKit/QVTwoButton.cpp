/*
 * A bordered box with two child buttons made on request: a selectable text button on the left and
 * a 20-pixel menu button at the right edge. Both are placed from the box's size at the moment they
 * are made, so the box needs its final size first. Selection sets the box's background and passes
 * the state on to the left button. The title is kept, so it can be set before or after the left
 * button exists.
 */
#include "GUI_Layer/AppKit/QVTwoButton.h"

#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVButtonTitleStyle.h"
#include "GUI_Layer/AppKit/QVMenuButton.h"
#include "Platform/FrameConversion.h"

namespace {

const QColor LeftTitleColor(30, 50, 65);
constexpr int LeftTitleFontSize = 13;

} // namespace

QVTwoButton::QVTwoButton(QWidget* parent)
    : QVBaseView(parent)
{
}

void QVTwoButton::initLeftButton()
{
    if (m_leftButton)
        return;
    m_leftButton = new QVButton(this);
    // For a 120×30 box the left button sits at (4,2), 92×26, and ends at x 96, where the right
    // button (96,2, 20×26) begins, leaving 4 pixels at the right.
    FrameConversion::place(m_leftButton, QRectF(4, 2, width() - 28, height() - 4));
    m_leftButton->setCanBeSelected(true);
    m_leftButton->setTextColorDefault(LeftTitleColor);
    m_leftButton->setTextColorSelected(Qt::white);
    m_leftButton->setBackgroundColor(Qt::transparent);
    m_leftButton->setBackgroundColorSelected(Qt::transparent);
    QFont font = m_leftButton->font();
    font.setPixelSize(LeftTitleFontSize);
    QVButtonTitleStyle::setTextFont(m_leftButton, font);
    // A title set before this call is applied now.
    if (!m_titleOnLeft.isEmpty())
        m_leftButton->setText(m_titleOnLeft);
    m_leftButton->show();
}

void QVTwoButton::initRightButton()
{
    if (m_rightButton)
        return;
    m_rightButton = new QVMenuButton(this);
    FrameConversion::place(m_rightButton, QRectF(width() - 24, 2, 20, height() - 4));
    m_rightButton->setFlat(true);
    m_rightButton->show();
}

QVButton* QVTwoButton::leftButton() const
{
    return m_leftButton;
}

QVMenuButton* QVTwoButton::rightButton() const
{
    return m_rightButton;
}

QString QVTwoButton::titleOnLeft() const
{
    return m_titleOnLeft;
}

void QVTwoButton::setTitleOnLeft(const QString& title)
{
    if (title.isEmpty())
        return;
    m_titleOnLeft = title;
    if (m_leftButton)
        m_leftButton->setText(title);
}

void QVTwoButton::setImageOnRight(const QIcon& image)
{
    // A matching cache key means the same icon, so nothing is redone; the icon is applied only
    // after initRightButton().
    if (image.isNull() || !m_rightButton || image.cacheKey() == m_rightButton->icon().cacheKey())
        return;
    m_rightButton->setIcon(image);
    // The image only ever shrinks, keeping its proportions.
    const QSize largest = image.actualSize(m_rightButton->size());
    m_rightButton->setIconSize(largest);
}

bool QVTwoButton::isSelected() const
{
    return m_isSelected;
}

void QVTwoButton::setIsSelected(bool selected)
{
    m_isSelected = selected;
    if (selected) {
        // With no selected colour the call stops here: the flag is stored, but the background and
        // the left button stay as they were.
        if (!m_backgroundColorSelected.isValid())
            return;
        setBackgroundColor(m_backgroundColorSelected);
    } else {
        // Likewise, deselecting a box without a valid background changes only the flag.
        if (!backgroundColor().isValid())
            return;
        setBackgroundColor(Qt::transparent);
    }
    if (m_leftButton)
        m_leftButton->setIsSelected(selected);
    update();
}

QColor QVTwoButton::backgroundColorSelected() const
{
    return m_backgroundColorSelected;
}

void QVTwoButton::setBackgroundColorSelected(const QColor& color)
{
    m_backgroundColorSelected = color;
}

void QVTwoButton::drawEdges(QPainter& painter) const
{
    QVBaseView::drawEdges(painter);
    // The rounded outline is drawn over the base class's edges only when all borders are on.
    if (allBorder())
        QVEdgePainter::strokeRounded(painter, size(), cornerRadius(), borderWidth(), borderColor());
}
