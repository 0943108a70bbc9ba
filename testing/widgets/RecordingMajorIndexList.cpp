#include "RecordingMajorIndexList.h"

#include "ListCallCounts.h"

RecordingMajorIndexList::RecordingMajorIndexList(QStringList* log)
    : m_log(log)
{
}

QWidget* RecordingMajorIndexList::loadView()
{
    return ListCallCounts::plainView(QStringLiteral("RecordingMajorIndexList"));
}
