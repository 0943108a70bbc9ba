/*
 * Appends each delivery to the list for its kind and then runs onReceive, so callCount is the sum
 * of all three lists.
 */
#include "RecordingNewsReceiver.h"

void RecordingNewsReceiver::receiveRelativeNewsTreeData(const QList<NewsTreeItem>& items)
{
    trees.append(items);
    ran();
}

void RecordingNewsReceiver::receiveRelativeNewsData(const QList<NewsItem>& items, int tableFlag)
{
    news.append({items, tableFlag});
    ran();
}

void RecordingNewsReceiver::failedOrNoData(int tableFlag)
{
    failures.append(tableFlag);
    ran();
}

void RecordingNewsReceiver::ran()
{
    if (auto hook = onReceive)
        hook();
}
