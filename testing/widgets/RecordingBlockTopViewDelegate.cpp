#include "RecordingBlockTopViewDelegate.h"

void RecordingBlockTopViewDelegate::getBlockTopViewDataWithLinkCode(const QString& linkCode,
                                                                    const QString& stockName)
{
    calls.append({linkCode, stockName});
    if (whenCalled)
        whenCalled();
}
