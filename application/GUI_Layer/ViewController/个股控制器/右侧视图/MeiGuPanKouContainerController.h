#pragma once

#include "RightColumnHolderController.h"

// The right column of the US stock page.
class MeiGuPanKouContainerController : public RightColumnHolderController
{
    Q_OBJECT

public:
    // As tall as the US quote panel (head, button bar, best quotes and statistics), so that the
    // ticks start right below its last row.
    static constexpr int TopHeight = 270;

    using RightColumnHolderController::RightColumnHolderController;

protected:
    Layout layoutResource() const override { return stackedColumn(TopHeight); }
};
