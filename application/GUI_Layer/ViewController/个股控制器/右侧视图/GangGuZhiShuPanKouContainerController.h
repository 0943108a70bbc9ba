#pragma once

#include "RightColumnHolderController.h"

// The right column of the Hong Kong and major-index page.
class GangGuZhiShuPanKouContainerController : public RightColumnHolderController
{
    Q_OBJECT

public:
    static constexpr int TopHeight = 330;

    using RightColumnHolderController::RightColumnHolderController;

protected:
    Layout layoutResource() const override { return stackedColumn(TopHeight); }
};
