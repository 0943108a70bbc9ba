#pragma once

#include <QStringList>

// A chart with an indicator panel that records what it is told, in order:
// "setIndexViewHidden 1", "showIndexWithIdentifier 3". The panel starts open.
class RecordingIndexChart
{
public:
    void setIndexViewHidden(bool hidden);
    bool isIndexGraphHidden() const { return indexHidden; }
    void showIndexWithIdentifier(int identifier);

    bool indexHidden = false;
    int shownIndex = -1;
    QStringList calls;
};
