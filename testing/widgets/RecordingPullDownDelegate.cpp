#include "RecordingPullDownDelegate.h"

#include "Trade/GUI_Layer/Controls/PullDownListingViewController.h"

void RecordingPullDownDelegate::selectedTableViewFromRow(qint64 row, PullDownListingViewController* controller)
{
    picks.append({row, controller ? controller->tag() : -1, controller});
}
