#pragma once

#include "RightColumnHolderController.h"

#include <memory>

class QWidget;

// Gives the controller's view the frame of the host's bounds, following the host's size, and
// adds it to the host. Without a
// host (a slot its layout left unconnected) the view gets an empty frame and stays on its own.
void placeViewInHost(ViewController& controller, QWidget* host);

// How a page container puts its right column in place while it builds its views: the holder's
// view into the receiving view, the top panel's into the holder's top slot and the bottom
// panel's into its bottom slot. Each is created, framed to its host's bounds of that moment and
// added once: a filled field is left alone, so building the views again creates nothing. The
// makers return the new holder and panels; the container keeps them in the given fields.
template <typename Holder, typename Top, typename Bottom, typename MakeHolder, typename MakeTop,
          typename MakeBottom>
void placeRightColumn(QWidget* receivingView, std::unique_ptr<Holder>& holder, MakeHolder makeHolder,
                      std::unique_ptr<Top>& top, MakeTop makeTop, std::unique_ptr<Bottom>& bottom,
                      MakeBottom makeBottom)
{
    if (!holder) {
        holder = makeHolder();
        placeViewInHost(*holder, receivingView);
    }
    if (!top) {
        top = makeTop();
        placeViewInHost(*top, holder->rightTopView());
    }
    if (!bottom) {
        bottom = makeBottom();
        placeViewInHost(*bottom, holder->rightBottomView());
    }
}
