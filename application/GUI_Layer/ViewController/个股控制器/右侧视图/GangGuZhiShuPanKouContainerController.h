#pragma once

#include "RightColumnHolderController.h"

// The right column of the Hong Kong and major-index page.
class GangGuZhiShuPanKouContainerController : public RightColumnHolderController
{
    Q_OBJECT

public:
    using RightColumnHolderController::RightColumnHolderController;
};
