#include "RecordingIndexChart.h"

void RecordingIndexChart::setIndexViewHidden(bool hidden)
{
    indexHidden = hidden;
    calls.append(QStringLiteral("setIndexViewHidden %1").arg(int(hidden)));
}

void RecordingIndexChart::showIndexWithIdentifier(int identifier)
{
    shownIndex = identifier;
    calls.append(QStringLiteral("showIndexWithIdentifier %1").arg(identifier));
}
