#pragma once

#include "RightColumnHolderController.h"

// The right column of the Hong Kong stock page.
class GangGuPanKouContainerViewController : public RightColumnHolderController
{
    Q_OBJECT

public:
    static constexpr int TopHeight = 440;

    using RightColumnHolderController::RightColumnHolderController;

protected:
    Layout layoutResource() const override { return stackedColumn(TopHeight); }
};
