#pragma once

#include "RightColumnHolderController.h"

// The right column of the A-share, fund and index pages.
class RightCustomViewController : public RightColumnHolderController
{
    Q_OBJECT

public:
    // The statistics table starts collapsed: a click expands it by the family's step (114 for A
    // shares, 76 for funds).
    static constexpr int TopHeight = 359;

    using RightColumnHolderController::RightColumnHolderController;

protected:
    Layout layoutResource() const override { return stackedColumn(TopHeight); }
};
