#pragma once

#include <QList>

class QKeyEvent;
class QString;
class QWidget;

// What a list double counts of the calls its container or view makes on it, and the plain view
// it shows in place of a table.
struct ListCallCounts
{
    int appearances = 0;
    int disappearances = 0;
    int refreshes = 0;
    QList<int> keys;

    void recordKey(const QKeyEvent& event);
    static QWidget* plainView(const QString& name);
};
