#pragma once

#include "RightColumnHolderController.h"

// The right column of the US stock page.
class MeiGuPanKouContainerController : public RightColumnHolderController
{
    Q_OBJECT

public:
    static constexpr int TopHeight = 360;

    using RightColumnHolderController::RightColumnHolderController;

protected:
    Layout layoutResource() const override { return stackedColumn(TopHeight); }
};
