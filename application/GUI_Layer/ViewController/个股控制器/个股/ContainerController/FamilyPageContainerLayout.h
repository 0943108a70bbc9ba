#pragma once

#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerPanes.h"

#include <QSizeF>

class QString;
class QWidget;
struct FamilyPageOutlets;

// The layout resource of the chart families' containers ("AGuPageContainerController",
// "FundPageContainerController"): the panes at their starting frames (origin bottom-left, y up,
// each in its parent: the title strip, chart slot and web page's holder in the chart area, the
// holder's slot in the right column), how each follows the container's size, and the menu with
// its K-line tags (5, 19, 18; the cycle button starts on the week). The web page's holder stops
// wheel events once its container says so.
class FamilyPageContainerLayout
{
public:
    enum class Menu
    {
        Charts,             // intraday, K-lines and the company profile
        ChartsAndDiagnosis, // and the diagnosis
        // The HK and major-index page and the index-futures page: intraday and K-lines, no web
        // page (and no holder for one).
        ChartsOnly,
    };

    struct Geometry
    {
        QSizeF size;
        // The holder slots are the holder's; only the other panes are read.
        PageContainerPaneFrames panes;
    };

    // The program's: the bottom pane open, the right column shown.
    static Geometry standard();
    // The geometry without the bottom pane and the switch bar: the state strip at the bottom, the
    // chart area down to it. A pane with an empty frame is not built (its outlet stays null).
    static Geometry withoutBottomPane(Geometry geometry);
    static QWidget* build(const QString& className, const Geometry& geometry, Menu menu, FamilyPageOutlets& outlets);
};
