#pragma once

#include "Trade/GUI_Layer/Controls/PullDownListingViewControllerDelegate.h"

#include <QList>

// The owner's side of pull-down lists for tests: records each pick with the list's tag.
class RecordingPullDownDelegate : public PullDownListingViewControllerDelegate
{
public:
    struct Pick
    {
        qint64 row = 0;
        qint64 tag = 0;
        PullDownListingViewController* controller = nullptr;
    };

    void selectedTableViewFromRow(qint64 row, PullDownListingViewController* controller) override;

    QList<Pick> picks;
};
