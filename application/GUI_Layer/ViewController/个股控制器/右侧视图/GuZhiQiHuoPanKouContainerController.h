#pragma once

#include "RightColumnHolderController.h"

// The right column of the stock-index futures page.
class GuZhiQiHuoPanKouContainerController : public RightColumnHolderController
{
    Q_OBJECT

public:
    static constexpr int TopHeight = 400;

    using RightColumnHolderController::RightColumnHolderController;

protected:
    Layout layoutResource() const override { return stackedColumn(TopHeight); }
};
