#pragma once

class QWidget;

class QEvent;

// The platform's hiding of a view that stays in its window: the view keeps its show state but
// lies below its siblings and takes no mouse, keyboard or focus; showing it again puts it above
// its siblings. For sibling views that share one frame, so that the one shown covers the
// others. Its controller still hears the view leave and come back (ViewController), so that a
// covered list sends nothing.
namespace InWindowHiding {
void setHidden(QWidget* view, bool hidden);
bool isHidden(const QWidget* view);
// Whether an event of the view tells that its hiding in the window changed.
bool isChange(const QEvent* event);
} // namespace InWindowHiding
