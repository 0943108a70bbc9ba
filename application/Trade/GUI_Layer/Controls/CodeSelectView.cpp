#include "Trade/GUI_Layer/Controls/CodeSelectView.h"

#include <QPainter>

CodeSelectView::CodeSelectView(QWidget* parent)
    : QWidget(parent)
{
}

// The view fills nothing else, so the parent shows in the corners, as if the bounds were cleared
// first. An outline in the clear colour would draw nothing, so none is stroked.
void CodeSelectView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()), CornerRadius, CornerRadius);
}
