#include "Trade/GUI_Layer/Controls/CodeSelectView.h"

// The view fills nothing else, so the parent shows in the corners, as if the bounds were cleared
// first. An outline in the clear colour would draw nothing, so none is stroked.
CodeSelectView::CodeSelectView(QWidget* parent)
    : QVBaseView(parent)
{
    setBackgroundColor(Qt::white);
    setCornerRadius(CornerRadius);
}
