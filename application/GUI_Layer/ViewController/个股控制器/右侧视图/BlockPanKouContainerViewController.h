#pragma once

#include "RightColumnHolderController.h"

// The right column of the sector page.
class BlockPanKouContainerViewController : public RightColumnHolderController
{
    Q_OBJECT

public:
    // As tall as the sector panel (head, statistics and button bar), so that the members start
    // right below its buttons.
    static constexpr int TopHeight = 185;

    using RightColumnHolderController::RightColumnHolderController;

protected:
    Layout layoutResource() const override { return stackedColumn(TopHeight); }
};
