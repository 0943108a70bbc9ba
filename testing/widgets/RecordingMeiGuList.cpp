#include "RecordingMeiGuList.h"

#include <QStringList>

bool RecordingMeiGuList::standsForAUsList(const QString& className)
{
    static const QStringList classes{QStringLiteral("AllMeiGuTableViewController"),
                                     QStringLiteral("ZhongGaiGuTableViewController"),
                                     QStringLiteral("WellKnowMGTableViewController")};
    return classes.contains(className);
}
