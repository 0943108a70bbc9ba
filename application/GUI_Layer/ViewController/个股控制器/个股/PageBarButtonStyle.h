#pragma once

class QVButton;

// The look of the switch buttons in the single-stock page's bars: selectable, dark text, the bar
// fill and the lighter fill when selected, 1-point edges. Callers choose which edges show.
void applyPageBarButtonStyle(QVButton* button);
