/*
 * Draws a button with an inset colour swatch. A click opens a window-modal colour dialog parented
 * to the well, and a chosen colour updates the well and emits colorChosen.
 */
#include "GUI_Layer/AppKit/ColorWell.h"

#include <QColorDialog>
#include <QPainter>

namespace {

constexpr int SwatchInset = 4;

} // namespace

ColorWell::ColorWell(QWidget* parent)
    : QPushButton(parent)
{
    // Return in a dialog's field must not open the colour dialog.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &ColorWell::openColorDialog);
}

void ColorWell::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void ColorWell::openColorDialog()
{
    // A click while the dialog is showing does nothing, so a well has at most one open dialog.
    if (m_dialog && m_dialog->isVisible())
        return;
    m_dialog = new QColorDialog(m_color, this);
    // Deleting the dialog once it finishes clears the QPointer, which is how colorDialog() becomes
    // null.
    connect(m_dialog, &QDialog::finished, m_dialog, &QObject::deleteLater);
    connect(m_dialog, &QColorDialog::colorSelected, this, [this](const QColor& chosen) {
        setColor(chosen);
        emit colorChosen(chosen);
    });
    m_dialog->open();
}

void ColorWell::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    // The swatch sits 4 px inside the button's edge so the button frame stays visible around it.
    const QRect swatch = rect().adjusted(SwatchInset, SwatchInset, -SwatchInset, -SwatchInset);
    painter.fillRect(swatch, m_color);
    painter.setPen(palette().color(QPalette::Dark));
    // Shrinking by one pixel keeps the outline's right and bottom lines inside the swatch.
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
}
