#pragma once

#include "RecordingContainerCalls.h"

#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/沪深/AGuPageContainerController.h"

// The A-share container's class, which the single-stock page compares exactly (its fallback and
// its shortcuts' first name), recording what the page passes on (RecordingContainerCalls) instead
// of acting on it. It makes no children: its start-up is skipped. Without a Q_OBJECT of its own
// it keeps the A-share class name; reach it with dynamic_cast.
class RecordingAGuPageContainer : public RecordingContainerCalls<AGuPageContainerController>
{
public:
    using RecordingContainerCalls<AGuPageContainerController>::RecordingContainerCalls;

    void viewDidLoad() override {}
};
