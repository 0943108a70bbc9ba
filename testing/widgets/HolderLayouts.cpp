#include "HolderLayouts.h"

RightColumnHolderController::Layout partlyConnectedHolderLayout(bool connectTop, bool connectBottom)
{
    RightColumnHolderController::Layout layout = RightColumnHolderController::stackedColumn(200);
    if (!connectTop)
        layout.rightTopView = nullptr;
    if (!connectBottom)
        layout.rightBottomView = nullptr;
    return layout;
}
