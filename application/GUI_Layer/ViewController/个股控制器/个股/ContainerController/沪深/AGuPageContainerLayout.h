#pragma once

#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerPanes.h"

#include <QSizeF>

class QWidget;
struct FamilyPageOutlets;

// The layout resource "AGuPageContainerController": the panes at their starting frames (origin
// bottom-left, y up, each in its parent: the title strip, chart slot and web view's holder in
// the chart area, the holder's slot in the right column), how each follows the container's
// size, and the menu with its K-line tags (5, 19, 18; the cycle button starts on the week).
class AGuPageContainerLayout
{
public:
    struct Geometry
    {
        QSizeF size;
        // The holder slots are the holder's; only the other panes are read.
        PageContainerPaneFrames panes;
    };

    // The program's: the bottom pane open, the right column shown.
    static Geometry standard();
    static QWidget* build(const Geometry& geometry, FamilyPageOutlets& outlets);
};
