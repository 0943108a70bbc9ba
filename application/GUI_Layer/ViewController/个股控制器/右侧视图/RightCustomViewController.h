#pragma once

#include "RightColumnHolderController.h"

// The right column of the A-share, fund and index pages.
class RightCustomViewController : public RightColumnHolderController
{
    Q_OBJECT

public:
    static constexpr int TopHeight = 400;

    using RightColumnHolderController::RightColumnHolderController;

protected:
    Layout layoutResource() const override { return stackedColumn(TopHeight); }
};
