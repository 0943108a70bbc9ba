#pragma once

#include <QString>

// Told by the sector panel of each sector snapshot it shows: the link code (market followed by
// code) and the name, so that the sector page can list the sector's stocks. The panel holds its
// delegate weakly, as a QObject that also takes this interface; any other object is told nothing.
class BlockTopViewDidGetDataDelegate
{
public:
    virtual ~BlockTopViewDidGetDataDelegate() = default;

    virtual void getBlockTopViewDataWithLinkCode(const QString& linkCode, const QString& stockName) = 0;
};
