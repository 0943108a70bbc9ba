#pragma once

#include "RightColumnHolderController.h"

// The right column of the sector page.
class BlockPanKouContainerViewController : public RightColumnHolderController
{
    Q_OBJECT

public:
    using RightColumnHolderController::RightColumnHolderController;
};
