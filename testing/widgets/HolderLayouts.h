#pragma once

#include "GUI_Layer/ViewController/个股控制器/右侧视图/RightColumnHolderController.h"

// A holder layout that makes a column with both slots but connects only the slots asked for, as a
// layout resource with a missing outlet would.
RightColumnHolderController::Layout partlyConnectedHolderLayout(bool connectTop, bool connectBottom);
