#pragma once

#include <QtGlobal>

class PullDownListingViewController;

// The owner of a pull-down list hears here which row the user picked; owners of several lists
// tell them apart by the controller's tag.
class PullDownListingViewControllerDelegate
{
public:
    virtual ~PullDownListingViewControllerDelegate() = default;

    virtual void selectedTableViewFromRow(qint64 row, PullDownListingViewController* controller) = 0;
};
