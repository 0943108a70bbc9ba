#pragma once

class QWidget;

// The platform's hiding of a view that stays in its window: its controller neither disappears
// nor appears again (the view keeps its show state, so work bound to the window goes on), but
// the view lies below its siblings and takes no mouse, keyboard or focus. Showing it again
// puts it above its siblings. For sibling views that share one frame, so that the one shown
// covers the others.
namespace InWindowHiding {
void setHidden(QWidget* view, bool hidden);
bool isHidden(const QWidget* view);
} // namespace InWindowHiding
