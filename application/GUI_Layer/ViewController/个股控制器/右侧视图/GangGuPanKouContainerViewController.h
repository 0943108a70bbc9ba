#pragma once

#include "RightColumnHolderController.h"

// The right column of the Hong Kong stock page.
class GangGuPanKouContainerViewController : public RightColumnHolderController
{
    Q_OBJECT

public:
    // As tall as the HK quote panel (head, button bar, quote and financial tables), so that the
    // ticks start right below its last row.
    static constexpr int TopHeight = 270;

    using RightColumnHolderController::RightColumnHolderController;

protected:
    Layout layoutResource() const override { return stackedColumn(TopHeight); }
};
