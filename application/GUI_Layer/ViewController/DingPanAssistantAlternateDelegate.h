#pragma once

#include <QtGlobal>

// What a ranking list of the monitoring assistant tells its assistant: a row of the list at
// `index` (its zoom button's tag) was chosen, so the other lists drop their selection.
class DingPanAssistantAlternateDelegate
{
public:
    virtual ~DingPanAssistantAlternateDelegate() = default;

    virtual void cancelOtherListSelection(qint64 index) = 0;
};
