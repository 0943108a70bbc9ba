#include "Trade/GUI_Layer/Controls/CodeSelectView.h"

#include <QPainter>

CodeSelectView::CodeSelectView(QWidget* parent)
    : QWidget(parent)
{
}

// The view fills nothing else, so the parent shows in the corners: the transparency the clear
// fill of the bounds gives. The outline the design strokes in the clear colour draws nothing.
void CodeSelectView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()), CornerRadius, CornerRadius);
}
