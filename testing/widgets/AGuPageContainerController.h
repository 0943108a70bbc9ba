#pragma once

#include "RecordingPageContainer.h"

// A recording container under the A-share container's class name, which the single-stock page
// compares exactly (its fallback and its shortcuts' first name). It goes when the real A-share
// container is built.
class AGuPageContainerController : public RecordingPageContainer
{
    Q_OBJECT

public:
    using RecordingPageContainer::RecordingPageContainer;
};
