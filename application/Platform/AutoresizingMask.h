#pragma once

class QWidget;

// How a view follows its parent's size, as the layouts give it in the platform's terms (origin
// bottom-left, y up): a flexible margin or size takes the parent's change. A view with neither
// a flexible bottom margin nor a flexible height keeps its distance to the parent's bottom edge.
namespace AutoresizingMask {
enum : unsigned {
    None = 0,
    FlexibleLeftMargin = 1,
    FlexibleWidth = 2,
    FlexibleRightMargin = 4,
    FlexibleBottomMargin = 8,
    FlexibleHeight = 16,
    FlexibleTopMargin = 32,
    FillParent = FlexibleWidth | FlexibleHeight,
};

// From now on the view follows its parent's resizes by the mask; a second call replaces the mask.
// The view must already have its parent.
void set(QWidget* view, unsigned mask);
unsigned of(const QWidget* view);
// Puts the view into the host, framed to the host's bounds and following its size, and shows it.
void fill(QWidget* view, QWidget* host);
} // namespace AutoresizingMask
