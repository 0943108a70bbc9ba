#pragma once

#include "RightColumnHolderController.h"

// The right column of the stock-index futures page.
class GuZhiQiHuoPanKouContainerController : public RightColumnHolderController
{
    Q_OBJECT

public:
    // The statistics table starts collapsed: a click expands it by 152.
    static constexpr int TopHeight = 214;

    using RightColumnHolderController::RightColumnHolderController;

protected:
    Layout layoutResource() const override { return stackedColumn(TopHeight); }
};
